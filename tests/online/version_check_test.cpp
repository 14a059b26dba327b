// The new-version check without a window: reading the update INI, the three outcomes and
// their messages, the address that may be opened, and the worker against loopback servers.
#include "online/version_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/input_limits.h"
#include "platform/scripted_services.h"
#include "tests/online/local_servers.h"
#include "tests/online/silent_port.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

using testing_online::Servers;
using testing_online::SilentPort;

// This is the path under the update host where the INI is served. The fixture's TearDown removes
// whatever was put there.
constexpr const char* kIniPath = "/Download/Vantorel/Vantorel.ini";

// Every test body gets the section header the parser searches for, with CRLF line ends like the
// rest of the keys.
std::string UpdateIni(const std::string& keys) { return "[NewVer]\r\n" + keys; }

// The expectations pin down the rules. The [Other] section's Ver is ignored. The section and key
// names match in any case ([newver], ver). Surrounding quotes are stripped. The first Ver in the
// section wins. <br> in any letter case becomes CRLF. The ';' line is skipped.
TEST(UpdateIniTest, ReadsEveryKeyByTheProfileRules) {
  const UpdateInfo info = ParseUpdateIni(
      "; the maker's update file\r\n[Other]\r\nVer=9.9.9.9\r\n[newver]\r\nver=\"2.1.0.7\"\r\n"
      "Text=Fixed A<br>Fixed B<BR>Fixed <Br>C\r\nSize=1572864\r\nUpdated=2024-08-01\r\n"
      "DownloadURL=https://example.org/get/\r\nVer=ignored, first match wins\r\n",
      "www.vantorel.invalid");
  EXPECT_EQ(info.version, "2.1.0.7");
  EXPECT_EQ(info.text, "Fixed A\r\nFixed B\r\nFixed \r\nC");
  EXPECT_EQ(info.size_bytes, 1572864);
  EXPECT_EQ(info.updated, "2024-08-01");
  EXPECT_EQ(info.download_url, "https://example.org/get/");
}

TEST(UpdateIniTest, MissingKeysReadAsTheirDefaults) {
  const UpdateInfo info = ParseUpdateIni(UpdateIni("Ver=2.0.0.0\r\n"), "host.example:8443");
  EXPECT_EQ(info.version, "2.0.0.0");
  EXPECT_EQ(info.text, "");
  EXPECT_EQ(info.size_bytes, 0);
  EXPECT_EQ(info.updated, "");
  EXPECT_EQ(info.download_url, "https://host.example:8443/Download/Vantorel/");
}

TEST(UpdateIniTest, WhatIsNoUpdateIniGivesNoVersion) {
  struct Case {
    const char* name;
    std::string body;
  };
  // The "oversized" body is the header plus kMaxUpdateIniBytes of text, so it is over the limit.
  // It is refused whole even though its Ver key is valid. In every case the download page still
  // falls back to the host default.
  const Case cases[] = {
      {"empty", ""},
      {"error page", "<html><body><h1>502 Bad Gateway</h1></body></html>\r\n"},
      {"no Ver key", UpdateIni("Text=notes only\r\nSize=10\r\n")},
      {"oversized", UpdateIni("Ver=3.0.0.0\r\nText=" + std::string(kMaxUpdateIniBytes, 'x') + "\r\n")},
  };
  for (const Case& c : cases) {
    const UpdateInfo info = ParseUpdateIni(c.body, "h.example");
    EXPECT_EQ(info.version, "") << c.name;
    EXPECT_EQ(info.download_url, "https://h.example/Download/Vantorel/") << c.name;
  }
}

// Only http or https, in any letter case, with a host and no blank or control character is kept.
// Anything else falls back to the host's default page. IsOpenableWebUrl must agree case by case
// with what ParseUpdateIni keeps.
TEST(UpdateIniTest, OnlyWebAddressesAreKeptAsTheDownloadPage) {
  struct Case {
    const char* url;
    bool kept;
  };
  const Case cases[] = {
      {"https://example.org/Download/", true},
      {"HTTP://example.org/x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript://example.org/%0Aalert(1)", false},
      {"ftp://example.org/pub/Vantorel.tar.gz", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"/etc/passwd", false},
      {"https://exa mple.org/", false},
      {"https://example.org/\x01x", false},
      {"https://", false},
  };
  for (const Case& c : cases) {
    const UpdateInfo info =
        ParseUpdateIni(UpdateIni("Ver=2.0.0.0\r\nDownloadURL=" + std::string(c.url) + "\r\n"), "www.vantorel.invalid");
    EXPECT_EQ(info.download_url, c.kept ? std::string(c.url) : "https://www.vantorel.invalid/Download/Vantorel/")
        << c.url;
    EXPECT_EQ(IsOpenableWebUrl(c.url), c.kept) << c.url;
  }
}

