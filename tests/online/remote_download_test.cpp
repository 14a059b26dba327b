// Loads and raw downloads against loopback servers, into a temporary program folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "online/remote_download.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "tests/online/local_servers.h"
#include "tests/support/test_folder.h"
#include "tracks/bdeck_converter.h"
#include "tracks/forecast_converter.h"
#include "tracks/radii_converter.h"

namespace vantorel {
namespace {

using testing_online::Servers;
namespace fs = std::filesystem;

// Reads a file from the atcf test data folder, the same folder Start() hands to the servers, so a
// fetched or converted file can be compared byte for byte with its source; a missing file gives
// "<missing>".
std::string Testdata(const std::string& name) {
  return ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + name).value_or("<missing>");
}
// Reads a file from the online fixtures folder, also handed to the servers; the forecast tests
// compare against the .fst files kept there.
std::string Fixture(const std::string& name) {
  return ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/online/" + name).value_or("<missing>");
}
std::string Program(const std::string& relative) { return ReadWholeFile(ProgramPath(relative)).value_or("<none>"); }

// Each test gets a fresh temporary program folder, reset globals and an empty list of loaded
// b-deck ids, so files and state from one test never reach the next.
class DownloadOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("program-");
    // An empty name means the folder could not be made; the assert stops the test before
    // SetProgramFolder is pointed at "".
    ASSERT_FALSE(folder_.empty());
    SetProgramFolder(folder_);
    ResetGlobals();
    ClearLoadedBdeckIds();
  }
  void TearDown() override {
    // The program folder is unset before it is removed, so nothing later resolves paths into a
    // deleted folder.
    SetProgramFolder("");
    ResetGlobals();
    ClearLoadedBdeckIds();
    RemoveTestFolder(folder_);
  }
  // Every file under the program folder, relative.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder_)) {
      if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder_).string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  // radii_mode defaults to kAll; passing std::nullopt asks for no radii file at all, as the FTP
  // test below does.
  DownloadRequest Request(const std::string& source, const std::string& id,
                          std::optional<RadiiMode> radii_mode = RadiiMode::kAll) const {
    DownloadRequest request;
    request.source = source;
    request.storm_id = id;
    request.radii_mode = radii_mode;
    return request;
  }
  std::string folder_;
};

TEST_F(DownloadOnline, BdeckLoadOverHttpsConvertsTheRealFile) {
  // The source carries a listing query ("?C=M;O=D"), yet the result URL names the file alone: "b"
  // + storm id + ".dat" in the source's folder.
  const DownloadResult r = DownloadBdeckTrack(Request(Servers().Https("/jtwc/?C=M;O=D"), "wp012014", RadiiMode::kAll));
  EXPECT_EQ(r.status, DownloadStatus::kDone);
  EXPECT_EQ(r.url, Servers().Https("/jtwc/bwp012014.dat"));
  EXPECT_EQ(r.track_file, ProgramPath("Data/bdeck/bwp012014.tcl"));
  const std::string tcl = BdeckToTclText(Testdata("bwp012014.dat"));
  // Checking the header first makes sure the expected text is a real conversion, not two empty
  // results that happen to match.
  EXPECT_EQ(tcl.rfind("@ TCL 1.1", 0), 0u);
  EXPECT_EQ(Program("Data/bdeck/bwp012014.tcl"), tcl);
  EXPECT_EQ(Program("T2.tcl"), tcl);
  const std::string rad = BdeckToRadiiText(Testdata("bwp012014.dat"), RadiiMode::kAll);
  EXPECT_EQ(Program("Data/radii/bwp012014.rad"), rad);
  EXPECT_EQ(Program("T4.rad"), rad);
  // No copy of the raw file stays.
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"Data/bdeck/bwp012014.tcl", "Data/radii/bwp012014.rad", "T2.tcl", "T4.rad"}));
  // A finished load sets the current track file and, for a successful download, leaves the loaded
  // id list empty; compare the failed load below.
  FinishBdeckLoad(r);
  EXPECT_EQ(Globals().current_track_file, ProgramPath("Data/bdeck/bwp012014.tcl"));
  EXPECT_TRUE(LoadedBdeckIds().empty());
}

