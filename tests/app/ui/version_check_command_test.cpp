// "&C.检查新版本" on the real main window against loopback servers: the item's captions and
// the window title around a check, the three outcomes, failing servers, hostile download
// addresses, server text shown as plain text, and a window closed in the middle of a check.
#include "app/ui/version_check_command.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <thread>

#include "app/main_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "platform/scripted_services.h"
#include "platform/ui/qt_services.h"
#include "state/globals.h"
#include "tests/online/local_servers.h"
#include "tests/online/silent_port.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

using testing_online::Servers;
using testing_online::SilentPort;

constexpr const char* kIniPath = "/Download/Vantorel/Vantorel.ini";
constexpr const char* kItem = "main.menu.help.check_new";

class VersionCheckCommandTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ClearPendingExit();
    UseHost("127.0.0.1:" + Servers().Port("https"));
  }
  void TearDown() override {
    CloseAndDelete();
    Servers().RemoveServed(kIniPath);
    ClearPendingExit();
    TempProgramFolderTest::TearDown();
  }
  void UseHost(const std::string& host) { Put("Settings.ini", "[Update]\r\nHost=" + host + "\r\n"); }
  void Serve(const std::string& keys) { ASSERT_TRUE(Servers().PutServed(kIniPath, "[NewVer]\r\n" + keys)); }

  MainWindow& Window() {
    if (window_.isNull()) {
      window_ = new MainWindow();
      EXPECT_TRUE(window_->OnMainWindowCreated());
      Globals().program_version = "1.2.3.4";
      services_.ClearCalls();  // creation's own messages (no map picture here)
    }
    return *window_;
  }
  QAction* Item() { return Window().Menu().Action(kItem); }
  VersionCheckCommand* Command() { return Window().findChild<VersionCheckCommand*>(); }
  void CloseAndDelete() {
    if (window_.isNull()) return;
    window_->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Runs the user-interface thread until the check has been answered (a deadline keeps a
  // broken check from hanging the test program; it is no speed limit).
  void WaitForAnswer() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Command() != nullptr && Command()->Checking() && std::chrono::steady_clock::now() < deadline) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(Command()->Checking()) << "the check never ended";
  }
  // Clicks the item and checks what the window shows while the check runs.
  void ClickAndExpectCheckingTexts() {
    Item()->trigger();
    EXPECT_FALSE(Item()->isEnabled());
    EXPECT_EQ(Item()->text(), QStringLiteral("&C.正在检查新版本 .."));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Kestrava - 正在检查新版本 .."));
  }
  void ExpectIdleTexts() {
    EXPECT_TRUE(Item()->isEnabled());
    EXPECT_EQ(Item()->text(), QStringLiteral("&C.检查新版本"));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Kestrava"));
  }

  ScriptedServices services_;
  ScopedServices scope_{&services_};
  QPointer<MainWindow> window_;
};

