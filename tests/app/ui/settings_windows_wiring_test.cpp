// The settings windows opened from the main window's menus: modal over it, the minimap hidden
// and the item disabled meanwhile, and what each leaves behind.
#include "app/ui/settings_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/main_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "app/ui/program_settings_window.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/minimap_window.h"
#include "platform/scripted_services.h"
#include "state/settings.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/event_loops.h"
#include "windows/ui/capture_settings_window.h"
#include "windows/ui/colour_swatch_button.h"
#include "windows/ui/label_settings_window.h"
#include "windows/ui/terrain_method_window.h"
#include "windows/ui/view_mode_window.h"

namespace vantorel {
namespace {

// Each test builds a real MainWindow over a temporary program folder. Triggering a menu item
// blocks in the settings window's modal loop until that window closes, so the checks are queued on
// timers beforehand and run from inside that loop.
class SettingsWindowsWiringTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    // Done both here and in TearDown, so an exit left pending by one test cannot end the next
    // one's loops.
    ClearPendingExit();
    // A main window closed by an earlier test ended the application's event loops, which
    // makes every later modal loop return at once; a short run of the main loop resets that.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    Put("Settings.ini", "[ZENTHA]\r\nNormalExit=1\r\n");  // no first-run welcome
    MakeDirectoryPath(Path("nasa"));
    // Base maps for scales 3 and 4, 1800 x 900 and 2400 x 1200, in one flat colour, so that
    // creating the main window finds an image to load.
    for (const int scale : {3, 4}) {
      QImage image(600 * scale, 300 * scale, QImage::Format_RGB32);
      image.fill(QColor(10, 120, 200));
      ASSERT_TRUE(image.save(QString::fromStdString(Path("nasa/nasa_" + std::to_string(scale) + ".png"))));
    }
  }
  void TearDown() override {
    ClearPendingExit();
    TempProgramFolderTest::TearDown();
  }
  // The window is held by a QPointer, so once it has been deleted the pointer reads as null.
  // OnMainWindowCreated has to succeed before it is shown.
  QPointer<MainWindow> Create() {
    QPointer<MainWindow> window = new MainWindow();
    EXPECT_TRUE(window->OnMainWindowCreated());
    window->show();
    return window;
  }
  static void CloseAndDelete(QPointer<MainWindow>& window) {
    if (window.isNull()) return;
    window->close();
    // Flushing deferred deletions makes a window that deletes itself on close go away now, before
    // a second window is created or the folder is removed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Runs `inspect` on the modal window of type W once it is up, then closes it with `close`
  // (Cancel when empty). The flag tells whether such a window came up.
  template <class W>
  std::shared_ptr<bool> WhenModal(std::function<void(W*)> inspect, std::function<void(W*)> close = {}) {
    // The flag is shared because the timer callback outlives this call. 200 tries of 10 ms give
    // the window about two seconds to come up.
    auto seen = std::make_shared<bool>(false);
    Poll<W>(seen, std::move(inspect), std::move(close), 200);
    return seen;
  }
  // Looks for the modal window every 10 ms; a different modal window is closed at once.
  template <class W>
  static void Poll(std::shared_ptr<bool> seen, std::function<void(W*)> inspect, std::function<void(W*)> close,
                   int tries) {
    // The single-shot timer fires inside whichever modal loop the caller has entered by then, so
    // the inspection runs while the trigger call is still blocked.
    QTimer::singleShot(10, [seen, inspect, close, tries] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* window = qobject_cast<W*>(modal);
      if (window == nullptr) {
        if (modal != nullptr) {
          // After a different modal window is closed, polling stops: no further try is scheduled,
          // and the flag stays false.
          modal->close();
        } else if (tries > 0) {
          Poll<W>(seen, inspect, close, tries - 1);
        }
        return;
      }
      *seen = true;
      inspect(window);
      if (close) {
        close(window);
      } else {
        // Rejecting is the Cancel path, so nothing set during the inspection is kept.
        window->reject();
      }
    });
  }
  ScriptedServices services_;
  // Declared after services_, so the scripted services exist when they are installed and are
  // uninstalled before they are destroyed.
  ScopedServices scope_{&services_};
};

