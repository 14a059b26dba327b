/*
 * Tests for the language dialog, run in a temporary program folder that holds the .lang files
 * written in SetUp. Each test builds a LanguageWindow and calls OnLanguageWindowCreated before it
 * reads any widget. It then drives the list and the buttons. Scripted services answer message
 * boxes from a queue and keep a log of their calls, so a test can check that nothing was asked.
 */
#include "windows/ui/language_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/language.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// With VANTOREL_SAVE_PICTURES set, a photograph of the window goes to /tmp for a look.
void KeepPhoto(QWidget& window, const char* name) {
  // Without the variable it returns before processing any events, so the test's event state is
  // left untouched.
  if (std::getenv("VANTOREL_SAVE_PICTURES") == nullptr) return;
  // Pending layout and paint events run first, so the grab shows the laid-out window.
  QApplication::processEvents();
  window.grab().save(QStringLiteral("/tmp/vantorel_%1.png").arg(QString::fromUtf8(name)));
}

class LanguageWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    // English has a [type] header and [language] texts. Deutsch has only a header with its own
    // charset, which the charset label shows once Deutsch is chosen.
    Put("Language/English.lang",
        "[type]\r\nname=English\r\nenglish=English\r\ndeveloper=Us\r\ndate=2024\r\ndescription=All texts\r\n"
        "example=The quick brown fox\r\n[language]\r\nlanguage.title=Change language\r\n"
        "language.unit.save=&Save\r\nlanguage.unit.info=Language information\r\n");
    Put("Language/Deutsch.lang", "[type]\r\nname=Deutsch\r\nexample=Franz jagt\r\ncharset=ISO-8859-1\r\n");
  }
  ScriptedServices services_;
  // Declared after services_, so it is built after the services it points to and destroyed before
  // them.
  ScopedServices scoped_{&services_};
};

TEST_F(LanguageWindowTest, ListsTheFilesAndShowsTheChosenOnesSample) {
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  LanguageWindow window(nullptr, {});
  window.OnLanguageWindowCreated();
  // A 400 by 200 client area, wider for its longest item, within its screen.
  EXPECT_EQ(window.height(), 200);
  EXPECT_GE(window.width(), 400);
  EXPECT_LE(window.width(), window.screen()->availableGeometry().width());
  // The title is still the built-in text although English is set, because creating the window does
  // not apply the file's texts; the save test shows Save doing that.
  EXPECT_EQ(window.windowTitle(), QStringLiteral("更改语言"));
  // Three entries: the default at 0, then the two files, with English at 2 after Deutsch.
  ASSERT_EQ(window.List()->count(), 3);
  EXPECT_EQ(window.List()->itemText(0), QStringLiteral("<default> - 简体中文 (Simplified Chinese)"));
  EXPECT_EQ(window.List()->itemText(2), QStringLiteral("English - English (English) by Us, 2024 -> All texts"));
  EXPECT_EQ(window.List()->currentIndex(), 2);
  // The description box repeats the chosen item's whole line.
  EXPECT_EQ(window.DescriptionBox()->toPlainText(), window.List()->itemText(2));
  EXPECT_EQ(window.ExampleBox()->toPlainText(), QStringLiteral("The quick brown fox"));
  EXPECT_EQ(window.CharsetLabel()->text(), QStringLiteral("使用编码：UTF-8"));
  window.show();
  KeepPhoto(window, "language_window");

  // Changing the index updates the example and the charset at once, without Save.
  window.List()->setCurrentIndex(1);
  EXPECT_EQ(window.ExampleBox()->toPlainText(), QStringLiteral("Franz jagt"));
  EXPECT_EQ(window.CharsetLabel()->text(), QStringLiteral("使用编码：ISO-8859-1"));
  window.List()->setCurrentIndex(0);
  // The default entry has no example, so the built-in placeholder shows.
  EXPECT_EQ(window.ExampleBox()->toPlainText(), QStringLiteral("无"));
  EXPECT_TRUE(services_.Calls().empty());  // choosing saves nothing
}

// Widened for a long item past the main window's width, the window is centred over a main
// window at a screen edge and then moved so its whole frame lies on the screen's free area.
TEST_F(LanguageWindowTest, AWidenedWindowOverAMainWindowAtAScreenEdgeLiesWithinTheScreen) {
  Put("Language/Long.lang",
      "[type]\r\nname=Long\r\nenglish=Long\r\ndeveloper=Someone with a long name\r\ndate=2024-01-01\r\n"
      "description=Every text of the program, the menus, the windows and the messages, in one long line\r\n");
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    QRect main;
  };
  // QRect::right() is left plus width minus one, so right() - 399 makes a 400-wide main window
  // that ends exactly at the edge. A dialog centred over any of these main windows would stick
  // out, so its placement must shift it.
  const Case cases[] = {
      {"at the left edge", QRect(area.left(), area.top(), 400, 300)},
      {"at the right edge", QRect(area.right() - 399, area.top(), 400, 300)},
      {"at the bottom edge, left", QRect(area.left(), area.bottom() - 99, 400, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget main;
    main.setGeometry(c.main);
    main.show();
    LanguageWindow window(&main, {});
    window.OnLanguageWindowCreated();
    window.show();
    // The long description in Long.lang widens the dialog more than 100 pixels past the main
    // window's frame.
    ASSERT_GT(window.width(), main.frameGeometry().width() + 100);  // widened past the main window
    EXPECT_EQ(window.height(), 200);
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    if (c.main.left() == area.left()) KeepPhoto(window, "language_window_at_left_edge");
  }
}

TEST_F(LanguageWindowTest, SaveAppliesItsOwnTextsThenTheOpenWindowsInOrderAndStaysOpen) {
  std::vector<std::string> applied;
  QString title_when_applied;
  // The first callback reads the title when it is called, which shows that the window applied its
  // own texts before running the callbacks. The callbacks run in list order, and the empty third
  // one is skipped.
  LanguageWindow window(nullptr, {[&] {
                                    title_when_applied = window.windowTitle();
                                    applied.push_back("main");
                                  },
                                  [&] { applied.push_back("about"); },
                                  {}});
  window.OnLanguageWindowCreated();
  window.show();
  EXPECT_EQ(window.List()->currentIndex(), 0);
  window.List()->setCurrentIndex(2);
  // The answers are used in order: Yes confirms the change and Ok answers the next message box.
  services_.message_answers = {MsgResult::Yes, MsgResult::Ok};
  window.SaveButton()->click();
  EXPECT_EQ(applied, (std::vector<std::string>{"main", "about"}));
  EXPECT_EQ(title_when_applied, QStringLiteral("Change language"));
  EXPECT_EQ(window.SaveButton()->text(), QStringLiteral("&Save"));
  // The English file has no key for the close button, so its built-in text stays.
  EXPECT_EQ(window.CloseButton()->text(), QStringLiteral("&C.关闭"));  // not in the file: kept
  EXPECT_EQ(LanguageName(), "English");
  // Save stores the choice under Language/Current in Settings.ini.
  EXPECT_EQ(IniRead(Path("Settings.ini"), "Language", "Current", "?"), "English");
  EXPECT_TRUE(window.isVisible());

  // Declined: nothing is applied.
  applied.clear();
  window.List()->setCurrentIndex(0);
  // No declines the change, so the language stays English and no callback runs.
  services_.message_answers = {MsgResult::No};
  window.SaveButton()->click();
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(LanguageName(), "English");

  window.CloseButton()->click();
  EXPECT_FALSE(window.isVisible());
  // Closing rejects the dialog rather than accepting it.
  EXPECT_EQ(window.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vantorel
