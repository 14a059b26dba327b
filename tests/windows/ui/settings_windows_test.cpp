// The view-mode, label settings and map-drawing-method windows on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>

#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/settings.h"
#include "tests/support/temp_program_folder.h"
#include "windows/ui/colour_swatch_button.h"
#include "windows/ui/label_settings_window.h"
#include "windows/ui/terrain_method_window.h"
#include "windows/ui/view_mode_window.h"

namespace vantorel {
namespace {

class SettingsWindowsTest : public TempProgramFolderTest {
 protected:
  std::string Read(const char* section, const char* key) { return IniRead(SettingsPath(), section, key, "<none>"); }
  // Message texts in the order they were shown.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : services_.CallsOf("message")) texts.push_back(call.text);
    return texts;
  }
  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

TEST_F(SettingsWindowsTest, ViewModeWindowShowsTheDefaultsOfAFileWithoutItsSections) {
  // The stored page picks the tab the window opens on.
  Globals().view_mode_page = 1;
  ViewModeWindow window;
  window.OnViewModeWindowCreated(nullptr);
  EXPECT_EQ(window.size(), QSize(288, 336));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("模式设置"));
  EXPECT_EQ(window.Tabs()->currentIndex(), 1);  // the WikiProject page
  EXPECT_TRUE(window.Only00zRadio()->isChecked());
  EXPECT_EQ(window.WideGroup()->title(), QStringLiteral("当地图宽度达到 3000 时"));
  EXPECT_EQ(window.NarrowGroup()->title(), QStringLiteral("当地图宽度不足 3000 时"));
  // With no sections in the file, all sixteen flags start checked.
  for (int k = 1; k <= 16; ++k) EXPECT_TRUE(window.FlagBox(k)->isChecked()) << k;
  // The eight captions serve both groups: element 9 (wide) and 10 (narrow) are the fix marks.
  EXPECT_EQ(window.FlagBox(9)->text(), QStringLiteral("显示定位点"));
  EXPECT_EQ(window.FlagBox(10)->text(), QStringLiteral("显示定位点"));
  EXPECT_EQ(window.FlagBox(9)->parentWidget(), window.WideGroup());
  EXPECT_EQ(window.FlagBox(16)->parentWidget(), window.NarrowGroup());
  // Defaults: marker 0.6 and track 0.1, both with unit index 1.
  EXPECT_EQ(window.PointBox()->text(), QStringLiteral("0.6"));
  EXPECT_EQ(window.PointUnitList()->currentIndex(), 1);
  EXPECT_EQ(window.LineBox()->text(), QStringLiteral("0.1"));
  EXPECT_EQ(window.LineUnitList()->currentIndex(), 1);
  EXPECT_FALSE(window.VksrAntiAliasBox()->isChecked());
  EXPECT_FALSE(window.WikiAntiAliasBox()->isChecked());
  EXPECT_FALSE(window.AutoSaveBox()->isChecked());
  EXPECT_TRUE(window.AutoDrawBox()->isChecked());

