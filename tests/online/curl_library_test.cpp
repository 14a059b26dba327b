// A libcurl that cannot be loaded: every transfer fails as it would without the network, each
// with its own message, and the user hears once per run why, never from the automatic cycle.
#include "online/curl_library.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "online/internet_client.h"
#include "online/remote_download.h"
#include "online/remote_listing.h"
#include "online/version_check.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "tests/online/local_servers.h"
#include "tests/support/temp_program_folder.h"
#include "windows/bdeck_routines.h"

namespace vantorel {
namespace {

using testing_online::Servers;

constexpr const char* kMissingLibrary = "libvantorel-no-such-curl.so.4";
constexpr const char* kNoticeCaption = "网络库载入失败";

struct Loader {
  const char* name;
  const char* soname;
  const char* reason;  // a part of the loader's reason the notice must carry
};
// A library that is not there, and one that is there but is no libcurl.
const Loader kFailingLoaders[] = {
    {"missing", kMissingLibrary, "libvantorel-no-such-curl.so.4: cannot open shared object file"},
    {"no curl routines", "libc.so.6", "libc.so.6: curl_global_init not found"},
};

class FailingCurl : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ClearLoadedBdeckIds();
    // The servers answer, so any failure below is the library's.
    ASSERT_FALSE(Servers().Port("http").empty());
  }
  void TearDown() override {
    // The tests after these load the real library again.
    SetCurlLibraryNameForTests("");
    ClearLoadedBdeckIds();
    TempProgramFolderTest::TearDown();
  }
  static std::size_t Notices(const ScriptedServices& services) {
    std::size_t n = 0;
    for (const auto& call : services.CallsOf("message")) n += call.caption == kNoticeCaption ? 1 : 0;
    return n;
  }
  static DownloadRequest Request(const std::string& source) {
    DownloadRequest request;
    request.source = source;
    request.storm_id = "wp012014";
    request.radii_mode = RadiiMode::kAll;
    return request;
  }
};

