/*
 * Tests WindowTexts, which keeps a list of window units, each tied to a language key, and on Apply
 * sets each unit's text from the current language file. An absent key leaves the unit as it is, an
 * empty value empties it, and a deleted unit is passed over. ApplyOnFirstActivation runs a
 * callback once, on whichever comes first of a window's first show or first activation. Hints that
 * look like markup are escaped before display.
 */
#include "state/ui/window_texts.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextDocument>
#include <QWidget>

#include "state/language.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// Registers seven units with known starting texts, one of them a custom unit read and written
// through filter_, so each test can see which texts a language replaced.
class WindowTextsTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    window_.setWindowTitle(QStringLiteral("Kestrava"));
    label_ = new QLabel(QStringLiteral("无气旋。"), &window_);
    button_ = new QPushButton(QStringLiteral("+"), &window_);
    box_ = new QGroupBox(QStringLiteral("框"), &window_);
    menu_ = new QMenu(QStringLiteral("&S.设置"), &window_);
    action_ = menu_->addAction(QStringLiteral("&1.标记预报强度"));
    filter_ = QStringLiteral("PNG图片（24位）|*.png|");
    texts_.AddWindowTitle(&window_, "main.title");
    texts_.Add(label_, "main.unit.tcname");
    texts_.Add(button_, "main.unit.zoom_in");
    texts_.Add(box_, "main.unit.box");
    texts_.Add(menu_, "main.menu.setting");
    texts_.Add(action_, "main.menu.setting.forecast.1");
    // A custom unit takes a getter and a setter, letting a plain string member rather than a
    // widget property follow the language.
    texts_.AddCustom(
        &window_, "main.unit.catch_track.filter", [this] { return filter_; },
        [this](const QString& text) { filter_ = text; });
  }

  QWidget window_;
  QLabel* label_ = nullptr;
  QPushButton* button_ = nullptr;
  QGroupBox* box_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* action_ = nullptr;
  QString filter_;
  WindowTexts texts_;
};

TEST_F(WindowTextsTest, NothingChangesWithoutALanguageFile) {
  // Apply reports false both before any language is set and for a language that has no file.
  EXPECT_FALSE(texts_.Apply());
  ASSERT_TRUE(SetLanguage("absent", "UTF-8"));
  EXPECT_FALSE(texts_.Apply());
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("Kestrava"));
  EXPECT_EQ(label_->text(), QStringLiteral("无气旋。"));
  // All seven registrations remain even though nothing was applied.
  EXPECT_EQ(texts_.size(), 7u);
}

TEST_F(WindowTextsTest, AppliesPresentKeysKeepsMissingOnesAndEmptiesEmptyOnes) {
  Put("Language/English.lang",
      "[type]\r\ncharset=UTF-8\r\n[language]\r\nmain.title=Track viewer\r\nmain.unit.tcname=No storm.\\nReady\r\n"
      "main.unit.zoom_in=\r\nmain.menu.setting=&S.Settings\r\nmain.unit.box=Box\r\n"
      "main.unit.catch_track.filter=PNG (24 bit)|*.png|\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  EXPECT_TRUE(texts_.Apply());
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("Track viewer"));
  // The file's backslash-n escape becomes a real line break in the label.
  EXPECT_EQ(label_->text(), QStringLiteral("No storm.\nReady"));
  // main.unit.zoom_in is present but empty, so the button loses its "+".
  EXPECT_EQ(button_->text(), QString());
  EXPECT_EQ(box_->title(), QStringLiteral("Box"));
  EXPECT_EQ(menu_->title(), QStringLiteral("&S.Settings"));
  // The file has no key for this action, so its starting text stays.
  EXPECT_EQ(action_->text(), QStringLiteral("&1.标记预报强度"));
  EXPECT_EQ(filter_, QStringLiteral("PNG (24 bit)|*.png|"));

  // A second language lacking a key keeps what the first one set.
  Put("Language/Other.lang", "[language]\r\nmain.title=Other\r\n");
  ASSERT_TRUE(SetLanguage("Other", "UTF-8"));
  EXPECT_TRUE(texts_.Apply());
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("Other"));
  EXPECT_EQ(menu_->title(), QStringLiteral("&S.Settings"));
}

