// The program settings window over a real main window: it copies the main menu and applies
// its pages by running the menu's commands.
#include "app/ui/program_settings_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <memory>

#include "app/main_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "tests/support/temp_program_folder.h"
#include "windows/ui/colour_swatch_button.h"

namespace vantorel {
namespace {

// Writes map pictures for scales 3 and 4 at 600 by 300 times the scale (1800 by 900 and 2400 by
// 1200) and builds a real main window for each test.
class ProgramSettingsWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ClearPendingExit();
    Put("Settings.ini", "[ZENTHA]\r\nNormalExit=1\r\n");
    MakeDirectoryPath(Path("nasa"));
    for (const int scale : {3, 4}) {
      QImage image(600 * scale, 300 * scale, QImage::Format_RGB32);
      image.fill(QColor(10, 120, 200));
      ASSERT_TRUE(image.save(QString::fromStdString(Path("nasa/nasa_" + std::to_string(scale) + ".png"))));
    }
    main_ = new MainWindow();
    ASSERT_TRUE(main_->OnMainWindowCreated());
    // The hooks only count calls, so tests see how often the window asked for a menu restyle or a
    // grid draw.
    hooks_.apply_menu_style = [this] { ++menu_styles_; };
    hooks_.draw_grid_now = [this] { ++grids_; };
  }
  void TearDown() override {
    // The settings window goes before the main window it was built over is closed.
    window_.reset();
    ClearPendingExit();
    if (!main_.isNull()) main_->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TempProgramFolderTest::TearDown();
  }
  ProgramSettingsWindow& Open() {
    window_ = std::make_unique<ProgramSettingsWindow>(main_->Menu(), hooks_);
    window_->OnProgramSettingsWindowCreated(nullptr);
    return *window_;
  }
  QAction* Item(const char* key) { return main_->Menu().Action(key); }
  // A mark on the map canvas that only a reload of the map picture wipes.
  void Mark() { main_->Area().MapCanvasWidget()->Pixels().data[0] = 0xFFFF00FFu; }
  bool Marked() { return main_->Area().MapCanvasWidget()->Image().pixel(0, 0) == 0xFFFF00FFu; }