  // A stored unit other than 0 or 1 leaves its list without a selection.
  Put("Settings.ini", "[WikipediaMode]\r\nPointUnit=3\r\n[VKSRMode]\r\nAllPoint=0\r\n");
  Globals().view_mode_page = 0;
  ViewModeWindow second;
  second.OnViewModeWindowCreated(nullptr);
  EXPECT_EQ(second.PointUnitList()->currentIndex(), -1);
  // AllPoint=0 selects the all-fixes radio, while the default without the key selected the
  // 00z-only one.
  EXPECT_TRUE(second.AllFixesRadio()->isChecked());
  EXPECT_EQ(second.Tabs()->currentIndex(), 0);
}

TEST_F(SettingsWindowsTest, ThresholdButtonAcceptsOnlyOneThousandToNineThousandNineHundredNinetyNine) {
  ViewModeWindow window;
  window.OnViewModeWindowCreated(nullptr);
  // Consumed one per click, in order: two values out of range, a cancelled prompt, then the two
  // bounds.
  services_.input_answers = {std::string("999"), std::string("10000"), std::nullopt, std::string("1000"),
                             std::string("9999")};
  window.Tabs()->setCurrentIndex(2);
  window.ChangeWidthButton()->click();  // 999
  EXPECT_EQ(window.EditedWidthThreshold(), 3000);
  // A refused value leaves the threshold at 3000 and brings the tabs back from page 2 to page 0.
  EXPECT_EQ(window.Tabs()->currentIndex(), 0);
  window.ChangeWidthButton()->click();  // 10000
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>(2, "判断参数值是一个1000-9999的自然数。")));
  EXPECT_EQ(window.WideGroup()->title(), QStringLiteral("当地图宽度达到 3000 时"));
  window.ChangeWidthButton()->click();  // cancelled: nothing changes
  EXPECT_EQ(window.EditedWidthThreshold(), 3000);
  window.ChangeWidthButton()->click();
  // 1000 is accepted, so the lower bound is inclusive.
  EXPECT_EQ(window.EditedWidthThreshold(), 1000);
  window.ChangeWidthButton()->click();
  // 9999 is accepted, and the narrow group's title follows the new threshold too.
  EXPECT_EQ(window.NarrowGroup()->title(), QStringLiteral("当地图宽度不足 9999 时"));
  const auto inputs = services_.CallsOf("input");
  ASSERT_EQ(inputs.size(), 5u);
  EXPECT_EQ(inputs[0].text, "当地图宽度达到多少时");
  EXPECT_EQ(services_.CountOf("message"), 2u);
  // Accepted values stay in the window until OK writes them.
  EXPECT_EQ(Read("VKSRMode", "When"), "<none>");  // nothing written before OK
  window.OkButton()->click();
  EXPECT_EQ(Read("VKSRMode", "When"), "9999");
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(SettingsWindowsTest, AFailingSizeWritesNothingAndPutsTheFocusOnItsBox) {
  Put("Settings.ini", "[GenMode]\r\nAutoDraw=1\r\n");
  const std::string before = *ReadWholeFile(SettingsPath());
  ViewModeWindow window;
  window.OnViewModeWindowCreated(nullptr);
  window.AutoSaveBox()->setChecked(true);
  window.FlagBox(1)->setChecked(false);
  // The marker size passes, the track width fails: nothing at all is written.
  window.PointUnitList()->setCurrentIndex(0);
  window.PointBox()->setText(QStringLiteral("240"));
  window.LineBox()->setText(QStringLiteral("10.01"));
  window.OkButton()->click();
  EXPECT_EQ(*ReadWholeFile(SettingsPath()), before);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"经纬度大小必须是一个位于(0,10]的数字。"}));
  // The page holding the failing box is shown and the box gets the focus.
  EXPECT_EQ(window.Tabs()->currentIndex(), 1);
  EXPECT_EQ(window.focusWidget(), window.LineBox());
  EXPECT_EQ(window.result(), QDialog::Rejected);  // still open, edits kept
  EXPECT_TRUE(window.AutoSaveBox()->isChecked());

  window.PointBox()->setText(QStringLiteral("240.5"));
  window.OkButton()->click();
  // The line box still holds 10.01, yet the marker's message is shown, so the marker is checked
  // first. 240.5 fails for not being whole.
  EXPECT_EQ(MessageTexts().back(), "像素大小必须是一个1-240的自然数。");
  EXPECT_EQ(window.focusWidget(), window.PointBox());
  EXPECT_EQ(*ReadWholeFile(SettingsPath()), before);

  window.PointBox()->setText(QStringLiteral("12"));
  // 10 passes, so the track's upper bound is inclusive.
  window.LineBox()->setText(QStringLiteral("10"));
  window.OkButton()->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(Read("WikipediaMode", "Point"), "12");
  EXPECT_EQ(Read("WikipediaMode", "PointUnit"), "0");
  EXPECT_EQ(Read("WikipediaMode", "Line"), "10");
  EXPECT_EQ(Read("GenMode", "AutoSave"), "1");
  // Sixteen comma-separated flags in box order; the unchecked box 1 is the leading 0.
  EXPECT_EQ(Read("VKSRMode", "Result"), "0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
}

