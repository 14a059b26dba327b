/*
 * Drives MainWindow end to end in a temporary program folder seeded with a Settings.ini and, where
 * needed, plain map pictures. Tests act through menu actions, synthetic mouse events and the
 * global run flags. Scripted services record messages, beeps, pauses and program starts, and the
 * tests check those by call name. Closing goes through the window's own exit path, and the
 * settings file is read back afterwards to see what was saved. ShowWatcher and StackModel let
 * tests see widgets being shown and raised, which the platform does not report.
 */
#include "app/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/main_commands.h"
#include "app/open_files.h"
#include "app/ui/fault_notice_window.h"
#include "app/ui/main_menu.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/minimap_window.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/settings.h"
#include "state/ui/owned_window.h"
#include "tests/support/temp_program_folder.h"
#include "windows/ui/cyclone_info_window.h"
#include "windows/draw/auto_update_cycle.h"
#include "windows/remarks_file.h"

namespace vantorel {
namespace {

// Calls back for every widget shown while it lives.
class ShowWatcher : public QObject {
 public:
  // Installing the filter on qApp lets it see the events of every object in the application before
  // their own handlers run.
  explicit ShowWatcher(std::function<void(QWidget*)> on_show) : on_show_(std::move(on_show)) {
    qApp->installEventFilter(this);
  }
  // Removing the filter here stops the callback, which usually captures test locals, from being
  // called after they are gone.
  ~ShowWatcher() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only Show events on widgets reach the callback, and returning false lets every event go on
    // to its target, so watching never changes what the window does.
    if (event->type() == QEvent::Show && watched->isWidgetType()) on_show_(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  std::function<void(QWidget*)> on_show_;
};

// The offscreen platform keeps no stacking: the windows' order is followed from the raises
// asked for, each one putting its window on top.
class StackModel {
 public:
  // Seeds the stack bottom first and registers as the raise observer, so each raise the program
  // asks for reorders this model; the lambda captures this, which is why copying is deleted below.
  explicit StackModel(std::vector<QWidget*> bottom_up) : stack_(std::move(bottom_up)) {
    SetWindowRaiseObserver([this](QWidget* window) { OnTop(window); });
  }
  // Clearing the observer keeps later raises from calling into a destroyed model.
  ~StackModel() { SetWindowRaiseObserver({}); }
  StackModel(const StackModel&) = delete;
  StackModel& operator=(const StackModel&) = delete;

  // A window shown or raised comes to the top.
  void OnTop(QWidget* window) {
    // Any earlier entry is dropped so each window appears once; one not yet listed is simply
    // appended. Example: {main, minimap, info} with OnTop(minimap) becomes {main, info, minimap}.
    stack_.erase(std::remove(stack_.begin(), stack_.end(), window), stack_.end());
    stack_.push_back(window);
  }

  // The given windows, bottom first, as they lie now.
  std::vector<QWidget*> Order(const std::vector<QWidget*>& windows) const {
    // Keeps the stack's order but filters it to the asked-for windows; a window never added is
    // left out, so comparing against a full expected list also catches it.
    std::vector<QWidget*> order;
    for (QWidget* w : stack_) {
      if (std::find(windows.begin(), windows.end(), w) != windows.end()) order.push_back(w);
    }
    return order;
  }