TEST_F(DownloadOnline, BdeckLoadOverFtpWithoutRadiiLeavesT4Alone) {
  // T4.rad is written beforehand so the test can see that a load without a radii mode leaves it
  // untouched.
  ASSERT_TRUE(WriteFileAtomic(ProgramPath("T4.rad"), "earlier"));
  const DownloadResult r = DownloadBdeckTrack(Request(Servers().Ftp("/atcf/btk/"), "al092022", std::nullopt));
  EXPECT_EQ(r.status, DownloadStatus::kDone);
  EXPECT_EQ(Program("T2.tcl"), BdeckToTclText(Testdata("bal092022.dat")));
  EXPECT_EQ(Program("T4.rad"), "earlier");
  EXPECT_FALSE(FileExists(ProgramPath("Data/radii/bal092022.rad")));
}

// Each mode reaches the radii converter as itself: the three files differ for this storm.
TEST_F(DownloadOnline, BdeckLoadKeepsTheRadiiFileOfItsMode) {
  const std::string deck = Testdata("bwp032014.dat");
  const RadiiMode modes[] = {RadiiMode::kAll, RadiiMode::kLast, RadiiMode::kTropical};
  // These three asserts guarantee the modes give distinct text for this storm; without them the
  // loop could pass even if the mode were ignored.
  ASSERT_NE(BdeckToRadiiText(deck, RadiiMode::kAll), BdeckToRadiiText(deck, RadiiMode::kLast));
  ASSERT_NE(BdeckToRadiiText(deck, RadiiMode::kAll), BdeckToRadiiText(deck, RadiiMode::kTropical));
  ASSERT_NE(BdeckToRadiiText(deck, RadiiMode::kLast), BdeckToRadiiText(deck, RadiiMode::kTropical));
  for (const RadiiMode mode : modes) {
    // Failures inside the loop are labelled with the mode's integer value.
    SCOPED_TRACE(static_cast<int>(mode));
    EXPECT_EQ(DownloadBdeckTrack(Request(Servers().Http("/jtwc/"), "wp032014", mode)).status, DownloadStatus::kDone);
    EXPECT_EQ(Program("Data/radii/bwp032014.rad"), BdeckToRadiiText(deck, mode));
  }
}

TEST_F(DownloadOnline, AFileListedInCapitalsIsFetchedAsListed) {
  ScriptedServices services;
  ScopedServices scoped(&services);
  // The listing showed "Bwp012014.DAT"; the boxes hold wp012014 and DAT.
  DownloadRequest request = Request(Servers().Ftp("/atcf/upper/"), "wp012014", std::nullopt);
  // Without a listed name the file name is built from id and extension, "bwp012014.DAT", which the
  // upper-case folder does not hold.
  request.extension = "DAT";
  EXPECT_EQ(DownloadBdeckTrack(request).status, DownloadStatus::kEmpty);  // "bwp012014.DAT" is not there
  // With the listed name set, the exact listed spelling is requested and ends up in the result
  // URL.
  request.listed_name = "Bwp012014.DAT";
  const DownloadResult r = DownloadBdeckTrack(request);
  EXPECT_EQ(r.status, DownloadStatus::kDone);
  EXPECT_EQ(r.url, Servers().Ftp("/atcf/upper/Bwp012014.DAT"));
  EXPECT_EQ(Program("T2.tcl"), BdeckToTclText(Testdata("bwp012014.dat")));
  EXPECT_EQ(r.track_file, ProgramPath("Data/bdeck/bwp012014.tcl"));
  // A raw download saves under Data/Download with the listed spelling, while the converted track
  // keeps the lower-case name.
  const DownloadResult raw = DownloadRemoteFile(request, RawKind::kBdeck);
  EXPECT_EQ(raw.status, DownloadStatus::kDone);
  EXPECT_EQ(Program("Data/Download/Bwp012014.DAT"), Testdata("bwp012014.dat"));
  // A listed name of another storm, or one that is no b-deck name, is not used.
  for (const char* listed : {"Bwp022014.DAT", "B../../x.DAT", "bwp012014.DAT/"}) {
    // Each of these listed names (another storm, a path, a trailing slash) is ignored, and the
    // name falls back to the one built from id and extension.
    request.listed_name = listed;
    EXPECT_EQ(BdeckRemoteName(request), "bwp012014.DAT") << listed;
  }
}