// Sizes are shown as stored, however long, and OK writes them back as they are.
TEST_F(SettingsWindowsTest, LongStoredSizesRoundTripWhole) {
  // Kept as text: neither value goes through a floating-point round trip on display or on OK.
  const std::string point = "0.600000000000001";
  const std::string line = "0.1000000000000000055511151231257827";
  Put("Settings.ini", "[WikipediaMode]\r\nPoint=" + point + "\r\nPointUnit=1\r\nLine=" + line + "\r\n");
  ViewModeWindow window;
  window.OnViewModeWindowCreated(nullptr);
  EXPECT_EQ(window.PointBox()->text().toStdString(), point);
  EXPECT_EQ(window.LineBox()->text().toStdString(), line);
  EXPECT_EQ(window.PointBox()->cursorPosition(), 0);  // shown from the start
  // An optional screenshot, taken only when the variable is set; nothing is asserted on it.
  if (std::getenv("VANTOREL_SAVE_PICTURES") != nullptr) {
    // The screen as a display server shows it (under Xvfb with QT_QPA_PLATFORM=xcb).
    window.Tabs()->setCurrentIndex(1);
    window.show();
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("/tmp/vantorel_view_mode_long_sizes.png"));
    window.hide();
  }
  window.OkButton()->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(Read("WikipediaMode", "Point"), point);
  EXPECT_EQ(Read("WikipediaMode", "Line"), line);
  // Typed longer still: written as typed.
  const std::string typed = "0.5" + std::string(40, '0') + "1";
  ViewModeWindow again;
  again.OnViewModeWindowCreated(nullptr);
  again.PointBox()->setText(QString::fromStdString(typed));
  EXPECT_EQ(again.PointBox()->text().toStdString(), typed);
  again.OkButton()->click();
  EXPECT_EQ(Read("WikipediaMode", "Point"), typed);
}

// OK writes its keys as one: wherever the disk gives out, "Settings.ini" holds either all of
// them (OK closes the window) or none (the failure box, the window stays open).
TEST_F(SettingsWindowsTest, AFailedOkLeavesTheSettingsFileAsItWas) {
  Put("Settings.ini", "[GenMode]\r\nAutoDraw=1\r\n[WikipediaMode]\r\nPoint=0.6\r\n");
  const std::string before = *ReadWholeFile(SettingsPath());
  // Each round makes a different INI replace fail. Either outcome is allowed, and the test checks
  // only that it is all or nothing.
  for (int failing = 1; failing <= 12; ++failing) {
    // Clears the calls so each round counts only its own messages.
    services_.ClearCalls();
    ViewModeWindow window;
    window.OnViewModeWindowCreated(nullptr);
    window.AutoSaveBox()->setChecked(true);
    window.PointBox()->setText(QStringLiteral("0.7"));
    FailNthIniReplace(failing);
    window.OkButton()->click();
    // 0 turns the injected failure off before the file is read back.
    FailNthIniReplace(0);
    const std::string after = *ReadWholeFile(SettingsPath());
    if (window.result() == QDialog::Accepted) {
      EXPECT_EQ(Read("WikipediaMode", "Point"), "0.7") << failing;
      EXPECT_EQ(Read("GenMode", "AutoSave"), "1") << failing;
      EXPECT_EQ(services_.CountOf("message"), 0u) << failing;
    } else {
      EXPECT_EQ(after, before) << "replace " << failing << " failed";
      EXPECT_EQ(services_.CountOf("message"), 1u) << failing;
    }
    // Restores the file so every round starts from the same content.
    Put("Settings.ini", before);
  }
}

TEST_F(SettingsWindowsTest, MarkColoursChangeOnOkOnlyAndAFailedWriteSaysSo) {
  // Seven colours, so list index i shows i+1.
  Globals().mark_colours = {1, 2, 3, 4, 5, 6, 7};
  {
    ViewModeWindow window;
    window.OnViewModeWindowCreated(nullptr);
    EXPECT_EQ(window.ColourPicker()->Colour(), 1u);
    window.ColourList()->setCurrentIndex(4);
    EXPECT_EQ(window.ColourPicker()->Colour(), 5u);
    services_.colour_answers = {0x123456u};
    window.ColourPicker()->click();
    // The picked colour is held in the window's copy; Globals() changes only when OK succeeds.
    EXPECT_EQ(window.EditedMarkColours()[4], 0x123456u);
    window.CancelButton()->click();
    EXPECT_EQ(Globals().mark_colours[4], 5u);
  }
  {
    ViewModeWindow window;
    window.OnViewModeWindowCreated(nullptr);
    window.ColourList()->setCurrentIndex(6);
    services_.colour_answers = {0xABCDEFu};
    window.ColourPicker()->click();
    // The settings file cannot be written: the window says so and stays open.
    std::filesystem::create_directories(SettingsPath());
    window.OkButton()->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(services_.CallsOf("message").back().caption, "模式设置");
    // The failed OK leaves the global colours as they were.
    EXPECT_EQ(Globals().mark_colours[6], 7u);
    std::filesystem::remove_all(SettingsPath());
    window.OkButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(Globals().mark_colours[6], 0xABCDEFu);
    // The file keeps the old colours until the program exits.
    EXPECT_EQ(Read("MarkColor", "MC7"), "<none>");
  }
}