TEST(VersionReportTest, TheThreeOutcomesInTheirOrder) {
  UpdateInfo info;
  info.text = "Fixed A\r\nFixed B";
  info.updated = "2024-08-01";
  info.size_bytes = 1572864;
  info.download_url = "https://example.org/get/";

  // The reported version equals the own one, so the outcome is kCurrent: an OK-only box with no
  // address to open.
  info.version = "1.2.3.4";
  VersionCheckReport r = MakeVersionCheckReport(info, "1.2.3.4");
  EXPECT_EQ(r.outcome, VersionCheckOutcome::kCurrent);
  EXPECT_EQ(
      r.message.text,
      "当前已是最新版本。\r\n\r\n当前版本号：1.2.3.4（2024-08-01）\r\n当前版本的更新内容：\r\nFixed A\r\nFixed B");
  EXPECT_EQ(r.message.caption, "检查新版本");
  EXPECT_EQ(r.message.icon, MsgIcon::Information);
  EXPECT_EQ(r.message.buttons, MsgButtons::Ok);
  EXPECT_EQ(r.url_on_ok, "");

  // An empty version means the fetch failed. That is a warning box that shows only the own
  // version.
  info.version = "";
  r = MakeVersionCheckReport(info, "1.2.3.4");
  EXPECT_EQ(r.outcome, VersionCheckOutcome::kFailed);
  EXPECT_EQ(r.message.text, "获取最新版本信息失败！\r\n\r\n当前版本号：1.2.3.4");
  EXPECT_EQ(r.message.icon, MsgIcon::Warning);
  EXPECT_EQ(r.message.buttons, MsgButtons::Ok);
  // An own version text that were empty too still makes a failed fetch a failure.
  EXPECT_EQ(MakeVersionCheckReport(info, "").outcome, VersionCheckOutcome::kFailed);

  // Any other text is a new version, also an older one or one that differs only in case or blanks.
  for (const char* other : {"1.2.3.5", "1.2.3.3", "1.2.3.4 ", "V1.2.3.4"}) {
    info.version = other;
    r = MakeVersionCheckReport(info, "1.2.3.4");
    EXPECT_EQ(r.outcome, VersionCheckOutcome::kNewVersion) << other;
    EXPECT_EQ(r.message.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(r.message.icon, MsgIcon::Information);
    // The size is shown in MB with two decimals: 1572864 / 1048576 = 1.5, written "1.50 MB".
    EXPECT_EQ(r.message.text, "检查到最新版本！\r\n\r\n最新版本号：" + std::string(other) +
                                  "（2024-08-01）\r\n文件大小：1.50 MB\r\n更新内容：\r\nFixed A\r\nFixed B\r\n\r\n"
                                  "单击“确认”可打开下载地址：\r\nhttps://example.org/get/\r\n当前版本号：1.2.3.4");
    EXPECT_EQ(r.url_on_ok, "https://example.org/get/");
  }
  info.size_bytes = 0;
  EXPECT_NE(MakeVersionCheckReport(info, "1").message.text.find("文件大小：0.00 MB"), std::string::npos);
}

TEST(VersionReportTest, OkOpensTheWebPageCancelAndTheOtherBoxesOpenNothing) {
  // ScriptedServices answers message boxes from message_answers in order and records each call by
  // kind. ScopedServices installs it for this test only.
  ScriptedServices services;
  ScopedServices scope(&services);
  UpdateInfo info = ParseUpdateIni(UpdateIni("Ver=9.0.0.0\r\nDownloadURL=https://example.org/get/\r\n"), "h.example");

  services.message_answers = {MsgResult::Cancel};
  // Cancel on the new-version box must not open any document.
  EXPECT_EQ(ShowVersionCheckReport(MakeVersionCheckReport(info, "1.0.0.0")), VersionCheckOutcome::kNewVersion);
  EXPECT_EQ(services.CountOf("document"), 0u);

  services.message_answers = {MsgResult::Ok};
  ShowVersionCheckReport(MakeVersionCheckReport(info, "1.0.0.0"));
  ASSERT_EQ(services.CountOf("document"), 1u);
  EXPECT_EQ(services.CallsOf("document")[0].text, "https://example.org/get/");

  // Hostile addresses from the server: OK opens the maker's page, never what was served.
  services.ClearCalls();
  // Each rejected DownloadURL has already been replaced by the host's default page during parsing,
  // so OK opens that page and never the served text.
  for (const char* hostile : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x"}) {
    info = ParseUpdateIni(UpdateIni("Ver=9.0.0.0\r\nDownloadURL=" + std::string(hostile) + "\r\n"), "h.example");
    services.message_answers = {MsgResult::Ok};
    ShowVersionCheckReport(MakeVersionCheckReport(info, "1.0.0.0"));
  }
  for (const auto& call : services.CallsOf("document")) EXPECT_EQ(call.text, "https://h.example/Download/Vantorel/");
  // A report made elsewhere with a hostile address still opens nothing.
  VersionCheckReport forged = MakeVersionCheckReport(info, "1.0.0.0");
  // ShowVersionCheckReport checks url_on_ok again before opening it. A report whose address fails
  // that check opens nothing, even on OK.
  forged.url_on_ok = "file:///etc/passwd";
  services.ClearCalls();
  services.message_answers = {MsgResult::Ok};
  ShowVersionCheckReport(forged);
  EXPECT_EQ(services.CountOf("document"), 0u);

  // The current and failed boxes have only OK: it opens nothing.
  info.version = "1.0.0.0";
  ShowVersionCheckReport(MakeVersionCheckReport(info, "1.0.0.0"));
  info.version = "";
  ShowVersionCheckReport(MakeVersionCheckReport(info, "1.0.0.0"));
  EXPECT_EQ(services.CountOf("document"), 0u);
  // Calls were cleared before the forged report, so the count is 3: the forged box, the current
  // box and the failed box.
  EXPECT_EQ(services.CountOf("message"), 3u);
}

// A valid host is made of name characters, with no leading dot or hyphen, and has at most one ":"
// followed by a port. 123456 is refused. Scheme, path, user part and blanks are refused.
TEST(WebHostTest, ValidNames) {
  for (const char* good : {"www.vantorel.invalid", "127.0.0.1:8443", "a", "x-y.example:1"}) {
    EXPECT_TRUE(IsValidWebHost(good)) << good;
  }
  for (const char* bad : {"", "-x.example", ".example", "evil.example/path", "a b", "user@host", "host:", "host:123456",
                          "host:80x", "https://host", "host:8443:1", "h\tost"}) {
    EXPECT_FALSE(IsValidWebHost(bad)) << bad;
  }
  // The INI address is https, the host and kIniPath joined together.
  EXPECT_EQ(UpdateIniUrl("h.example:8443"), "https://h.example:8443/Download/Vantorel/Vantorel.ini");
}

class UpdateHostSetting : public TempProgramFolderTest {};

// UpdateHost reads Host from [Update] in Settings.ini in the temporary program folder. It strips
// the quotes and blanks around the value. An invalid or empty value gives the default host.
TEST_F(UpdateHostSetting, ComesFromTheSettingsFileOrIsTheDefault) {
  EXPECT_EQ(UpdateHost(), "www.vantorel.invalid");
  Put("Settings.ini", "[Update]\r\nHost=\" mirror.example:8443 \"\r\n");
  EXPECT_EQ(UpdateHost(), "mirror.example:8443");
  Put("Settings.ini", "[Update]\r\nHost=evil.example/x?y=\r\n");
  EXPECT_EQ(UpdateHost(), "www.vantorel.invalid");
  Put("Settings.ini", "[Update]\r\nHost=\r\n");
  EXPECT_EQ(UpdateHost(), "www.vantorel.invalid");
}

class VersionCheckOnline : public ::testing::Test {
 protected:
  // Removing the served INI after each test lets a later "404" case find nothing at kIniPath.
  void TearDown() override { Servers().RemoveServed(kIniPath); }
  static std::string Host() { return "127.0.0.1:" + Servers().Port("https"); }
};

TEST_F(VersionCheckOnline, FetchesTheUpdateIniOverHttps) {
  ASSERT_TRUE(Servers().PutServed(kIniPath, UpdateIni("Ver=3.0.0.1\r\nText=A<br>B\r\nSize=2097152\r\n")));
  const UpdateInfo info = FetchUpdateInfo(Host());
  EXPECT_EQ(info.version, "3.0.0.1");
  EXPECT_EQ(info.text, "A\r\nB");
  EXPECT_EQ(info.size_bytes, 2097152);
  EXPECT_EQ(info.download_url, "https://" + Host() + "/Download/Vantorel/");
}

TEST_F(VersionCheckOnline, ServersThatFailGiveNoVersion) {
  // Not found (an error page), nothing listening, a certificate for another name, a server
  // that never answers.
  const SilentPort closed(false);
  // This port accepts the connection but never answers, so FetchUpdateInfo returns for this case
  // only if it stops waiting on its own.
  SilentPort silent;
  struct Case {
    const char* name;
    std::string host;
  };
  // No INI has been put yet in this test, so the https server has nothing at kIniPath and answers
  // with an error page.
  const Case cases[] = {
      {"404", Host()},
      {"refused", closed.Host()},
      {"wrong certificate", "127.0.0.1:" + Servers().Port("https_wrong")},
      {"silent", silent.Host()},
  };
  for (const Case& c : cases) {
    const UpdateInfo info = FetchUpdateInfo(c.host);
    EXPECT_EQ(info.version, "") << c.name;
    EXPECT_EQ(MakeVersionCheckReport(info, "1.0.0.0").outcome, VersionCheckOutcome::kFailed) << c.name;
  }
  // An error page served with status 200 is no update INI either.
  ASSERT_TRUE(Servers().PutServed(kIniPath, "<html><body>Sign in to the hotel network</body></html>"));
  // A 200 answer is not enough: a body without the [NewVer] section and its Ver key yields no
  // version.
  EXPECT_EQ(FetchUpdateInfo(Host()).version, "");
}

TEST_F(VersionCheckOnline, TheWorkerDeliversOnceOnItsOwnThread) {
  ASSERT_TRUE(Servers().PutServed(kIniPath, UpdateIni("Ver=3.0.0.2\r\n")));
  VersionCheckWorker worker;
  std::mutex mutex;
  std::vector<std::string> delivered;
  std::thread::id delivered_on;
  std::atomic<bool> done{false};
  // The callback runs on the worker's thread, so the mutex guards delivered and delivered_on, and
  // done lets the test stop polling early.
  ASSERT_TRUE(worker.Start(Host(), [&](UpdateInfo info) {
    std::lock_guard lock(mutex);
    delivered.push_back(info.version);
    delivered_on = std::this_thread::get_id();
    done = true;
  }));
  // Stop joins: once it returns the delivery has happened or never will.
  while (!done.load() && worker.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  worker.Stop();
  std::lock_guard lock(mutex);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0], "3.0.0.2");
  // The test expects delivery on the worker thread and never on the thread that called Start.
  EXPECT_NE(delivered_on, std::this_thread::get_id());
}

// The silent port keeps the transfer from finishing. Stop therefore has to interrupt it and join
// before any callback can run, and the destructor must do the same for the restarted worker.
// deliveries stays 0.
TEST_F(VersionCheckOnline, StoppingMidTransferJoinsAndDeliversNothing) {
  SilentPort silent;
  std::atomic<int> deliveries{0};
  {
    VersionCheckWorker worker;
    ASSERT_TRUE(worker.Start(silent.Host(), [&](UpdateInfo) { ++deliveries; }));
    // A second check while one runs is refused.
    EXPECT_FALSE(worker.Start(silent.Host(), [&](UpdateInfo) { ++deliveries; }));
    EXPECT_TRUE(worker.Running());
    worker.Stop();
    EXPECT_FALSE(worker.Running());
    // Startable again after a stop, and the destructor stops the new one.
    EXPECT_TRUE(worker.Start(silent.Host(), [&](UpdateInfo) { ++deliveries; }));
  }
  EXPECT_EQ(deliveries.load(), 0);
}

}  // namespace
}  // namespace vantorel