TEST_F(FailingCurl, TheUserHearsOnceWhyAndEachTransferStillFailsWithItsOwnMessage) {
  for (const Loader& loader : kFailingLoaders) {
    SCOPED_TRACE(loader.name);
    SetCurlLibraryNameForTests(loader.soname);
    ScriptedServices services;
    ScopedServices scoped(&services);
    const std::string http_source = Servers().Http("/jtwc/?C=M;O=D");
    const std::string ftp_source = Servers().Ftp("/atcf/btk/");
    for (int round = 0; round < 2; ++round) {
      // The transfers run on a worker, as the b-deck window runs them; their results are
      // taken up on this thread, as the window's queued call does.
      ListingResult page, folder;
      DownloadResult raw;
      UpdateInfo update;
      std::thread worker([&] {
        page = ListRemoteBdeckFiles(http_source);
        folder = ListRemoteBdeckFiles(ftp_source);
        raw = DownloadRemoteFile(Request(Servers().Http("/jtwc/")), RawKind::kBdeck);
        update = FetchUpdateInfo("127.0.0.1:" + Servers().Port("https"));
      });
      worker.join();
      EXPECT_EQ(page.status, ListingStatus::kNoContent);
      EXPECT_TRUE(page.replace_list);
      EXPECT_TRUE(page.items.empty());
      EXPECT_EQ(folder.status, ListingStatus::kNoContent);
      EXPECT_FALSE(folder.replace_list);
      EXPECT_EQ(raw.status, DownloadStatus::kEmpty);
      EXPECT_FALSE(FileExists(ProgramPath("Data/Download/bwp012014.dat")));
      ShowNoContentMessage(http_source);
      ShowNoContentMessage(ftp_source);
      ReportRemoteDownload(raw);
      EXPECT_EQ(ShowVersionCheckReport(MakeVersionCheckReport(update, "1.0.0.0")), VersionCheckOutcome::kFailed);
    }
    const auto messages = services.CallsOf("message");
    ASSERT_EQ(messages.size(), 9u);
    // The notice comes first, with the loader's reason, and only once.
    EXPECT_EQ(messages[0].caption, kNoticeCaption);
    EXPECT_EQ(messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(messages[0].text.rfind("无法载入网络库 libcurl", 0), 0u) << messages[0].text;
    EXPECT_NE(messages[0].text.find(std::string("原因：") + loader.reason), std::string::npos) << messages[0].text;
    EXPECT_EQ(Notices(services), 1u);
    // Then, in both rounds, every transfer's own message as without the library's trouble.
    for (const std::size_t first : {std::size_t{1}, std::size_t{5}}) {
      EXPECT_EQ(messages[first].text, "获取 " + http_source + " 的内容失败，或者此目录当前没有匹配的文件。");
      EXPECT_EQ(messages[first + 1].text, "获取 " + ftp_source + " 的内容失败，或者此目录当前没有匹配的文件。");
      EXPECT_EQ(messages[first + 2].text, "文件 bwp012014.dat 下载或写入失败！");
      EXPECT_EQ(messages[first + 3].caption, "检查新版本");
      EXPECT_EQ(messages[first + 3].text.rfind("获取最新版本信息失败！", 0), 0u);
    }
  }
  // The same sources list with the real library, and no notice is left over for it.
  SetCurlLibraryNameForTests("");
  ScriptedServices services;
  ScopedServices scoped(&services);
  EXPECT_EQ(ListRemoteBdeckFiles(Servers().Http("/jtwc/?C=M;O=D")).status, ListingStatus::kListed);
  TellIfInternetLibraryMissing();
  EXPECT_EQ(services.CountOf("message"), 0u);
}

TEST_F(FailingCurl, AFailedBdeckLoadSaysNothingButTheNotice) {
  SetCurlLibraryNameForTests(kMissingLibrary);
  ScriptedServices services;
  ScopedServices scoped(&services);
  DownloadResult result;
  std::thread worker([&] { result = DownloadBdeckTrack(Request(Servers().Http("/jtwc/"))); });
  worker.join();
  EXPECT_EQ(result.status, DownloadStatus::kEmpty);
  FinishBdeckLoad(result);
  EXPECT_EQ(Globals().current_track_file, ProgramPath("Data/bdeck/bwp012014.tcl"));
  EXPECT_EQ(services.CountOf("message"), 1u);
  EXPECT_EQ(Notices(services), 1u);
  FinishBdeckLoad(result);
  EXPECT_EQ(services.CountOf("message"), 1u);
}

TEST_F(FailingCurl, TheAutomaticCycleShowsNoBoxAndTheNoticeWaitsForTheUsersOwnTransfer) {
  SetCurlLibraryNameForTests(kMissingLibrary);
  ScriptedServices services;
  ScopedServices scoped(&services);
  // Two storms listed just now in an earlier run; a failed FTP listing keeps them.
  const std::time_t now = static_cast<std::time_t>(services.wall_seconds);
  std::tm local{};
  localtime_r(&now, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  ASSERT_TRUE(SaveListingCache({std::string("bwp012014.dat - ") + when, std::string("bal092022.dat - ") + when}));
  AutoBdeckSources sources;
  sources.dat_source = Servers().Ftp("/atcf/btk/");
  sources.fst_source = Servers().Http("/fst/");
  sources.dat_zone_hours = sources.local_zone_hours = 0;
  // Each transfer on a worker while this thread waits, as the cycle runs them.
  const TransferRunner on_worker = [](const TransferWork& work) {
    std::thread worker([&] {
      const std::atomic<bool> never{false};
      work(&never);
    });
    worker.join();
  };
  for (int slot = 1; slot <= 3; ++slot) {
    Globals().auto_update_slot = slot;
    EXPECT_EQ(RunBdeckAutomaticSlot(sources, on_worker),
              slot <= 2 ? AutoSlotOutcome::kLoaded : AutoSlotOutcome::kNoItem)
        << slot;
    TellIfInternetLibraryMissing();
  }
  Globals().auto_update_slot = 0;
  EXPECT_EQ(services.CountOf("message"), 0u);
  // The failed loads still count as loaded.
  EXPECT_EQ(LoadedBdeckIds(), (std::vector<std::string>{"wp012014", "al092022"}));
  // After the cycle the user's own listing tells, once.
  std::thread worker([&] { (void)ListRemoteBdeckFiles(sources.dat_source); });
  worker.join();
  ShowNoContentMessage(sources.dat_source);
  ShowNoContentMessage(sources.dat_source);
  const auto messages = services.CallsOf("message");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].caption, kNoticeCaption);
  EXPECT_EQ(messages[1].caption, "列表获取失败");
  EXPECT_EQ(messages[2].caption, "列表获取失败");
}

TEST(CurlLibrary, NothingIsToldBeforeTheFirstLoadOrAfterOneThatWorked) {
  SetCurlLibraryNameForTests(kMissingLibrary);
  EXPECT_EQ(TakeCurlLoadFailure(), std::nullopt);  // not tried yet: taking does not load it
  EXPECT_EQ(CurlLoadError(), "");
  EXPECT_EQ(Curl(), nullptr);
  EXPECT_NE(CurlLoadError().find(kMissingLibrary), std::string::npos);
  EXPECT_EQ(TakeCurlLoadFailure(), CurlLoadError());
  EXPECT_EQ(TakeCurlLoadFailure(), std::nullopt);
  SetCurlLibraryNameForTests("");
  ASSERT_NE(Curl(), nullptr);
  EXPECT_EQ(CurlLoadError(), "");
  EXPECT_EQ(TakeCurlLoadFailure(), std::nullopt);
}

}  // namespace
}  // namespace vantorel