TEST_F(VersionCheckCommandTest, TheThreeOutcomes) {
  struct Case {
    const char* name;
    std::string keys;  // served; empty: nothing served (404)
    MsgIcon icon;
    MsgButtons buttons;
    std::string text;
  };
  const std::string page = "https://127.0.0.1:" + Servers().Port("https") + "/Download/Vantorel/";
  const Case cases[] = {
      {"current", "Ver=1.2.3.4\r\nUpdated=2024-08-01\r\nText=Fixed A<br>Fixed B\r\n", MsgIcon::Information,
       MsgButtons::Ok,
       "当前已是最新版本。\r\n\r\n当前版本号：1.2.3.4（2024-08-01）\r\n当前版本的更新内容：\r\nFixed A\r\nFixed B"},
      {"failed", "", MsgIcon::Warning, MsgButtons::Ok, "获取最新版本信息失败！\r\n\r\n当前版本号：1.2.3.4"},
      {"older counts as new", "Ver=1.2.3.3\r\nUpdated=2023-01-01\r\nSize=1572864\r\nText=Old\r\n", MsgIcon::Information,
       MsgButtons::OkCancel,
       "检查到最新版本！\r\n\r\n最新版本号：1.2.3.3（2023-01-01）\r\n文件大小：1.50 MB\r\n更新内容：\r\nOld\r\n\r\n"
       "单击“确认”可打开下载地址：\r\n" +
           page + "\r\n当前版本号：1.2.3.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_.ClearCalls();
    Servers().RemoveServed(kIniPath);
    if (!c.keys.empty()) Serve(c.keys);
    services_.message_answers = {MsgResult::Cancel};
    ClickAndExpectCheckingTexts();
    WaitForAnswer();
    const auto messages = services_.CallsOf("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.text);
    EXPECT_EQ(messages[0].caption, "检查新版本");
    EXPECT_EQ(messages[0].icon, c.icon);
    EXPECT_EQ(messages[0].buttons, c.buttons);
    EXPECT_EQ(services_.CountOf("document"), 0u);  // Cancel opens nothing
    ExpectIdleTexts();
  }
  // OK on a new version opens the served page.
  services_.ClearCalls();
  Serve("Ver=2.0.0.0\r\nDownloadURL=https://example.org/get/\r\n");
  services_.message_answers = {MsgResult::Ok};
  ClickAndExpectCheckingTexts();
  WaitForAnswer();
  ASSERT_EQ(services_.CountOf("document"), 1u);
  EXPECT_EQ(services_.CallsOf("document")[0].text, "https://example.org/get/");
}

TEST_F(VersionCheckCommandTest, ServersThatFailEndInTheFailedMessageAndTheItemComesBack) {
  const SilentPort closed(false);
  struct Case {
    const char* name;
    std::string host;
    std::string served;
  };
  const Case cases[] = {
      {"refused", closed.Host(), ""},
      {"wrong certificate", "127.0.0.1:" + Servers().Port("https_wrong"), "[NewVer]\r\nVer=2.0.0.0\r\n"},
      {"page instead of the INI", "127.0.0.1:" + Servers().Port("https"), "<html><body>Log in first</body></html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_.ClearCalls();
    UseHost(c.host);
    if (!c.served.empty()) {
      ASSERT_TRUE(Servers().PutServed(kIniPath, c.served));
    }
    ClickAndExpectCheckingTexts();
    WaitForAnswer();
    const auto messages = services_.CallsOf("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "获取最新版本信息失败！\r\n\r\n当前版本号：1.2.3.4");
    EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
    ExpectIdleTexts();
  }
}

TEST_F(VersionCheckCommandTest, HostileDownloadAddressesAreNeverOpened) {
  const std::string page = "https://127.0.0.1:" + Servers().Port("https") + "/Download/Vantorel/";
  for (const char* hostile : {"file:///etc/passwd", "javascript:alert(document.cookie)", "ftp://127.0.0.1/x.tar.gz",
                              "FILE:///home", "vbscript:msgbox"}) {
    SCOPED_TRACE(hostile);
    services_.ClearCalls();
    Serve("Ver=9.0.0.0\r\nDownloadURL=" + std::string(hostile) + "\r\n");
    services_.message_answers = {MsgResult::Ok};
    ClickAndExpectCheckingTexts();
    WaitForAnswer();
    const auto messages = services_.CallsOf("message");
    ASSERT_EQ(messages.size(), 1u);
    // The box names the page OK opens: the maker's own download page.
    EXPECT_EQ(messages[0].text.find(hostile), std::string::npos);
    EXPECT_NE(messages[0].text.find(page), std::string::npos);
    for (const auto& call : services_.CallsOf("document")) EXPECT_EQ(call.text, page);
  }
}

TEST_F(VersionCheckCommandTest, ServerTextIsShownAsPlainText) {
  Serve(
      "Ver=9.0.0.0\r\nText=<b>Bold</b><br><a href=\"file:///etc/passwd\">click</a><br><img src=x>\r\n"
      "Updated=<i>today</i>\r\n");
  // An earlier test's main window ended the application's event loop on closing, which keeps
  // every later modal loop from running; a fresh application loop clears that.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  Window();  // made first: its creation's own boxes go to the scripted services
  QtServices real;
  ScopedServices scope(&real);
  QString shown;
  Qt::TextFormat format = Qt::RichText;
  bool answered = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible() || box->windowTitle() != QStringLiteral("检查新版本") || answered)
        continue;
      shown = box->text();
      format = box->textFormat();
      answered = true;
      box->button(QMessageBox::Cancel)->click();  // OK would start a browser
    }
  });
  poll.start(10);
  ClickAndExpectCheckingTexts();
  WaitForAnswer();
  poll.stop();
  ASSERT_TRUE(answered);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_TRUE(shown.contains(QStringLiteral("<b>Bold</b>\r\n<a href=\"file:///etc/passwd\">click</a>\r\n<img src=x>")))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("9.0.0.0（<i>today</i>）")));
  ExpectIdleTexts();
}

TEST_F(VersionCheckCommandTest, ASecondClickWhileCheckingStartsNothing) {
  Serve("Ver=1.2.3.4\r\n");
  ClickAndExpectCheckingTexts();
  // The item is disabled; a direct call (a shortcut, a stray signal) is refused as well.
  Item()->trigger();
  Command()->OnMainMenuCheckNewVersion();
  WaitForAnswer();
  QApplication::processEvents();
  EXPECT_EQ(services_.CountOf("message"), 1u);
}

TEST_F(VersionCheckCommandTest, ClosingTheWindowMidCheckJoinsTheWorkerAndShowsNothing) {
  SilentPort silent;  // accepts and never answers: the check is still fetching at the close
  UseHost(silent.Host());
  ClickAndExpectCheckingTexts();
  ASSERT_TRUE(Command()->Fetching());
  CloseAndDelete();
  ASSERT_TRUE(window_.isNull());
  // Nothing is left to deliver: no box ever appears, whatever runs later.
  silent.Close();
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(services_.CountOf("message"), 0u);
}

TEST_F(VersionCheckCommandTest, TheLanguageFileGivesTheTexts) {
  Put("Language/English.lang",
      "[type]\r\ncharset=UTF-8\r\n[language]\r\nmain.title=Vantorel\r\nmain.checking_new=&Checking ..\r\n"
      "main.checking_new_title=Checking ..\r\nmain.menu.setting.check_new=&Check again\r\n"
      "main.check_new_failed=No answer. This is %s\r\nmain.check_new_failed.title=Version\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  const SilentPort closed(false);
  UseHost(closed.Host());
  Item()->trigger();
  EXPECT_EQ(Item()->text(), QStringLiteral("&Checking .."));
  EXPECT_EQ(Window().windowTitle(), QStringLiteral("Vantorel - Checking .."));
  WaitForAnswer();
  ASSERT_EQ(services_.CountOf("message"), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "No answer. This is 1.2.3.4");
  EXPECT_EQ(services_.CallsOf("message")[0].caption, "Version");
  EXPECT_EQ(Item()->text(), QStringLiteral("&Check again"));
  EXPECT_EQ(Window().windowTitle(), QStringLiteral("Vantorel"));
}

}  // namespace
}  // namespace vantorel