TEST_F(WindowTextsTest, UnitsThatHaveGoneAreSkipped) {
  Put("Language/English.lang", "[language]\r\nmain.unit.tcname=gone\r\nmain.title=T\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  // The label is deleted without telling the texts; Apply must skip it and still set the title.
  delete label_;
  label_ = nullptr;
  EXPECT_TRUE(texts_.Apply());
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("T"));
}

TEST_F(WindowTextsTest, AppliedOnceWhenFirstShownOrFirstActivated) {
  Put("Language/English.lang", "[language]\r\nmain.title=First\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  int applied = 0;
  ApplyOnFirstActivation(&window_, [&] {
    ++applied;
    texts_.Apply();
  });
  // Shown without being activated (a minimap, a notice beneath another window): the texts are
  // there at once, before any activation could arrive.
  window_.show();
  // Showing alone applies the texts once.
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("First"));
  window_.setWindowTitle(QStringLiteral("changed by the window"));
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&window_, &activate);
  window_.hide();
  window_.show();
  // Activating, hiding and showing again do not apply them a second time, so a title the window
  // set itself survives.
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("changed by the window"));

  // Activated before it was ever shown: applied then, and not again when shown.
  QWidget other;
  int other_applied = 0;
  ApplyOnFirstActivation(&other, [&] { ++other_applied; });
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&other, &leave);
  // Events other than showing and activation do not run the callback.
  EXPECT_EQ(other_applied, 0);
  QCoreApplication::sendEvent(&other, &activate);
  other.show();
  EXPECT_EQ(other_applied, 1);
}

// A hint that looks like markup is shown escaped; the next language without the key keeps the
// text as the file wrote it, not its escaped form escaped again.
TEST_F(WindowTextsTest, HintsShowTheirMarkupAsWritten) {
  WindowTexts hints;
  button_->setToolTip(QStringLiteral("放大"));
  // AddHint takes the starting text and a setter for the shown form; the setter receives escaped
  // text when the hint looks like markup.
  hints.AddHint(button_, "main.unit.zoom_in.hint", button_->toolTip(),
                [this](const QString& shown) { button_->setToolTip(shown); });
  Put("Language/English.lang", "[language]\r\nmain.unit.zoom_in.hint=<b>Zoom</b> in\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  EXPECT_TRUE(hints.Apply());
  const QString escaped = Qt::convertFromPlainText(QStringLiteral("<b>Zoom</b> in"));
  EXPECT_EQ(button_->toolTip(), escaped);
  EXPECT_FALSE(escaped.contains(QStringLiteral("<b>")));
  Put("Language/Other.lang", "[language]\r\nmain.title=Other\r\n");
  ASSERT_TRUE(SetLanguage("Other", "UTF-8"));
  // The second language lacks the hint key, so the hint is built again from the text as the first
  // file wrote it, giving the same tooltip rather than a doubly escaped one.
  EXPECT_TRUE(hints.Apply());
  EXPECT_EQ(button_->toolTip(), escaped);
  // Text that does not look like markup reaches Qt as it is.
  EXPECT_EQ(HintText(QStringLiteral("Zoom in")), QStringLiteral("Zoom in"));
}

// A label that shows a translation shows it as plain text.
TEST_F(WindowTextsTest, RegisteredLabelsShowPlainText) { EXPECT_EQ(label_->textFormat(), Qt::PlainText); }

// CRLF pairs become single '\n' breaks; text without them passes through unchanged.
TEST(ToCaption, TurnsCrLfIntoQtLineBreaks) {
  EXPECT_EQ(ToCaption("a\r\nb"), QStringLiteral("a\nb"));
  EXPECT_EQ(ToCaption("台风"), QStringLiteral("台风"));
}

}  // namespace
}  // namespace vantorel
