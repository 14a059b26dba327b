// The fault notice, the about window and SizeAndCentreWindow on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include "app/ui/about_window.h"
#include "app/ui/fault_notice_window.h"
#include "build_info.h"
#include "state/globals.h"
#include "state/settings.h"
#include "state/ui/window_sizing.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// Flushing deferred deletions lets windows that delete themselves after closing go away before the
// temporary folder is removed.
class SmallWindowsTest : public TempProgramFolderTest {
 protected:
  void TearDown() override {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TempProgramFolderTest::TearDown();
  }
};

TEST_F(SmallWindowsTest, SizeAndCentreOnTheScreenAndOverAParent) {
  QWidget window;
  window.resize(50, 50);
  // Centred on the screen with integer division, for example (1920 - 301) / 2 = 809 on a 1920-wide
  // screen.
  SizeAndCentreWindow(&window, 301, 161);
  const QRect screen = window.screen()->geometry();
  EXPECT_EQ(window.size(), QSize(301, 161));
  EXPECT_EQ(window.pos(),
            QPoint(screen.left() + (screen.width() - 301) / 2, screen.top() + (screen.height() - 161) / 2));

  QWidget parent;
  parent.setGeometry(40, 30, 100, 50);
  SizeAndCentreWindow(&window, 0, 0, &parent);  // keeps its size, only centred
  EXPECT_EQ(window.size(), QSize(301, 161));
  // Integer division truncates toward zero: (100 - 301) / 2 = -100 gives x = -60, and (50 - 161) /
  // 2 = -55 gives y = -25. The window may sit partly off its parent.
  EXPECT_EQ(window.pos(), QPoint(40 + (100 - 301) / 2, 30 + (50 - 161) / 2));
  EXPECT_EQ(window.pos(), QPoint(-60, -25));
  SizeAndCentreWindow(nullptr, 10, 10);  // no window: nothing happens
}

TEST_F(SmallWindowsTest, FaultNoticeSwitchedOffOnlyWhenTicked) {
  // NormalExit=0 marks the last run as having ended uncleanly, which is what makes the notice
  // appear.
  Put("Settings.ini", "[ZENTHA]\r\nNormalExit=0\r\n");
  QWidget owner;
  FaultNoticeWindow* notice = ShowFaultNoticeIfNeeded(&owner);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->windowTitle(), QStringLiteral("故障提示"));
  EXPECT_EQ(notice->size(), QSize(300, 248));
  EXPECT_TRUE(notice->NoticeBox()->isReadOnly());
  EXPECT_TRUE(notice->NoticeBox()->toPlainText().endsWith(QStringLiteral("E-mail：") + VANTOREL_CONTACT_ADDRESS));
  EXPECT_FALSE(notice->NotShowBox()->isChecked());
  notice->OkButton()->click();  // closed unticked: shown again after the next unclean end
  EXPECT_FALSE(FaultNoticeSuppressed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Not suppressed after the unticked close, so the notice comes up a second time.
  notice = ShowFaultNoticeIfNeeded(&owner);
  ASSERT_NE(notice, nullptr);
  notice->NotShowBox()->setChecked(true);
  notice->OkButton()->click();
  EXPECT_TRUE(FaultNoticeSuppressed());
  // Once suppressed, no window is made and the call returns null.
  EXPECT_EQ(ShowFaultNoticeIfNeeded(&owner), nullptr);
}

TEST_F(SmallWindowsTest, FaultNoticeTextsFromTheLanguageFile) {
  // The escaped \n in the language file has to become a real line break in the notice text.
  Put("Language/English.lang",
      "[language]\r\nbug.title=Fault notice\r\nbug.unit.hint=Line one\\nLine two\r\nbug.unit.not_show=&Never\r\n"
      "bug.unit.ok=&OK\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  QWidget owner;
  FaultNoticeWindow notice(&owner);
  notice.ApplyFaultNoticeWindowLanguage();
  EXPECT_EQ(notice.windowTitle(), QStringLiteral("Fault notice"));
  EXPECT_EQ(notice.NoticeBox()->toPlainText(), QStringLiteral("Line one\nLine two"));
  EXPECT_EQ(notice.NotShowBox()->text(), QStringLiteral("&Never"));
  EXPECT_EQ(notice.OkButton()->text(), QStringLiteral("&OK"));
}

TEST_F(SmallWindowsTest, AboutWindowShowsTheVersion) {
  // The empty version is tried too, and its block must read "Ver " with the trailing space.
  for (const std::string version : {"1.0.0.0", ""}) {
    Globals().program_version = version;
    AboutWindow* about = ShowAboutWindow();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("软件信息"));
    EXPECT_EQ(about->size(), QSize(400, 300));
    QTextDocument* doc = about->TextBox()->document();
    // The text has 10 blocks: the name is in block 0 at 36 points, the right-aligned version in
    // block 3, and the coloured line in block 6.
    ASSERT_EQ(doc->blockCount(), 10);
    const QTextBlock ver = doc->findBlockByNumber(3);
    EXPECT_EQ(ver.text(), QString::fromStdString("Ver " + version));
    EXPECT_EQ(ver.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // No placeholder text may be left in any block.
    EXPECT_FALSE(doc->toPlainText().contains(QStringLiteral("XXXXX")));
    const QTextBlock name = doc->findBlockByNumber(0);
    EXPECT_EQ(name.text(), QStringLiteral("Vantorel"));
    EXPECT_EQ(name.charFormat().fontPointSize(), 36);
    EXPECT_EQ(doc->findBlockByNumber(6).charFormat().foreground().color(), QColor(75, 172, 198));
    about->close();
  }
}

TEST_F(SmallWindowsTest, AboutWindowOpensAtItsTop) {
  AboutWindow* about = ShowAboutWindow();
  // Processing events lets the text box lay out, so the scroll bar range is known before it is
  // checked.
  QApplication::processEvents();
  QScrollBar* bar = about->TextBox()->verticalScrollBar();
  // The text is taller than the box, so there is somewhere to scroll to.
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), 0);
  // The cursor at position 0 keeps the view at the top of the text.
  EXPECT_EQ(about->TextBox()->textCursor().position(), 0);
  about->close();
}

}  // namespace
}  // namespace vantorel