TEST_F(DownloadOnline, FailedBdeckLoadConvertsNothingIntoAnEmptyTrackAndTheCycleStillRecordsIt) {
  // A non-zero auto-update slot is set before a load that fails, to check that the finish step
  // still records the id.
  Globals().auto_update_slot = 2;
  // wp992099 is not on the server, so the download ends as kEmpty.
  const DownloadResult r = DownloadBdeckTrack(Request(Servers().Http("/jtwc/"), "wp992099", RadiiMode::kAll));
  EXPECT_EQ(r.status, DownloadStatus::kEmpty);
  // The 404 page is never taken for a track.
  EXPECT_EQ(Program("T2.tcl"), BdeckToTclText(""));
  // Even a failed load sets the current track file to the path the track would have had and adds
  // its id to the loaded list.
  FinishBdeckLoad(r);
  EXPECT_EQ(Globals().current_track_file, ProgramPath("Data/bdeck/bwp992099.tcl"));
  EXPECT_EQ(LoadedBdeckIds(), (std::vector<std::string>{"wp992099"}));
}

TEST_F(DownloadOnline, ForecastLoadOverFtpAndHttp) {
  // Forecast names are id + ".fst" (see the URL checked below); the load writes T3.log, a copy
  // under Data/forecast and a radii file "f" + id + ".rad" built by the b-deck radii converter in
  // kAll mode.
  DownloadResult r = DownloadForecastTrack(Request(Servers().Ftp("/atcf/fst/"), "wp012014"));
  EXPECT_EQ(r.status, DownloadStatus::kDone);
  const std::string log = ReadWholeFile(ProgramPath("T3.log")).value_or("");
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(Program("Data/forecast/wp012014.log"), log);
  EXPECT_EQ(Program("Data/radii/fwp012014.rad"), BdeckToRadiiText(Fixture("wp012014.fst"), RadiiMode::kAll));
  // T3.log is removed so the HTTP load must write it again; otherwise the equality below could
  // pass on the FTP run's file.
  ASSERT_TRUE(RemoveFile(ProgramPath("T3.log")));
  r = DownloadForecastTrack(Request(Servers().Http("/fst/"), "wp012014"));
  EXPECT_EQ(r.url, Servers().Http("/fst/wp012014.fst"));
  EXPECT_EQ(Program("T3.log"), log);
}

TEST_F(DownloadOnline, HostileIdsAndExtensionsWriteNothing) {
  ScriptedServices services;
  ScopedServices scoped(&services);
  struct Case {
    const char* id;
    const char* ext;
  } cases[] = {{"../../x0", "dat"}, {"wp012014", "../"}, {"wp01201", "dat"}, {"wp012014/", "dat"}, {"", "dat"}};
  for (const Case& c : cases) {
    DownloadRequest request = Request(Servers().Http("/jtwc/"), c.id);
    request.extension = c.ext;
    EXPECT_EQ(DownloadBdeckTrack(request).status, DownloadStatus::kInvalidName) << c.id << c.ext;
    // Forecast names ignore the extension, so the case with a valid id and a bad extension is
    // fetched and ends as kEmpty, since /jtwc/ has no .fst file; every other case is refused by
    // name.
    EXPECT_EQ(DownloadForecastTrack(request).status,
              std::string(c.ext) == "dat" ? DownloadStatus::kInvalidName : DownloadStatus::kEmpty)
        << c.id;
    const DownloadResult raw = DownloadRemoteFile(request, RawKind::kBdeck);
    EXPECT_EQ(raw.status, DownloadStatus::kInvalidName);
    // Each refused raw download is reported with one message, so the count below equals the number
    // of cases, five.
    ReportRemoteDownload(raw);
  }
  // Only the forecast (a valid id; the extension is not part of its name) reached the converters.
  for (const std::string& file : Files()) EXPECT_EQ(file.find(".."), std::string::npos) << file;
  EXPECT_FALSE(FolderExists(ProgramPath("Data/Download")));
  ASSERT_EQ(services.CountOf("message"), std::size(cases));
  // The message shows the name built from "b" + id + "." + extension, unchanged.
  EXPECT_EQ(services.CallsOf("message")[0].text, "文件 b../../x0.dat 下载或写入失败！");
  EXPECT_EQ(services.CallsOf("message")[0].caption, "下载失败");
}