TEST_F(SettingsWindowsTest, LabelWindowAppliesLabelByLabelUntilAnInvalidSize) {
  std::array<LabelLook, 3> looks = {LabelLook{0x0000FF, 9}, LabelLook{0x00FF00, 10}, LabelLook{0xFF0000, 11}};
  OverlayLabelAccess labels;
  // The access functions work on the local array, so the test sees each label's writes as they
  // happen.
  labels.get = [&](int i) { return looks[static_cast<std::size_t>(i)]; };
  labels.set = [&](int i, std::uint32_t colour, int size) {
    looks[static_cast<std::size_t>(i)] = {static_cast<std::int32_t>(colour), size};
  };
  // Opening for the ACE label selects tab 2.
  Globals().label_settings_target = OverlayLabel::kAce;
  LabelSettingsWindow window(labels);
  window.OnLabelSettingsWindowCreated(nullptr);
  EXPECT_EQ(window.size(), QSize(240, 208));
  EXPECT_EQ(window.Tabs()->currentIndex(), 2);  // opened from the ACE label's menu
  EXPECT_EQ(window.Tabs()->tabText(2), QStringLiteral("ACE标签"));
  EXPECT_EQ(window.SizeBox(1)->text(), QStringLiteral("10"));
  EXPECT_EQ(window.Picker(0)->Colour(), 0x0000FFu);
  // 0x0000FF shows as red: the stored colour keeps red in its low byte, as 0x112233 →
  // (0x33,0x22,0x11) confirms below.
  EXPECT_EQ(window.Sample(0)->palette().color(QPalette::WindowText), QColor(255, 0, 0));

  // The sample follows a size OK will refuse.
  const int before = window.Sample(1)->font().pixelSize();
  // 150 is outside the 1-99 range OK accepts, yet the sample already grows with it.
  window.SizeBox(1)->setText(QStringLiteral("150"));
  EXPECT_GT(window.Sample(1)->font().pixelSize(), before);
  services_.colour_answers = {0x112233u};
  window.Picker(0)->click();
  EXPECT_EQ(window.Sample(0)->palette().color(QPalette::WindowText), QColor(0x33, 0x22, 0x11));
  window.SizeBox(0)->setText(QStringLiteral("20"));
  window.SizeBox(2)->setText(QStringLiteral("30"));
  // Labels are applied in order. Label 0 gets size 20 and the new colour, label 1 stops the run,
  // and label 2 keeps 11 although 30 was typed.
  window.OkButton()->click();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"字体大小必须在1-99的整数之间！"}));
  EXPECT_EQ(window.Tabs()->currentIndex(), 1);
  EXPECT_EQ(window.focusWidget(), window.SizeBox(1));
  EXPECT_EQ(looks[0].colour, 0x112233);
  EXPECT_EQ(looks[0].font_size, 20);
  EXPECT_EQ(looks[1].font_size, 10);
  EXPECT_EQ(looks[2].font_size, 11);
  // Cancel keeps what the first label got.
  window.CancelButton()->click();
  EXPECT_EQ(looks[0].font_size, 20);
  EXPECT_EQ(looks[2].font_size, 11);
}

TEST_F(SettingsWindowsTest, LabelSamplesStandOnADarkMapSoTheWhiteLabelShows) {
  // The position label is white by default: on the window's own light grey it would vanish.
  OverlayLabelAccess labels;
  // set is left empty here; only the values read at creation matter to this test.
  labels.get = [](int) { return LabelLook{0xFFFFFF, 9}; };
  LabelSettingsWindow window(labels);
  window.OnLabelSettingsWindowCreated(nullptr);
  for (int i = 0; i < 3; ++i) {
    QLabel* sample = window.Sample(i);
    EXPECT_TRUE(sample->autoFillBackground()) << i;
    // A lightness under 80 keeps the white text readable on the sample's background.
    EXPECT_LT(sample->palette().color(sample->backgroundRole()).lightness(), 80) << i;
    EXPECT_EQ(sample->palette().color(QPalette::WindowText), QColor(255, 255, 255)) << i;
  }
}