  QPointer<MainWindow> main_;
  std::unique_ptr<ProgramSettingsWindow> window_;
  ProgramSettingsHooks hooks_;
  int menu_styles_ = 0;
  int grids_ = 0;
  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

TEST_F(ProgramSettingsWindowTest, OpensWithTheMenusCaptionsAndMarks) {
  Item("main.menu.setting.radii.1")->trigger();
  ProgramSettingsWindow& w = Open();
  EXPECT_EQ(w.size(), QSize(400, 240));
  EXPECT_EQ(w.Pages()->currentIndex(), 0);
  EXPECT_FALSE(w.ApplyAllButton()->isEnabled());
  EXPECT_FALSE(w.RevertAllButton()->isEnabled());
  EXPECT_EQ(w.OptionRadio(OptionGroup::kRadii, 1)->text(), Item("main.menu.setting.radii.1")->text());
  EXPECT_TRUE(w.OptionRadio(OptionGroup::kRadii, 1)->isChecked());
  EXPECT_TRUE(w.OptionRadio(OptionGroup::kIntensity, 2)->isChecked());
  EXPECT_EQ(w.RollUp()->item(4)->text(), QStringLiteral("R.风圈绘画"));
  EXPECT_EQ(w.GridNowButton()->text(), QStringLiteral("&N.立刻标记"));
  EXPECT_EQ(w.TerrainMethodButton()->text(), QStringLiteral("&M.地形图绘画模式"));
  EXPECT_TRUE(w.ShowMapBox()->isChecked());
  // The slider is the scale minus one: scale 3 is value 2 and reads 30 %.
  EXPECT_EQ(w.ZoomSlider()->value(), 2);
  EXPECT_EQ(w.ZoomText()->text(), QStringLiteral("30 %"));
  w.RollUp()->setCurrentRow(3);
  // Roll-up row 3 opens page 4, so rows and pages do not line up one to one.
  w.OnProgramSettingsBarItemClicked(3);
  EXPECT_EQ(w.Pages()->currentIndex(), 4);
  w.GridNowButton()->click();
  EXPECT_EQ(grids_, 1);
}

TEST_F(ProgramSettingsWindowTest, ARadioButtonAppliesWithoutReloadingTheMap) {
  ProgramSettingsWindow& w = Open();
  Mark();
  // A radio button only stages the change; the menu item stays unchecked until Apply.
  w.OptionRadio(OptionGroup::kForecast, 3)->click();
  EXPECT_TRUE(w.ApplyAllButton()->isEnabled());
  EXPECT_FALSE(Item("main.menu.setting.forecast.3")->isChecked());  // not before applying
  w.ApplyAllButton()->click();
  EXPECT_TRUE(Item("main.menu.setting.forecast.3")->isChecked());
  EXPECT_FALSE(w.ApplyAllButton()->isEnabled());
  EXPECT_FALSE(w.RevertAllButton()->isEnabled());
  // The mark survives, so applying the forecast option did not reload the map, and the menus were
  // restyled once.
  EXPECT_TRUE(Marked());
  EXPECT_EQ(menu_styles_, 1);
}

TEST_F(ProgramSettingsWindowTest, TheSliderAppliesAScaleOrFallsBackToTheCheckedOne) {
  ProgramSettingsWindow& w = Open();
  // Value 4 means scale 5, which has no picture, so the text marks it as invalid.
  w.ZoomSlider()->setValue(4);
  EXPECT_EQ(w.ZoomText()->text(), QStringLiteral("50 % (此显示比例无效)"));
  EXPECT_TRUE(w.ScaleSettingsChanged());
  w.ApplyAllButton()->click();
  EXPECT_EQ(services_.CountOf("message"), 1u);  // the missing map picture
  // Applying it shows one message and the slider falls back to the checked scale 3, value 2.
  EXPECT_EQ(w.ZoomSlider()->value(), 2);
  EXPECT_TRUE(Item("main.menu.setting.zoom.3")->isChecked());

  w.ZoomSlider()->setValue(3);
  EXPECT_EQ(w.ZoomText()->text(), QStringLiteral("40 %"));
  w.OkButton()->click();
  EXPECT_TRUE(Item("main.menu.setting.zoom.4")->isChecked());
  // OK applies scale 4 and reloads the map from nasa_4.png, 2400 wide, then accepts.
  EXPECT_EQ(main_->Area().MapCanvasWidget()->Width(), 2400);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(ProgramSettingsWindowTest, ColoursReachTheMenusOnlyWhenApplied) {
  const MenuStyleColours before = Globals().menu_style;
  ProgramSettingsWindow& w = Open();
  w.ColourList()->setCurrentIndex(1);
  const std::uint32_t text_colour = MaskColour(before[1]);
  EXPECT_EQ(w.ColourPicker()->Colour(), text_colour);
  // Slider 0 is the first hex pair; the change is only staged, so the global colours stay as
  // before.
  w.ColourSlider(0)->setValue(0xAB);
  EXPECT_EQ(w.HexText()->text().left(3), QStringLiteral("#AB"));
  EXPECT_EQ(Globals().menu_style, before);
  // The answer 0x00563412 shows as #123456: the low byte is the first pair, so slider 2 reads the
  // high byte 0x56.
  services_.colour_answers = {0x00563412u};
  w.ColourPicker()->click();
  EXPECT_EQ(w.HexText()->text(), QStringLiteral("#123456"));
  EXPECT_EQ(w.ColourSlider(2)->value(), 0x56);
  // "恢复全部" puts back the colours in use.
  w.RevertAllButton()->click();
  EXPECT_EQ(w.ColourPicker()->Colour(), text_colour);
  EXPECT_FALSE(w.ApplyAllButton()->isEnabled());
  // With no scripted answer left the dialog counts as cancelled and nothing is staged.
  w.ColourPicker()->click();  // no answer left: the dialog is cancelled
  EXPECT_FALSE(w.ApplyAllButton()->isEnabled());
  services_.colour_answers = {0x00563412u};
  w.ColourPicker()->click();
  w.ApplyAllButton()->click();
  EXPECT_EQ(Globals().menu_style[1], 0x00563412);
  EXPECT_EQ(menu_styles_, 1);
}

TEST_F(ProgramSettingsWindowTest, ClosingWithUnappliedChangesAsks) {
  ProgramSettingsWindow& w = Open();
  w.show();
  w.CancelButton()->click();  // nothing changed: closes without a question
  EXPECT_EQ(services_.CountOf("message"), 0u);
  EXPECT_FALSE(w.isVisible());

  ProgramSettingsWindow& second = Open();
  second.show();
  second.OptionRadio(OptionGroup::kViewMode, 1)->click();
  // The first close gets No and the window stays open; Cancel asks again, gets Yes, and closes
  // with the view change dropped.
  services_.message_answers = {MsgResult::No, MsgResult::Yes};
  second.close();
  EXPECT_TRUE(second.isVisible());
  EXPECT_EQ(services_.CallsOf("message").at(0).caption, "放弃修改");
  second.CancelButton()->click();
  EXPECT_FALSE(second.isVisible());
  EXPECT_EQ(services_.CountOf("message"), 2u);
  EXPECT_EQ(AppOptions().view_mode, ViewMode::kPlain);  // dropped
}

TEST_F(ProgramSettingsWindowTest, TextsFromTheLanguageFile) {
  Put("Language/English.lang",
      "[language]\r\nsetting.title=Program settings\r\nsetting.unit.apply_all=Apply all\r\n"
      "setting.unit.roller.text.0.7=&Menu colours\r\nsetting.unit.roller.hint.0.6=Change the scale\r\n"
      "setting.unit.color_method.10=11 - Menu bar background\r\nsetting.invalid_size=not available\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  ProgramSettingsWindow& w = Open();
  w.ApplyProgramSettingsWindowLanguage();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Program settings"));
  EXPECT_EQ(w.ApplyAllButton()->text(), QStringLiteral("Apply all"));
  EXPECT_EQ(w.RollUp()->item(7)->text(), QStringLiteral("Menu colours"));
  EXPECT_EQ(w.RollUp()->item(6)->toolTip(), QStringLiteral("Change the scale"));
  EXPECT_EQ(w.ColourList()->itemText(10), QStringLiteral("11 - Menu bar background"));
  // Value 9 is scale 10, 100 %, with no picture, so the invalid note comes from the language file.
  w.ZoomSlider()->setValue(9);
  EXPECT_EQ(w.ZoomText()->text(), QStringLiteral("100 % (not available)"));
}

}  // namespace
}  // namespace vantorel
