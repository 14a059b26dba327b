/*
 * Each test builds a MainMenu on a bare QMainWindow, with options and globals reset and the
 * command hooks emptied. The tests then check captions and the text count, the radio groups
 * against the options, the toggle switches, items that stay disabled until connected, the lock
 * during a run and the drawing-stop item. SetUp points the options_changed hook back at
 * SyncFromOptions, so a command that reports changed options makes the menu re-mark its groups.
 */
#include "app/ui/main_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <memory>
#include <set>
#include <string>

#include "app/main_commands.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "state/ui/window_texts.h"

namespace vantorel {
namespace {

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ResetGlobals();
    // Emptied before the menu is built, so no hook left by an earlier test runs during
    // construction.
    CommandHooks() = MainCommandHooks{};
    window_ = std::make_unique<QMainWindow>();
    menu_ = new MainMenu(window_.get());
    // Set only after construction, because the lambda reads menu_, which is still null until the
    // line above.
    CommandHooks().options_changed = [this] { menu_->SyncFromOptions(); };
  }
  void TearDown() override {
    // Cleared before window_ is destroyed, so nothing can call the lambda on a menu that is being
    // torn down.
    CommandHooks() = MainCommandHooks{};
    window_.reset();
    ResetOptions();
    ResetGlobals();
  }

  // Counts the checked actions of one named group: 1 for an exclusive group that shows its option,
  // 0 when the option has no item of its own.
  int CheckedCount(const std::string& group) const {
    int checked = 0;
    for (QAction* a : menu_->Group(group)->actions()) checked += a->isChecked() ? 1 : 0;
    return checked;
  }

  ScriptedServices services_;
  // Declared after services_, so it is built after it and destroyed before it; the services stay
  // installed for the whole test.
  ScopedServices scope_{&services_};
  std::unique_ptr<QMainWindow> window_;
  MainMenu* menu_ = nullptr;
};

TEST_F(MainMenuTest, EveryMainWindowTextKeyHasItsItemAndCaption) {
  struct Item {
    const char* key;
    const char* caption;
  };
  const Item items[] = {
      {"main.menu.file.open", "&O.打开热带气旋路径文件（Ctrl+O）"},
      {"main.menu.file.internet.btk", "&1.NOAA b-deck（Ctrl+F1）"},
      {"main.menu.file.exit.force_exit", "&F.强制退出"},
      {"main.menu.window.fullscreen", "&F.全屏（F11）"},
      {"main.menu.setting.forecast.1", "&1.标记预报强度"},
      {"main.menu.setting.tracking.finished", "&F.绘画完成跟踪"},
      {"main.menu.setting.zoom.display", "&D.显示地图"},
      {"main.menu.tool.catch.from_gp", "&G.从GDI+截取"},
      {"main.menu.tool.ace.block_size", "&E.修改分块大小"},
      {"main.menu.help.appinfo", "&Q.软件信息"},
      {"main.menu.rightclick.drawing.exit.restart", "&R.重启"},
      {"main.menu.setting.zoom.10", "100 %"},
  };
  // The ASSERT stops at the first missing key rather than dereferencing a null action.
  for (const Item& item : items) {
    QAction* a = menu_->Action(item.key);
    ASSERT_NE(a, nullptr) << item.key;
    EXPECT_EQ(a->text().toStdString(), item.caption);
  }
  // 84 texts less the title and the six units: 77 menu captions (the three label menus share two keys).
  WindowTexts texts;
  menu_->AddTexts(texts);
  EXPECT_EQ(texts.size(), 77u + 4u);
  // Hidden menus stay out of the menu bar.
  for (const char* key : {"main.menu.setting.grid", "main.menu.setting.zoom", "main.menu.setting.method"}) {
    EXPECT_FALSE(menu_->Menu(key)->menuAction()->isVisible()) << key;
  }
}

TEST_F(MainMenuTest, GroupsShowTheOptionsAndEveryItemChecksExactlyOne) {
  // Every action of a group is triggered in order, so each option ends at its group's last item,
  // which is what the checks below expect.
  for (const char* group : {"view", "intensity", "forecast", "radii", "tracking", "zoom"}) {
    SCOPED_TRACE(group);
    EXPECT_EQ(CheckedCount(group), 1);
    for (QAction* a : menu_->Group(group)->actions()) {
      a->trigger();
      EXPECT_TRUE(a->isChecked());
      EXPECT_EQ(CheckedCount(group), 1);
    }
  }
  EXPECT_EQ(AppOptions().view_mode, ViewMode::kWikiProject);
  EXPECT_EQ(AppOptions().intensity_mark, IntensityMark::kOff);
  EXPECT_EQ(AppOptions().forecast_mark, ForecastMark::kOff);
  EXPECT_EQ(AppOptions().radii, RadiiDrawing::kOff);
  EXPECT_EQ(AppOptions().track_follow, TrackFollow::kNever);
  EXPECT_EQ(AppOptions().display_scale, 10);

  // Set from elsewhere (the settings window, a load): the marks follow, "none" included.
  AppOptions().radii = RadiiDrawing::kLast;
  AppOptions().forecast_mark = ForecastMark::kUnmarked;
  // Called directly because these writes bypass the menu. ForecastMark::kUnmarked has no item, so
  // the forecast group ends with none checked.
  menu_->SyncFromOptions();
  EXPECT_TRUE(menu_->Action("main.menu.setting.radii.1")->isChecked());
  EXPECT_EQ(CheckedCount("radii"), 1);
  EXPECT_EQ(CheckedCount("forecast"), 0);
}