TEST_F(SettingsWindowsTest, TerrainMethodWindowShowsTheChoiceAndFallsBackAfterAFailedWrite) {
  // The method in force is the background picture, which the window shows as method one.
  Globals().terrain_drawing_mode = TerrainDrawing::kBackgroundPicture;
  {
    TerrainMethodWindow window;
    window.OnTerrainMethodWindowCreated(nullptr);
    EXPECT_EQ(window.size(), QSize(300, 168));
    EXPECT_TRUE(window.MethodOneRadio()->isChecked());
    // Choosing a radio writes MapDrawingMode at once and shows the restart notice.
    window.MethodTwoRadio()->click();
    EXPECT_EQ(Read("ZENTHA", "MapDrawingMode"), "1");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"重新运行程序后启动最新设置。"}));
    // Clicking the chosen method again writes nothing and shows nothing.
    window.MethodTwoRadio()->click();  // already chosen
    EXPECT_EQ(services_.CountOf("message"), 1u);
  }
  {
    // Reopened in the same run: the method written, not the one in force.
    TerrainMethodWindow window;
    window.OnTerrainMethodWindowCreated(nullptr);
    EXPECT_TRUE(window.MethodTwoRadio()->isChecked());
    // The settings file is replaced by a directory so the next write fails.
    std::filesystem::remove(SettingsPath());
    std::filesystem::create_directories(SettingsPath());
    window.MethodOneRadio()->click();
    EXPECT_TRUE(window.MethodTwoRadio()->isChecked());  // put back
    EXPECT_FALSE(window.MethodOneRadio()->isChecked());
    // The failed write restores the previous radio, and the message count stays at 1.
    EXPECT_EQ(services_.CountOf("message"), 1u);
    std::filesystem::remove_all(SettingsPath());
    window.MethodOneRadio()->click();
    EXPECT_TRUE(window.MethodOneRadio()->isChecked());
    EXPECT_EQ(Read("ZENTHA", "MapDrawingMode"), "0");
    // After the directory is removed the write succeeds and the notice is shown again.
    EXPECT_EQ(services_.CountOf("message"), 2u);
  }
}

TEST_F(SettingsWindowsTest, WindowTextsComeFromTheLanguageFile) {
  Put("Language/English.lang",
      "[language]\r\nview.title=Look settings\r\nview.unit.folder.2=WikiProject look\r\n"
      "view.unit.vksr.show_point=Show fix marks\r\nview.unit.wikiproject.unit.1=degrees\r\n"
      "view.width_higher_than_%d=At least %d pixels\r\nlabel.unit.folder.3=ACE label\r\nlabel.unit.size=&Size:\r\n"
      "method.unit.B=&B. Method two\r\nmethod.unit.hint=One\\nTwo\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  ViewModeWindow view;
  view.OnViewModeWindowCreated(nullptr);
  view.ApplyViewModeWindowLanguage();
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Look settings"));
  EXPECT_EQ(view.Tabs()->tabText(1), QStringLiteral("WikiProject look"));
  EXPECT_EQ(view.FlagBox(9)->text(), QStringLiteral("Show fix marks"));
  EXPECT_EQ(view.FlagBox(10)->text(), QStringLiteral("Show fix marks"));
  EXPECT_EQ(view.LineUnitList()->itemText(1), QStringLiteral("degrees"));
  EXPECT_EQ(view.WideGroup()->title(), QStringLiteral("At least 3000 pixels"));
  // The narrow title has no key in the file, so it keeps the built-in caption.
  EXPECT_EQ(view.NarrowGroup()->title(), QStringLiteral("当地图宽度不足 3000 时"));

  // Empty access functions are enough, since only captions are checked.
  LabelSettingsWindow label(OverlayLabelAccess{});
  label.OnLabelSettingsWindowCreated(nullptr);
  label.ApplyLabelSettingsWindowLanguage();
  EXPECT_EQ(label.Tabs()->tabText(2), QStringLiteral("ACE label"));
  // The file has no label title key, so the built-in title stays.
  EXPECT_EQ(label.windowTitle(), QStringLiteral("标签设置"));

  TerrainMethodWindow method;
  // The method window gets its captions without its creation handler being run.
  method.ApplyTerrainMethodWindowLanguage();
  EXPECT_EQ(method.MethodTwoRadio()->text(), QStringLiteral("&B. Method two"));
  // The \n written in the language file becomes a real line break.
  EXPECT_EQ(method.HintLabel()->text(), QStringLiteral("One\nTwo"));
}

}  // namespace
}  // namespace vantorel