TEST_F(DownloadOnline, RawDownloadsOverHttpAndFtpSaveTheFile) {
  ScriptedServices services;
  ScopedServices scoped(&services);
  // Only this first result is reported, so exactly one message is expected below.
  DownloadResult r = DownloadRemoteFile(Request(Servers().Http("/jtwc/?C=M;O=D"), "wp012014"), RawKind::kBdeck);
  ASSERT_EQ(r.status, DownloadStatus::kDone);
  EXPECT_EQ(r.saved_path, ProgramPath("Data/Download/bwp012014.dat"));
  EXPECT_EQ(Program("Data/Download/bwp012014.dat"), Testdata("bwp012014.dat"));
  ReportRemoteDownload(r);
  r = DownloadRemoteFile(Request(Servers().Ftp("/atcf/fst/"), "wp012014"), RawKind::kForecast);
  ASSERT_EQ(r.status, DownloadStatus::kDone);
  EXPECT_EQ(Program("Data/Download/wp012014.fst"), Fixture("wp012014.fst"));
  ASSERT_EQ(services.CountOf("message"), 1u);
  const auto done = services.CallsOf("message")[0];
  EXPECT_EQ(done.text, "文件已保存到 " + ProgramPath("Data/Download/bwp012014.dat") + "。");
  EXPECT_EQ(done.caption, "下载完成");
  // The FTP result above was not reported, which is why one message covers both downloads.
  EXPECT_EQ(done.icon, MsgIcon::Information);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Data/Download/bwp012014.dat", "Data/Download/wp012014.fst"}));
}

TEST_F(DownloadOnline, RawDownloadFromHttpsOpensTheBrowserAndWritesNothing) {
  ScriptedServices services;
  ScopedServices scoped(&services);
  // An HTTPS source is not saved; reporting the result asks the services to open the file's URL as
  // a document, with no file written.
  const DownloadResult r = DownloadRemoteFile(Request(Servers().Https("/jtwc/?C=M;O=D"), "wp012014"), RawKind::kBdeck);
  EXPECT_EQ(r.status, DownloadStatus::kOpenInBrowser);
  ReportRemoteDownload(r);
  ASSERT_EQ(services.CountOf("document"), 1u);
  EXPECT_EQ(services.CallsOf("document")[0].text, Servers().Https("/jtwc/bwp012014.dat"));
  EXPECT_TRUE(Files().empty());
  // Other schemes are neither fetched nor opened.
  const DownloadResult other = DownloadRemoteFile(Request("file:///etc/", "wp012014"), RawKind::kBdeck);
  EXPECT_EQ(other.status, DownloadStatus::kRefusedSource);
  ReportRemoteDownload(other);
  EXPECT_EQ(services.CountOf("document"), 1u);
  EXPECT_EQ(services.CountOf("message"), 1u);
}