TEST_F(SettingsWindowsWiringTest, ViewModeSettingsOpenOnThePageOfTheChosenLook) {
  QPointer<MainWindow> window = Create();
  MainMenu& menu = window->Menu();
  QAction* item = menu.Action("main.menu.setting.view.setting");
  ASSERT_TRUE(item->isEnabled());
  MinimapWindow* minimap = window->Area().Minimap();
  minimap->show();
  struct Case {
    const char* look;
    int page;
  };
  // The plain look keeps the page shown last.
  for (const Case& c : {Case{"main.menu.setting.view.2", 1}, Case{"main.menu.setting.view.0", 1},
                        Case{"main.menu.setting.view.1", 0}, Case{"main.menu.setting.view.0", 0}}) {
    menu.Action(c.look)->trigger();
    bool minimap_hidden = false, item_disabled = false;
    int page = -1;
    QWidget* parent = nullptr;
    const auto seen = WhenModal<ViewModeWindow>([&](ViewModeWindow* w) {
      minimap_hidden = !minimap->isVisible();
      item_disabled = !item->isEnabled();
      page = w->Tabs()->currentIndex();
      parent = w->parentWidget();
    });
    // Returns only after the inspection has cancelled the window. The checks below then see the
    // item enabled again and the minimap shown again.
    item->trigger();
    EXPECT_TRUE(*seen) << c.look;
    EXPECT_EQ(page, c.page) << c.look;
    EXPECT_TRUE(minimap_hidden);
    EXPECT_TRUE(item_disabled);
    EXPECT_EQ(parent, window.data());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(minimap->isVisible());
  }
  CloseAndDelete(window);
}

TEST_F(SettingsWindowsWiringTest, LabelLooksSetInTheWindowSurviveARestart) {
  QPointer<MainWindow> window = Create();
  MapArea& area = window->Area();
  QAction* modify = window->Menu().Action("main.menu.rightclick.label3.modify");
  ASSERT_TRUE(modify->isEnabled());
  // Queued for the picker click on the ACE page, which takes its colour from the scripted colour
  // answer.
  services_.colour_answers = {0x3366CCu};
  const auto seen = WhenModal<LabelSettingsWindow>(
      [&](LabelSettingsWindow* w) {
        EXPECT_EQ(w->Tabs()->currentIndex(), 2);  // the ACE label's page
        w->Picker(2)->click();
        w->SizeBox(2)->setText(QStringLiteral("20"));
        w->SizeBox(0)->setText(QStringLiteral("14"));
      },
      [](LabelSettingsWindow* w) { w->OkButton()->click(); });
  modify->trigger();
  EXPECT_TRUE(*seen);
  EXPECT_EQ(Globals().label_settings_target, OverlayLabel::kAce);
  EXPECT_EQ(area.OverlayLabelLook(2).colour, 0x3366CC);
  EXPECT_EQ(area.OverlayLabelLook(2).font_size, 20);
  EXPECT_EQ(area.OverlayLabelLook(0).font_size, 14);
  // Laid out again: the ACE label is 20 x 1.25 pixels high.
  EXPECT_EQ(area.OverlayLabels().boxes[2].height, 25);
  CloseAndDelete(window);

  // A fresh window reads the looks saved by the first one from the program folder.
  QPointer<MainWindow> second = Create();
  EXPECT_EQ(second->Area().OverlayLabelLook(2).colour, 0x3366CC);
  EXPECT_EQ(second->Area().OverlayLabelLook(2).font_size, 20);
  EXPECT_EQ(second->Area().OverlayLabelLook(0).font_size, 14);
  CloseAndDelete(second);
}

TEST_F(SettingsWindowsWiringTest, CaptureAndProgramSettingsOpenFromTheMenuAndTheZoomText) {
  QPointer<MainWindow> window = Create();
  MainMenu& menu = window->Menu();
  QAction* capture = menu.Action("main.menu.tool.catch.setting");
  bool capture_disabled = false;
  auto seen =
      WhenModal<CaptureSettingsWindow>([&](CaptureSettingsWindow*) { capture_disabled = !capture->isEnabled(); });
  capture->trigger();
  EXPECT_TRUE(*seen);
  EXPECT_TRUE(capture_disabled);
  EXPECT_TRUE(capture->isEnabled());

  QAction* more = menu.Action("main.menu.setting.other");
  int page = -1;
  bool more_disabled = false;
  seen = WhenModal<ProgramSettingsWindow>([&](ProgramSettingsWindow* w) {
    page = w->Pages()->currentIndex();
    more_disabled = !more->isEnabled();
  });
  more->trigger();
  EXPECT_TRUE(*seen);
  EXPECT_EQ(page, 0);
  EXPECT_TRUE(more_disabled);

  // The zoom text opens it on the display-scale page, the slider focused.
  QWidget* focused = nullptr;
  QSlider* slider = nullptr;
  seen = WhenModal<ProgramSettingsWindow>([&](ProgramSettingsWindow* w) {
    page = w->Pages()->currentIndex();
    focused = w->focusWidget();
    slider = w->ZoomSlider();
  });
  window->Area().ZoomCaptionButton()->click();
  EXPECT_TRUE(*seen);
  // Page 7 is the display-scale page. Once the window has closed, the requested start page is back
  // at -1, so a later open from the menu starts at page 0.
  EXPECT_EQ(page, 7);
  EXPECT_EQ(focused, slider);
  EXPECT_FALSE(window->Area().ZoomCaptionButton()->isChecked());
  EXPECT_EQ(Globals().settings_start_page, -1);

  // While a drawing holds the menus (the ACE grid, a b-deck) the zoom text only beeps, and the
  // next "&O.更多设置（F5）" opens on the first page again.
  window->Menu().SetTopMenusEnabled(false);
  services_.ClearCalls();
  auto opened = std::make_shared<bool>(false), looked = std::make_shared<bool>(false);
  // With the menus held, the click opens nothing and does not block. The timer checks whether any
  // modal window came up, and WaitUntil spins until that check has run.
  QTimer::singleShot(50, [opened, looked] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      *opened = true;
      modal->close();
    }
    *looked = true;
  });
  window->Area().ZoomCaptionButton()->click();
  ASSERT_TRUE(WaitUntil([looked] { return *looked; }));
  EXPECT_FALSE(*opened);
  // The refused click is reported by exactly one beep.
  EXPECT_EQ(services_.CountOf("beep"), 1u);
  EXPECT_EQ(Globals().settings_start_page, -1);
  window->Menu().SetTopMenusEnabled(true);
  seen = WhenModal<ProgramSettingsWindow>([&](ProgramSettingsWindow* w) { page = w->Pages()->currentIndex(); });
  more->trigger();
  EXPECT_TRUE(*seen);
  EXPECT_EQ(page, 0);
  CloseAndDelete(window);
}