TEST_F(MainMenuTest, SwitchesToggleTheirOption) {
  // The reset options show the map, so a single trigger turns it off and unchecks the item.
  menu_->Action("main.menu.setting.zoom.display")->trigger();
  EXPECT_FALSE(AppOptions().show_map);
  EXPECT_FALSE(menu_->Action("main.menu.setting.zoom.display")->isChecked());
  menu_->Action("main.menu.setting.grid.auto")->trigger();
  EXPECT_TRUE(AppOptions().auto_mark);
  menu_->Action("main.menu.tool.catch.from_gp")->trigger();
  EXPECT_TRUE(AppOptions().capture_from_gdip);
  EXPECT_TRUE(menu_->Action("main.menu.tool.catch.from_gp")->isChecked());
}

TEST_F(MainMenuTest, ItemsStayDisabledUntilTheirCommandIsConnected) {
  // A bare MainMenu has no commands connected, so these items start disabled.
  for (const char* key : {"main.menu.file.internet.btk", "main.menu.help.language", "main.menu.help.check_new",
                          "main.menu.tool.advanced.auto", "main.menu.setting.other"}) {
    EXPECT_FALSE(menu_->Action(key)->isEnabled()) << key;
  }
  int opened = 0;
  // Connecting a command enables the item; one trigger runs the command once.
  menu_->Connect("main.menu.setting.other", [&] { ++opened; });
  menu_->Action("main.menu.setting.other")->trigger();
  EXPECT_EQ(opened, 1);
}

TEST_F(MainMenuTest, LockDuringARunDisablesItemsAndTheirShortcutsAndRestoresThem) {
  QAction* open = menu_->Action("main.menu.file.open");
  // Each shortcut is a child of the window, named after its item's key plus ".shortcut".
  auto* shortcut = window_->findChild<QShortcut*>("main.menu.file.open.shortcut");
  ASSERT_NE(shortcut, nullptr);
  EXPECT_EQ(shortcut->key(), QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_TRUE(shortcut->isEnabled());
  // Stands in for the start of a run.
  menu_->SetTopMenusEnabled(false);
  EXPECT_FALSE(open->isEnabled());
  EXPECT_FALSE(shortcut->isEnabled());
  EXPECT_FALSE(menu_->FileMenu()->menuAction()->isEnabled());
  // The drawing-time menu stays usable: it is how a run is stopped.
  EXPECT_TRUE(menu_->Action("main.menu.rightclick.drawing.stop")->isEnabled());
  // A shortcut fired anyway does nothing.
  int runs = 0;
  menu_->Connect("main.menu.window.refresh", [&] { ++runs; });
  auto* refresh = window_->findChild<QShortcut*>("main.menu.window.refresh.shortcut");
  // Emitting activated directly ignores the shortcut's disabled state, so only the menu's own
  // check keeps the command from running.
  emit refresh->activated();
  EXPECT_EQ(runs, 0);

  // Unlocking re-enables only the items that have a command.
  menu_->SetTopMenusEnabled(true);
  EXPECT_TRUE(open->isEnabled());
  EXPECT_TRUE(shortcut->isEnabled());
  EXPECT_TRUE(menu_->Action("main.menu.window.refresh")->isEnabled());
  // An item without a command stays disabled.
  EXPECT_FALSE(menu_->Action("main.menu.file.internet.btk")->isEnabled());
  emit refresh->activated();
  EXPECT_EQ(runs, 1);
}

TEST_F(MainMenuTest, DrawingMenuStopArmsOnlyDuringARun) {
  // After ResetGlobals no run is active, so the stop request stays unset.
  menu_->Action("main.menu.rightclick.drawing.stop")->trigger();
  EXPECT_FALSE(Globals().stop_drawing_request);
  Globals().queue_run_active = true;
  menu_->Action("main.menu.rightclick.drawing.stop")->trigger();
  EXPECT_TRUE(Globals().stop_drawing_request);
}

}  // namespace
}  // namespace vantorel