TEST_F(DownloadOnline, FailedRawDownloadKeepsAnEarlierFileAndSaysSo) {
  ScriptedServices services;
  ScopedServices scoped(&services);
  ASSERT_TRUE(MakeDirectoryPath(ProgramPath("Data/Download")));
  // An earlier file with known content lets the test see that failed downloads do not overwrite
  // it.
  ASSERT_TRUE(WriteFileAtomic(ProgramPath("Data/Download/bwp992099.dat"), "kept"));
  // Three failing sources, one each over HTTP, FTP and the /drop path; each ends as kEmpty and is
  // reported with a warning.
  for (const std::string& source : {Servers().Http("/jtwc/"), Servers().Ftp("/atcf/btk/"), Servers().Http("/drop")}) {
    const DownloadResult r = DownloadRemoteFile(Request(source, "wp992099"), RawKind::kBdeck);
    EXPECT_EQ(r.status, DownloadStatus::kEmpty) << source;
    ReportRemoteDownload(r);
  }
  EXPECT_EQ(Program("Data/Download/bwp992099.dat"), "kept");
  ASSERT_EQ(services.CountOf("message"), 3u);
  EXPECT_EQ(services.CallsOf("message")[0].text, "文件 bwp992099.dat 下载或写入失败！");
  EXPECT_EQ(services.CallsOf("message")[0].icon, MsgIcon::Warning);
}

TEST_F(DownloadOnline, CancelledTransfersConvertAndWriteNothing) {
  ScriptedServices services;
  ScopedServices scoped(&services);
  // The flag is already set before any call, so every transfer below ends as kCancelled and
  // nothing is converted, written or reported.
  std::atomic<bool> cancel{true};
  DownloadRequest request = Request(Servers().Ftp("/atcf/btk/"), "wp012014");
  request.cancel = &cancel;
  EXPECT_EQ(DownloadBdeckTrack(request).status, DownloadStatus::kCancelled);
  request.source = Servers().Http("/fst/");
  EXPECT_EQ(DownloadForecastTrack(request).status, DownloadStatus::kCancelled);
  const DownloadResult raw = DownloadRemoteFile(request, RawKind::kForecast);
  EXPECT_EQ(raw.status, DownloadStatus::kCancelled);
  ReportRemoteDownload(raw);
  // Finishing a cancelled load leaves the current track file empty.
  FinishBdeckLoad(DownloadBdeckTrack(request));
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(services.CountOf("message"), 0u);
  EXPECT_TRUE(Globals().current_track_file.empty());
  // FtpDownloadFile returns "" when cancelled, the same value it gives for any other failure.
  EXPECT_EQ(FtpDownloadFile(Servers().Ftp("/atcf/btk/"), "bwp012014.dat", &cancel), "");
}

TEST_F(DownloadOnline, FtpDownloadFileRefusesNamesThatLeaveTheFolder) {
  const auto& s = Servers();
  // FtpDownloadFile takes a folder URL and a plain file name and returns the content; a name with
  // a slash, "..", a missing file or port 1, the port Servers().Port gives for unknown names, all
  // yield "".
  EXPECT_EQ(FtpDownloadFile(s.Ftp("/atcf/btk/"), "bwp012014.dat"), Testdata("bwp012014.dat"));
  EXPECT_EQ(FtpDownloadFile(s.Ftp("/atcf/"), "btk/bwp012014.dat"), "");
  EXPECT_EQ(FtpDownloadFile(s.Ftp("/atcf/btk/"), ".."), "");
  EXPECT_EQ(FtpDownloadFile(s.Ftp("/atcf/btk/"), "bwp992099.dat"), "");
  EXPECT_EQ(FtpDownloadFile("ftp://127.0.0.1:1/atcf/btk/", "bwp012014.dat"), "");
}

TEST(RadiiModeOption, FollowsTheRadiiCheckMarks) {
  // Each radii drawing option maps to a radii mode; Off and Unmarked map to no mode, which the
  // download treats as no radii file.
  const std::pair<RadiiDrawing, std::optional<RadiiMode>> cases[] = {
      {RadiiDrawing::kAll, RadiiMode::kAll},
      {RadiiDrawing::kLast, RadiiMode::kLast},
      {RadiiDrawing::kTropicalPart, RadiiMode::kTropical},
      {RadiiDrawing::kOff, std::nullopt},
      {RadiiDrawing::kUnmarked, std::nullopt},
  };
  for (const auto& [option, mode] : cases) {
    AppOptions().radii = option;
    EXPECT_EQ(RadiiModeFromOptions(), mode) << static_cast<int>(option);
  }
  // This plain test has no fixture to undo its changes, so the options are reset here for later
  // tests.
  ResetOptions();
}

}  // namespace
}  // namespace vantorel