TEST_F(SettingsWindowsWiringTest, OptionsSetInProgramSettingsShowInTheMenuAndSurviveARestart) {
  QPointer<MainWindow> window = Create();
  std::shared_ptr<bool> method_seen;
  const auto seen = WhenModal<ProgramSettingsWindow>(
      [&](ProgramSettingsWindow* w) {
        w->OptionRadio(OptionGroup::kViewMode, 2)->click();
        w->OptionRadio(OptionGroup::kIntensity, 0)->click();
        w->OptionRadio(OptionGroup::kForecast, 2)->click();
        w->OptionRadio(OptionGroup::kRadii, 1)->click();
        w->OptionRadio(OptionGroup::kTracking, 2)->click();
        w->AutoMarkBox()->click();
        w->ShowMapBox()->click();
        w->ZoomSlider()->setValue(3);
        w->ColourList()->setCurrentIndex(10);
        w->ColourSlider(1)->setValue(0x42);
        // The method window from its page, over the main window.
        method_seen = WhenModal<TerrainMethodWindow>([](TerrainMethodWindow* m) { m->MethodTwoRadio()->click(); });
        w->TerrainMethodButton()->click();
      },
      [](ProgramSettingsWindow* w) { w->OkButton()->click(); });
  window->Menu().Action("main.menu.setting.other")->trigger();
  ASSERT_TRUE(*seen);
  EXPECT_TRUE(*method_seen);
  // Choosing the second terrain method is stored as "1" when OK is pressed.
  EXPECT_EQ(ReadSetting("ZENTHA", "MapDrawingMode", ""), "1");
  MainMenu& menu = window->Menu();
  // Each radio and box set above shows as one checked menu item; tracking radio 2 appears as the
  // "none" item.
  for (const char* key :
       {"main.menu.setting.view.2", "main.menu.setting.intensity.0", "main.menu.setting.forecast.2",
        "main.menu.setting.radii.1", "main.menu.setting.tracking.none", "main.menu.setting.grid.auto"}) {
    EXPECT_TRUE(menu.Action(key)->isChecked()) << key;
  }
  // Slider value 3 checks the zoom.4 item and leaves the display-scale item unchecked.
  EXPECT_FALSE(menu.Action("main.menu.setting.zoom.display")->isChecked());
  EXPECT_TRUE(menu.Action("main.menu.setting.zoom.4")->isChecked());
  const std::int32_t bar_colour = Globals().menu_style[10];
  // Entry 10 of the colour list maps to menu_style[10], and bits 8 to 15 of it hold the value
  // given to ColourSlider(1).
  EXPECT_EQ((bar_colour >> 8) & 0xFF, 0x42);
  CloseAndDelete(window);

  // A second window started from the same folder must show every choice again, read back from what
  // the first one saved.
  QPointer<MainWindow> second = Create();
  MainMenu& again = second->Menu();
  for (const char* key :
       {"main.menu.setting.view.2", "main.menu.setting.intensity.0", "main.menu.setting.forecast.2",
        "main.menu.setting.radii.1", "main.menu.setting.tracking.none", "main.menu.setting.grid.auto"}) {
    EXPECT_TRUE(again.Action(key)->isChecked()) << key;
  }
  EXPECT_FALSE(again.Action("main.menu.setting.zoom.display")->isChecked());
  EXPECT_TRUE(again.Action("main.menu.setting.zoom.4")->isChecked());
  EXPECT_EQ(Globals().menu_style[10], bar_colour);  // through Form.tfm
  EXPECT_EQ(Globals().terrain_drawing_mode, TerrainDrawing::kPaintedIn);
  CloseAndDelete(second);
}

}  // namespace
}  // namespace vantorel