 private:
  std::vector<QWidget*> stack_;
};

class MainWindowTest : public TempProgramFolderTest {
 protected:
  // An exit left pending by an earlier test would stop this window's creation or close from
  // behaving normally, so it is cleared on both ends; the minimal Settings.ini gives each test the
  // same starting options.
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ClearPendingExit();
    Put("Settings.ini", "[ZENTHA]\r\nMode=1\r\n");
  }
  void TearDown() override {
    ClearPendingExit();
    TempProgramFolderTest::TearDown();
  }
  // A plain map picture of the given scale in the program folder.
  void PutPicture(int scale, int width, int height) {
    // Scale 0 is saved as JPEG and the others as PNG under nasa/, e.g. PutPicture(3, 1800, 900)
    // writes nasa/nasa_3.png; the folder is made first because the save fails without it.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    MakeDirectoryPath(Path("nasa"));
    // ASSERT in a void helper returns only from the helper; the test is marked failed but goes on.
    ASSERT_TRUE(image.save(
        QString::fromStdString(Path("nasa/nasa_" + std::to_string(scale) + (scale == 0 ? ".jpg" : ".png")))));
  }
  MainWindow* Create() {
    auto* window = new MainWindow();
    // EXPECT rather than ASSERT because the helper returns a value; a failed creation is recorded
    // and the window is still handed back.
    EXPECT_TRUE(window->OnMainWindowCreated());
    return window;
  }
  // Closes the window as the user would and lets Qt delete it.
  static void CloseAndDelete(QPointer<MainWindow>& window) {
    // The pointer is already null when the window's own exit path has deleted it.
    if (window.isNull()) return;
    window->close();
    // Closing only schedules the deletion; sending the posted DeferredDelete events runs it now,
    // so the QPointer is null before the caller checks.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void Send(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // The global position is derived from the local one, and sendEvent delivers synchronously, so
    // the effect can be checked on the next line.
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  static void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    // Fails the test at once if activation did not take, since the stacking checks depend on the
    // active window.
    ASSERT_EQ(QApplication::activeWindow(), window);
  }
  bool HasMessage(const std::string& text) const {
    // Exact text match against every recorded message call, in order of recording.
    for (const auto& call : services_.CallsOf("message")) {
      if (call.text == text) return true;
    }
    return false;
  }
  ScriptedServices services_;
  // Declared after services_ so it is built after and destroyed before it; it routes service calls
  // to the script for the fixture's whole life.
  ScopedServices scope_{&services_};
};

TEST_F(MainWindowTest, CloseDuringARunWaitsForTheRunThenSavesOptions) {
  QPointer<MainWindow> window = new MainWindow();
  ASSERT_TRUE(window->OnMainWindowCreated());
  EXPECT_TRUE(window->Menu().Action("main.menu.setting.view.1")->isChecked());
  window->Menu().Action("main.menu.setting.radii.2")->trigger();

  // With a queue run marked active, the exit command must not close the window, only leave the
  // exit pending.
  Globals().queue_run_active = true;
  window->Menu().Action("main.menu.file.exit.exit")->trigger();
  QApplication::processEvents();
  ASSERT_FALSE(window.isNull()) << "closed under a running draw";
  EXPECT_TRUE(ExitPending());
  // The close box is refused too, and the exit marker in the settings stays unclean.
  window->close();  // the window's own close box during the run
  QApplication::processEvents();
  ASSERT_FALSE(window.isNull());
  EXPECT_FALSE(LastExitWasClean());

  // The run unwinds; the exit goes ahead and the settings are saved.
  Globals().queue_run_active = false;
  // With the run flag cleared, finishing the pending exit closes the window and writes the
  // settings.
  EXPECT_TRUE(FinishPendingExit());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(LastExitWasClean());
  // Options are wiped and read back from Settings.ini, so these checks see what the close wrote
  // rather than what stayed in memory. Per these checks, view item 1 maps to kVksr and radii item
  // 2 to kTropicalPart.
  ResetOptions();
  LoadMainSettings();
  EXPECT_EQ(AppOptions().view_mode, ViewMode::kVksr);
  EXPECT_EQ(AppOptions().radii, RadiiDrawing::kTropicalPart);
}

TEST_F(MainWindowTest, CreationShowsTheMapAndRestoresTheViewAndLastStormWithCaptionsOnTheLabels) {
  PutPicture(3, 1800, 900);
  Put("Settings.ini",
      "[ZENTHA]\r\nView=3\r\nNormalExit=1\r\n[TempMemory]\r\nStartLeft=300\r\nStartTop=120\r\n"
      "StormID=\"WP112014\"\r\nStormName=\"HALONG\"\r\nStormACE=12.5\r\n");
  QPointer<MainWindow> window = Create();
  window->show();
  MapArea& area = window->Area();
  EXPECT_EQ(window->centralWidget(), &area);
  EXPECT_EQ(area.MapCanvasWidget()->Width(), 1800);
  // StartLeft=300 and StartTop=120 become a canvas at -300, -120: the stored values are how far
  // the map is scrolled. The width 1800 comes from nasa_3.png.
  EXPECT_EQ(area.MapCanvasWidget()->Left(), -300);
  EXPECT_EQ(area.MapCanvasWidget()->Top(), -120);
  EXPECT_EQ(area.MapCanvasWidget()->PenWidth(), 2);
  // The remembered storm is back in the globals; the labels keep their captions until a track
  // is drawn.
  EXPECT_EQ(Globals().current_storm_id, "WP112014");
  EXPECT_EQ(Globals().current_storm_name, "HALONG");
  EXPECT_FLOAT_EQ(static_cast<float>(Globals().current_storm_ace), 12.5f);
  EXPECT_EQ(area.StormLabelText(), "无气旋。");
  EXPECT_EQ(area.AceLabelText(), "ACE 0");
  EXPECT_TRUE(area.Minimap()->isVisible());
  EXPECT_TRUE(window->Menu().Action("main.menu.setting.zoom.3")->isChecked());
  // While the window runs, the marker in the file reads 0; only the clean close below sets it back
  // to 1.
  EXPECT_EQ(ReadSetting("ZENTHA", "NormalExit", ""), "0");

  // The view goes back to the file with the rest of the settings.
  CloseAndDelete(window);
  ASSERT_TRUE(window.isNull());
  EXPECT_EQ(ReadSetting("TempMemory", "StartLeft", ""), "300");
  EXPECT_EQ(ReadSetting("TempMemory", "StartTop", ""), "120");
  EXPECT_EQ(ReadSetting("ZENTHA", "NormalExit", ""), "1");
  // The window's own layout file is written on close as well.
  EXPECT_TRUE(FileExists(Path("Form.tfm")));
}

TEST_F(MainWindowTest, LabelsAndZoomButtonsCarryTheirBuiltInTextsAndLanguageKeys) {
  // No map picture: nothing writes a readout over the position label's built-in text.
  QPointer<MainWindow> window = Create();
  MapArea& area = window->Area();
  EXPECT_EQ(area.PositionLabel()->text(), QStringLiteral("纬度：XX.XXN  经度：XXX.XXE"));
  EXPECT_EQ(area.StormNameLabel()->text(), QStringLiteral("无气旋。"));  // no remembered storm: kept
  EXPECT_EQ(area.AceLabel()->text(), QStringLiteral("ACE 0"));
  EXPECT_EQ(area.ZoomInButton()->text(), QStringLiteral("+"));
  EXPECT_EQ(area.ZoomOutButton()->text(), QStringLiteral("-"));

  Put("Language/English.lang",
      "[language]\r\nmain.unit.tcname=No storm.\r\nmain.unit.position=Lat  Lon\r\nmain.unit.ace=ACE nil\r\n"
      "main.unit.zoom_in=In\r\nmain.unit.zoom_out=Out\r\n");
  // The language file is only read by SetLanguage; the labels change only when
  // ApplyMainWindowLanguage is called.
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  window->ApplyMainWindowLanguage();
  EXPECT_EQ(area.PositionLabel()->text(), QStringLiteral("Lat  Lon"));
  EXPECT_EQ(area.StormNameLabel()->text(), QStringLiteral("No storm."));
  EXPECT_EQ(area.AceLabel()->text(), QStringLiteral("ACE nil"));
  EXPECT_EQ(area.ZoomInButton()->text(), QStringLiteral("In"));
  EXPECT_EQ(area.ZoomOutButton()->text(), QStringLiteral("Out"));
  CloseAndDelete(window);
}

TEST_F(MainWindowTest, UncleanLastRunShowsTheFaultNoticeBeforeTheMarkerIsWrittenAgain) {
  Put("Settings.ini", "[ZENTHA]\r\nNormalExit=0\r\n");
  QPointer<MainWindow> window = Create();
  // NormalExit=0 means the last run did not end cleanly; creation then adds exactly one notice as
  // a child of the window.
  const auto notices = window->findChildren<FaultNoticeWindow*>();
  EXPECT_EQ(notices.size(), 1);
  EXPECT_EQ(ReadSetting("ZENTHA", "NormalExit", ""), "0");
  CloseAndDelete(window);
}

TEST_F(MainWindowTest, OptionsChangedInTheMenusAreThereAfterARestart) {
  PutPicture(3, 1800, 900);
  PutPicture(4, 2400, 1200);
  QPointer<MainWindow> first = Create();
  MainMenu& menu = first->Menu();
  for (const char* key :
       {"main.menu.setting.view.2", "main.menu.setting.intensity.0", "main.menu.setting.forecast.2",
        "main.menu.setting.radii.1", "main.menu.setting.tracking.none", "main.menu.setting.zoom.display",
        "main.menu.setting.grid.auto", "main.menu.tool.catch.from_gp"}) {
    menu.Action(key)->trigger();
  }
  // Zoom in from scale 3 reaches scale 4, captioned 40 % (the caption is the scale times ten);
  // both pictures exist, so the step is allowed.
  first->Area().ZoomInButton()->click();
  EXPECT_EQ(first->Area().ZoomCaptionButton()->text().toStdString(), "显示比例：40 %");
  CloseAndDelete(first);
  ASSERT_TRUE(first.isNull());

  // A new program: options and globals from scratch, then the new window reads the file.
  ResetOptions();
  ResetGlobals();
  QPointer<MainWindow> second = Create();
  MainMenu& again = second->Menu();
  // Each exclusive group must end with exactly one checked item, so a restored check cannot sit
  // beside a default one.
  for (const char* group : {"view", "intensity", "forecast", "radii", "tracking", "zoom"}) {
    int checked = 0;
    for (QAction* action : again.Group(group)->actions()) checked += action->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1) << group;
  }
  for (const char* key : {"main.menu.setting.view.2", "main.menu.setting.intensity.0", "main.menu.setting.forecast.2",
                          "main.menu.setting.radii.1", "main.menu.setting.tracking.none", "main.menu.setting.zoom.4",
                          "main.menu.setting.grid.auto", "main.menu.tool.catch.from_gp"}) {
    EXPECT_TRUE(again.Action(key)->isChecked()) << key;
  }
  // The display entry itself is not restored; the scale it ended at, 4, is.
  EXPECT_FALSE(again.Action("main.menu.setting.zoom.display")->isChecked());
  EXPECT_EQ(second->Area().ZoomCaptionButton()->text().toStdString(), "显示比例：40 %");
  CloseAndDelete(second);
}

TEST_F(MainWindowTest, DropAndExitDuringARunWaitUntilTheRunHasUnwound) {
  PutPicture(3, 1800, 900);
  QPointer<MainWindow> window = Create();
  window->show();
  const std::string bdeck = std::string(VANTOREL_TESTDATA_DIR) + "/atcf/bwp112014.dat";
  int drawn = 0;
  int drawn_files = 0;
  // Replaces the best-track drawer: each of its 50 steps pauses through the services and returns
  // as soon as an exit is pending, so an exit asked for mid-run ends it early.
  DriverHooks().draw_best_track = [&](const std::string&, int) {
    ++drawn_files;
    for (int fix = 0; fix < 50; ++fix) {
      Svc().DrawingPause(1);
      if (ExitPending()) return;  // as every drawer does
      ++drawn;
    }
  };
  bool alive_after_exit = false;
  // This runs inside the drawer's pause; acting only on the third pause puts every request below
  // in the middle of the run.
  services_.on_pause = [&](int) {
    if (services_.PauseCount() != 3) return;
    // A second drop while the queue runs is refused with a message, and the file is never queued
    // or drawn.
    OnMainFilesDropped(std::vector<std::string>{"/elsewhere/bwp992099.dat"});
    // The drawing-time menu's exit, then the window's own close box.
    window->OnMapRightClick(QPoint(10, 10))->hide();
    window->Menu().Action("main.menu.rightclick.drawing.exit.exit")->trigger();
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checked while still inside the run, after the deferred deletes were sent: the window and its
    // canvas must still be there.
    alive_after_exit = !window.isNull() && window->Area().MapCanvasWidget() != nullptr;
  };

  OnMainFilesDropped(std::vector<std::string>{bdeck});

  EXPECT_TRUE(alive_after_exit) << "the window went while the run still drew on it";
  EXPECT_TRUE(HasMessage("请等待其他路径绘画完之后再次尝试！"));
  EXPECT_EQ(drawn_files, 1);
  EXPECT_LT(drawn, 50) << "the drawer did not return at its pause";
  // The drop call has returned, so the run is over and the pending exit has gone ahead; its
  // deferred deletion runs here.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull()) << "the exit did not go ahead after the run";
  EXPECT_FALSE(ExitPending());
  EXPECT_FALSE(Globals().queue_run_active);
  EXPECT_TRUE(LastExitWasClean());
  EXPECT_TRUE(Globals().open_file_queue.empty());
}

TEST_F(MainWindowTest, RightClicksOpenTheirMenusAndDraggingWorksOverALabel) {
  PutPicture(3, 1800, 900);
  QPointer<MainWindow> window = Create();
  window->show();
  MapArea& area = window->Area();

  // Menus open on the right button's release, with no press before it.
  Send(area.MapCanvasWidget(), QEvent::MouseButtonRelease, QPoint(50, 50), Qt::RightButton, Qt::NoButton);
  EXPECT_TRUE(window->Menu().FileMenu()->isVisible());
  window->Menu().FileMenu()->hide();

  Globals().queue_run_active = true;
  Send(area.MapCanvasWidget(), QEvent::MouseButtonRelease, QPoint(50, 50), Qt::RightButton, Qt::NoButton);
  EXPECT_TRUE(window->Menu().DrawingMenu()->isVisible());
  EXPECT_FALSE(window->Menu().FileMenu()->isVisible());
  window->Menu().DrawingMenu()->hide();
  Globals().queue_run_active = false;

  // Each overlay label opens the label menu with the same index.
  for (int label = 0; label < 3; ++label) {
    Send(area.OverlayLabel(static_cast<std::size_t>(label)), QEvent::MouseButtonRelease, QPoint(2, 2), Qt::RightButton,
         Qt::NoButton);
    EXPECT_TRUE(window->Menu().LabelMenu(label)->isVisible()) << label;
    window->Menu().LabelMenu(label)->hide();
  }
  // "&H.隐藏标签" on the ACE label hides it and the storm label.
  window->Menu().Action("main.menu.rightclick.label3.hide")->trigger();
  EXPECT_FALSE(area.StormNameLabel()->isVisible());
  EXPECT_FALSE(area.AceLabel()->isVisible());
  EXPECT_TRUE(area.PositionLabel()->isVisible());

  // A drag that starts on the position label moves the map beneath it.
  QLabel* label = area.PositionLabel();
  const int left = area.MapCanvasWidget()->Left();
  // Pressing at x=5 and moving to x=-95 is a 100-pixel drag to the left, so the canvas left drops
  // by 100: the label passes the drag on to the map.
  Send(label, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(area.MapDragActive());
  Send(label, QEvent::MouseMove, QPoint(-95, 5), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(area.MapCanvasWidget()->Left(), left - 100);
  Send(area.PositionLabel(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(area.MapDragActive());
  CloseAndDelete(window);
}

TEST_F(MainWindowTest, MinimapExitClosesTheMainWindowWithItsSettingsSaved) {
  QPointer<MainWindow> window = Create();
  // The minimap's own exit action closes the main window through the same clean path.
  window->Area().Minimap()->exit_action->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(LastExitWasClean());
}

TEST_F(MainWindowTest, ModalHelperHidesTheMinimapAndDisablesTheItemMeanwhile) {
  QPointer<MainWindow> window = Create();
  MinimapWindow* minimap = window->Area().Minimap();
  QAction* item = window->Menu().Action("main.menu.window.bak");
  // Run with the minimap shown and hidden: afterwards it must be as it was, not simply shown.
  for (const bool shown : {true, false}) {
    minimap->setVisible(shown);
    bool hidden_meanwhile = false, disabled_meanwhile = false;
    window->RunModalFromMenu("main.menu.window.bak", [&] {
      hidden_meanwhile = !minimap->isVisible();
      disabled_meanwhile = !item->isEnabled();
    });
    EXPECT_TRUE(hidden_meanwhile);
    EXPECT_TRUE(disabled_meanwhile);
    EXPECT_EQ(minimap->isVisible(), shown);
    EXPECT_TRUE(item->isEnabled());
  }
  CloseAndDelete(window);
}

TEST_F(MainWindowTest, F3OpensTheCycloneInformationOfTheStormDrawnLast) {
  // The track copied to T2.tcl is what the window takes as the storm drawn last.
  Put("T2.tcl", *ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/tracks/bal092022.tcl"));
  QPointer<MainWindow> window = Create();
  QAction* item = window->Menu().Action("main.menu.file.info");
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  CycloneInfoWindow* info = CycloneInfoWindowInstance();
  ASSERT_NE(info, nullptr);
  // Parented to the main window, so it is deleted along with it, as the last check shows.
  EXPECT_EQ(info->parentWidget(), window.data());
  EXPECT_EQ(info->TitleLabel()->text(), QStringLiteral("AL09 - IAN"));
  EXPECT_EQ(info->PeakWindLabel()->text(), QStringLiteral("VMAX=140kts (HU)"));
  EXPECT_TRUE(item->isEnabled());
  CloseAndDelete(window);  // the information window goes with it
  EXPECT_EQ(CycloneInfoWindowInstance(), nullptr);
}

TEST_F(MainWindowTest, RemarksItemOpensItsWindowModallyUnlessTheCycleHandsAFile) {
  Put("Remarks/Present.ini", "[T]\r\nDraw=\"A,\"\r\n[A]\r\nText=\"label\"\r\nPosition=\"10,10\"\r\n");
  QPointer<MainWindow> window = Create();
  QAction* item = window->Menu().Action("main.menu.tool.remark");
  ASSERT_TRUE(item->isEnabled());
  std::string modal_class;
  bool disabled_meanwhile = false;
  // Seen when it is shown; closed from its own loop. (Once an earlier test has closed a main
  // window, the application is quitting and exec returns at once: the show is still seen.)
  ShowWatcher watcher([&](QWidget* shown) {
    if (!shown->inherits("vantorel::RemarksWindow")) return;
    modal_class = shown->metaObject()->className();
    disabled_meanwhile = !item->isEnabled() && shown->isModal();
    // The close is queued with the window as context, so it runs inside the window's own loop once
    // that starts, and is dropped if the window is gone first.
    QTimer::singleShot(0, shown, [shown] { shown->close(); });
  });
  item->trigger();
  EXPECT_EQ(modal_class, "vantorel::RemarksWindow");
  EXPECT_TRUE(disabled_meanwhile);
  EXPECT_TRUE(item->isEnabled());

  // The automatic cycle: the item is disabled by the cycle and stays so; no window opens.
  QtCanvas& map = *window->Area().MapCanvasWidget();
  // Font size 20 beforehand, so reading 9 afterwards shows the remark drawing set the canvas font.
  map.SetFontSize(20);
  item->setEnabled(false);
  // Only calls made after this point count for the final check that the menu command made none.
  services_.ClearCalls();  // creation's own notices (no map picture here)
  modal_class.clear();
  Globals().auto_remark_file = "Present.ini";
  // A set file name means the cycle draws it straight away and clears the name, leaving the item's
  // state to the cycle.
  EXPECT_TRUE(DrawPendingAutoRemarks());
  EXPECT_FALSE(item->isEnabled());
  EXPECT_TRUE(Globals().auto_remark_file.empty());
  EXPECT_EQ(map.FontSize(), 9);
  EXPECT_EQ(map.TextColour(), 0xFFFFFFu);
  // The menu command with the name set draws at once too, through no modal helper.
  item->setEnabled(true);
  Globals().auto_remark_file = "Present.ini";
  item->trigger();
  EXPECT_TRUE(Globals().auto_remark_file.empty());
  EXPECT_TRUE(modal_class.empty());
  EXPECT_TRUE(services_.Calls().empty());
  CloseAndDelete(window);
}

TEST_F(MainWindowTest, ZoomButtonsOnlyBeepWhileDrawing) {
  PutPicture(3, 1800, 900);
  PutPicture(4, 2400, 1200);
  QPointer<MainWindow> window = Create();
  // While drawing, a zoom click only beeps and the scale stays at 3.
  Globals().drawing_in_progress = true;
  window->Area().ZoomInButton()->click();
  EXPECT_EQ(services_.CountOf("beep"), 1u);
  EXPECT_EQ(AppOptions().display_scale, 3);
  Globals().drawing_in_progress = false;
  window->Area().ZoomInButton()->click();
  EXPECT_EQ(AppOptions().display_scale, 4);
  EXPECT_TRUE(window->Menu().Action("main.menu.setting.zoom.4")->isChecked());
  CloseAndDelete(window);
}

TEST_F(MainWindowTest, RestartThatCannotStartSaysSoAfterSaving) {
  // The scripted start of the new program fails, so the restart must still save and close, then
  // say so.
  services_.start_result = false;
  QPointer<MainWindow> window = Create();
  window->Menu().Action("main.menu.file.exit.restart")->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(LastExitWasClean());
  EXPECT_EQ(services_.CountOf("start"), 1u);
  EXPECT_TRUE(HasMessage("程序无法重启。程序即将关闭，请手动启动。"));
  // Cleared so the restart request does not carry into the next test.
  Globals().restart_requested = false;
}

TEST_F(MainWindowTest, MinimapShowsTheWorldPictureAfterCreation) {
  PutPicture(3, 1800, 900);
  PutPicture(0, 360, 180);
  QPointer<MainWindow> window = Create();
  window->show();
  QApplication::processEvents();
  MinimapWindow* minimap = window->Area().Minimap();
  ASSERT_TRUE(minimap->isVisible());
  const QImage shown = minimap->grab().toImage();
  // The world picture is a JPEG, so the fill colour comes back only within a few steps.
  const QColor pixel(shown.pixel(300, 170));  // a JPEG: within a few steps of the colour
  EXPECT_NEAR(pixel.red(), 10, 4);
  EXPECT_NEAR(pixel.green(), 120, 4);
  EXPECT_NEAR(pixel.blue(), 200, 4);
  CloseAndDelete(window);
}

// The secondary windows keep their own stacking when the minimap is brought back above the
// main window: by F2, after a modal window, and at the end of an automatic cycle.
TEST_F(MainWindowTest, FTwoAModalWindowAndACyclesEndKeepTheSecondaryWindowsOrder) {
  QPointer<MainWindow> main = Create();
  MinimapWindow* minimap = main->Area().Minimap();
  minimap->show();
  // Stand-ins of the cyclone information and automatic-update windows.
  QWidget info, update;
  info.resize(400, 350);
  update.resize(392, 272);

  // Each path brings the minimap back above the main window; none may lift it above the two
  // secondary windows.
  const std::vector<std::pair<const char*, std::function<void()>>> paths = {
      {"F2", [&] { main->Menu().Action("main.menu.window.minimap")->trigger(); }},
      {"a modal window opened and closed",
       [&] {
         main->RunModalFromMenu("main.menu.window.bak", [&] {
           // Rejected by a zero timer from inside its own exec loop, so the modal helper runs a
           // real modal window that ends at once.
           QDialog dialog(main);
           QTimer::singleShot(0, &dialog, &QDialog::reject);
           dialog.exec();
         });
       }},
      {"the end of an automatic cycle",
       [&] {
         // A slot with no item and an empty pause lets the cycle run straight to its end.
         AutoCycleHooks hooks;
         hooks.run_slot = [](const AutoBdeckSources&) { return AutoSlotOutcome::kNoItem; };
         hooks.pause = [] {};
         RunAutoUpdateCycle(AutoCycleSettings{}, hooks);
       }},
  };
  // Opened and activated one after the other, so the one opened last lies on top; then the
  // same two windows the other way round, whatever order Qt lists its windows in.
  for (const auto& [first, second] : {std::pair{&info, &update}, std::pair{&update, &info}}) {
    SCOPED_TRACE(first == &info ? "information window opened first" : "update window opened first");
    info.hide();
    update.hide();
    // A fresh model per order, with the main window below the minimap.
    StackModel stack({main.data(), minimap});
    for (QWidget* window : {first, second}) {
      window->show();
      // These shows come from the test, not from a raise the program asks for, so the model is
      // told directly.
      stack.OnTop(window);
      Activate(window);
    }
    const std::vector<QWidget*> expected = {main.data(), minimap, first, second};
    // The starting order itself must be right, or the path checks below would mean nothing.
    ASSERT_EQ(stack.Order(expected), expected);
    for (const auto& [what, run] : paths) {
      SCOPED_TRACE(what);
      Activate(main.data());  // as each path leaves it: the secondary windows are not active
      run();
      ASSERT_TRUE(minimap->isVisible());
      // A path that raised the minimap to the very top would give {main, first, second, minimap}
      // and fail here.
      EXPECT_EQ(stack.Order(expected), expected);
    }
  }
  info.hide();
  update.hide();
  CloseAndDelete(main);
}

}  // namespace
}  // namespace vantorel
