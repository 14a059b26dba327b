// "&A.自动更新（F12）" on the real main window: the controls a started run disables, a cycle
// against the loopback servers that leaves the storms and their labels in "Latest.png", and
// the program's close in the middle of a transfer, which cancels it, lets the cycle end and
// then closes with the settings saved.
// With VANTOREL_SAVE_PICTURES set the window and two successive pictures are kept under /tmp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>

#include "app/main_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
#include "online/remote_download.h"
#include "platform/ini_profile.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/settings.h"
#include "tests/app/ui/loopback_main_window.h"
#include "tests/online/local_servers.h"
#include "tests/support/temp_program_folder.h"
#include "windows/bdeck_routines.h"
#include "windows/remarks_file.h"
#include "windows/ui/auto_update_window.h"
#include "windows/ui/bdeck_transfer_wait.h"

namespace vantorel {
namespace {

using testing_online::Servers;

constexpr WallMinutes kDay20230915 = 19615LL * 1440;  // 2023-09-15 00:00

// The main window's close ends the program's loop with QCoreApplication::exit. With no loop
// running (as in these tests) Qt keeps that as a request to quit, and every later local loop,
// such as the one a transfer is waited for in, would return at once. A short application loop
// takes the request back.
void ClearQuitRequest() {
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

class AutoUpdateCommandTest : public LoopbackMainWindowTest {
 protected:
  void SetUp() override {
    ClearQuitRequest();
    LoopbackMainWindowTest::SetUp();
    std::filesystem::copy(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Remarks", Path("Remarks"));
    Put("Settings.ini", "[ZENTHA]\r\nView=3\r\nMode=0\r\nRadii=0\r\nNormalExit=1\r\n");
    // 2023-09-15 20:00 local in zone 8: the loopback listing's storms are 0 and 6 hours old.
    const WallMinutes local = kDay20230915 + 20 * 60;
    services_.wall_seconds = local * 60;
    services_.wall_seconds -= (LocalClockMinutes() - local) * 60;
    OpenMainWindow();
  }
  void TearDown() override {
    CloseWindow();
    ClearQuitRequest();
    LoopbackMainWindowTest::TearDown();
  }
  AutoUpdateWindow* OpenWithF12() {
    QAction* item = window_->Menu().Action("main.menu.tool.advanced.auto");
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    return AutoUpdateWindowInstance();
  }
  std::vector<bool> LockedControls() const {
    MainMenu& menu = window_->Menu();
    MapArea& area = window_->Area();
    return {menu.Action("main.menu.file.open")->isEnabled(),
            menu.Menu("main.menu.file.internet")->menuAction()->isEnabled(),
            menu.Action("main.menu.file.internet.btk")->isEnabled(),
            menu.Action("main.menu.file.clear")->isEnabled(),
            menu.Action("main.menu.tool.remark")->isEnabled(),
            menu.Menu("main.menu.setting.zoom")->isEnabled(),
            area.ZoomInButton()->isEnabled(),
            area.ZoomOutButton()->isEnabled(),
            area.ZoomCaptionButton()->isEnabled()};
  }
  std::string Present(const std::string& section) const {
    return IniRead(RemarksFilePath("Present.ini"), section, "Text", "<none>");
  }
  // The window started against the loopback listing's two storms (IAN first, then LINGLING),
  // with `fst_source` for their forecasts, unlimited runs and "Latest.png" in the test folder.
  AutoUpdateWindow* StartedAgainstTheLoopbackListing(const std::string& fst_source) {
    AutoUpdateWindow* w = OpenWithF12();
    if (w == nullptr) return nullptr;
    w->DatSourceBox()->setEditText(QString::fromStdString(Servers().Http("/jtwc/?C=M;O=D")));
    w->FstSourceBox()->setEditText(QString::fromStdString(fst_source));
    w->UnlimitedCheck()->setChecked(true);
    w->OutputPathBox()->setText(QString::fromStdString(Path("Latest.png")));
    w->StartButton()->click();
    return w;
  }
  // After the program's close: it is gone, with its settings saved and nothing asked.
  void ExpectClosedCleanly() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_EQ(AutoUpdateWindowInstance(), nullptr);
    EXPECT_TRUE(LastExitWasClean());
    EXPECT_FALSE(ExitPending());
    EXPECT_FALSE(TransferWaiting());
    EXPECT_FALSE(Globals().queue_run_active);
    EXPECT_EQ(Globals().auto_update_slot, 0);
    EXPECT_TRUE(services_.CallsOf("message").empty());
  }
};

TEST_F(AutoUpdateCommandTest, AStartedRunLocksFiveMenuItemsAndTheZoomControls) {
  const std::vector<bool> all(9, true), none(9, false);
  AutoUpdateWindow* w = OpenWithF12();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(LockedControls(), all);
  w->StartButton()->click();
  EXPECT_EQ(LockedControls(), none);
  // Hidden, the run goes on; F12 brings back the same window.
  w->HideButton()->click();
  EXPECT_EQ(OpenWithF12(), w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->Started());
  // Stop while a drawing run has the menus locked: the items come back when the lock ends.
  window_->Menu().SetTopMenusEnabled(false);
  w->StopButton()->click();
  EXPECT_FALSE(window_->Menu().Action("main.menu.file.open")->isEnabled());
  window_->Menu().SetTopMenusEnabled(true);
  EXPECT_EQ(LockedControls(), all);
}

TEST_F(AutoUpdateCommandTest, TwoCyclesAgainstTheLoopbackServerLeaveTheStormsInLatestPng) {
  const auto& s = Servers();
  AutoUpdateWindow* w = OpenWithF12();
  ASSERT_NE(w, nullptr);
  w->DatSourceBox()->setEditText(QString::fromStdString(s.Http("/jtwc/?C=M;O=D")));
  w->FstSourceBox()->setEditText(QString::fromStdString(s.Http("/fst/")));
  w->RunsBox()->setText("2");
  w->OutputPathBox()->setText(QString::fromStdString(Path("Latest.png")));
  if (SavePictures()) {
    w->grab().save(QStringLiteral("/tmp/vantorel_auto_update_window.png"));
    // The whole screen as a display server shows it (run under xvfb-run with QT_QPA_PLATFORM=xcb).
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("/tmp/vantorel_auto_update_screen.png"));
  }
  w->StartButton()->click();
  w->OnAutoUpdateTimerTick();

  EXPECT_EQ(Present("Time1"), "AL09 IAN 35.3N 79.7W 30kts 999mb EX");
  EXPECT_EQ(Present("Time2"), "WP01 LINGLING 6.2N 129.2E 15kts 1010mb DB");
  EXPECT_EQ(Present("Time3"), "");
  EXPECT_EQ(Present("Time"), "Fri, 15 Sep 2023 12:00:00 GMT");
  EXPECT_EQ(w->LastCycle().tracks_drawn, 2);
  EXPECT_TRUE(w->LastCycle().exported);
  QImage first(QString::fromStdString(Path("Latest.png")));
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(5400, 2700));
  // The map as the window shows it, storms and labels included.
  EXPECT_EQ(first.convertToFormat(QImage::Format_RGB32),
            window_->Area().MapCanvasWidget()->Image().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(w->Started());
  EXPECT_EQ(w->CycleTimer()->interval(), 5 * 60000);
  EXPECT_EQ(Globals().auto_update_slot, 0);
  EXPECT_FALSE(Globals().queue_run_active);
  EXPECT_TRUE(window_->Menu().Action("main.menu.tool.advanced.auto")->isEnabled());  // the run's lock is over
  EXPECT_FALSE(window_->Menu().Action("main.menu.file.open")->isEnabled());          // the started state's is not

  // Five minutes later an hour has passed: the same storms again, the newer picture replaces the older.
  services_.wall_seconds += 3600;
  w->OnAutoUpdateTimerTick();
  EXPECT_FALSE(w->Started());
  EXPECT_EQ(Present("Time"), "Fri, 15 Sep 2023 13:00:00 GMT");
  QImage second(QString::fromStdString(Path("Latest.png")));
  ASSERT_FALSE(second.isNull());
  int changed = 0;
  for (int y = 0; y < 2700; y += 3) {
    for (int x = 0; x < 5400; x += 3) changed += first.pixel(x, y) != second.pixel(x, y) ? 1 : 0;
  }
  EXPECT_GT(changed, 0);     // the date label moved on
  EXPECT_LT(changed, 2000);  // the map and the storms stayed
  EXPECT_TRUE(services_.CallsOf("message").empty());
  EXPECT_EQ(ReadSetting("ZAV", "HTTP1", ""), s.Http("/jtwc/?C=M;O=D"));  // as the b-deck window left it
  if (SavePictures()) {
    first.copy(0, 0, 5400, 2700).scaled(1800, 900).save(QStringLiteral("/tmp/vantorel_latest_1.png"));
    second.copy(3300, 1500, 1000, 300).save(QStringLiteral("/tmp/vantorel_latest_2_labels.png"));
    second.copy(1700, 1000, 600, 500).save(QStringLiteral("/tmp/vantorel_latest_2_lingling.png"));
  }
}

TEST_F(AutoUpdateCommandTest, ClosingTheProgramMidTransferCancelsItAndClosesOnceTheCycleHasEnded) {
  const auto& s = Servers();
  Put("EMCdata.txt", "bwp012014.dat - 2023-09-15 06:00\r\n");
  AutoUpdateWindow* w = OpenWithF12();
  ASSERT_NE(w, nullptr);
  // The server holds the listing until the client leaves: only the cancel ends the wait.
  testing_online::OnlyCancelEndsTransfers no_time_limits;
  w->DatSourceBox()->setEditText(QString::fromStdString(s.Held("close-mid-listing")));
  w->FstSourceBox()->setEditText(QString::fromStdString(s.Http("/fst/")));
  w->UnlimitedCheck()->setChecked(true);
  w->StartButton()->click();
  bool waiting_when_closed = false;
  bool pending_after_close = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (window_.isNull() || waiting_when_closed || !TransferWaiting() || !s.Seen("close-mid-listing")) return;
    waiting_when_closed = true;
    window_->close();  // the window's close box, as a user or a logout closes it
    pending_after_close = ExitPending();
  });
  watch.start(10);
  w->OnAutoUpdateTimerTick();
  watch.stop();
  EXPECT_TRUE(waiting_when_closed);
  EXPECT_TRUE(pending_after_close);
  EXPECT_TRUE(w->LastCycle().stopped);
  EXPECT_TRUE(w->LastCycle().labels.empty());
  EXPECT_FALSE(w->CycleTimer()->isActive());
  EXPECT_FALSE(TransferWaiting());
  EXPECT_EQ(Globals().auto_update_slot, 0);
  EXPECT_FALSE(Globals().queue_run_active);
  // The cancelled listing kept the list; then the program closed with its settings saved.
  EXPECT_EQ(LoadListingCache(), (std::vector<std::string>{"bwp012014.dat - 2023-09-15 06:00"}));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
  EXPECT_EQ(AutoUpdateWindowInstance(), nullptr);
  EXPECT_TRUE(LastExitWasClean());
  EXPECT_FALSE(ExitPending());
  EXPECT_TRUE(services_.CallsOf("message").empty());
}

TEST_F(AutoUpdateCommandTest, ClosingTheProgramBeforeTheFirstTickClosesAtOnce) {
  AutoUpdateWindow* w = StartedAgainstTheLoopbackListing(Servers().Http("/fst/"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->CycleTimer()->isActive());
  window_->close();
  ExpectClosedCleanly();
  EXPECT_FALSE(FileExists(Path("Latest.png")));
}

TEST_F(AutoUpdateCommandTest, ClosingTheProgramDuringALoadCancelsItAndClosesOnceTheCycleHasEnded) {
  // LINGLING's forecast (position 2) is held by the server until the client leaves.
  testing_online::OnlyCancelEndsTransfers no_time_limits;
  AutoUpdateWindow* w = StartedAgainstTheLoopbackListing(Servers().Http("/fst-held/"));
  ASSERT_NE(w, nullptr);
  bool closed_during_load = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // Its b-deck is in: the transfer waited for is the forecast's.
    if (closed_during_load || Globals().auto_update_slot != 2 || !TransferWaiting() ||
        !FileExists(Path("Data/bdeck/bwp012014.tcl")))
      return;
    closed_during_load = true;
    window_->close();
  });
  watch.start(10);
  w->OnAutoUpdateTimerTick();
  watch.stop();
  ASSERT_TRUE(closed_during_load);
  EXPECT_FALSE(FileExists(Path("Data/forecast/wp012014.log"))) << "the load was not cancelled";
  EXPECT_TRUE(w->LastCycle().stopped);
  EXPECT_EQ(Present("Time1"), "AL09 IAN 35.3N 79.7W 30kts 999mb EX");
  EXPECT_EQ(Present("Time2"), "");  // its load did not end
  EXPECT_EQ(w->LastCycle().tracks_drawn, 0);
  EXPECT_FALSE(FileExists(Path("Latest.png")));
  ExpectClosedCleanly();
}

TEST_F(AutoUpdateCommandTest, ClosingTheProgramWhileTheStormsAreDrawnEndsTheDrawingThenCloses) {
  AutoUpdateWindow* w = StartedAgainstTheLoopbackListing(Servers().Http("/fst/"));
  ASSERT_NE(w, nullptr);
  bool positions_done = false, closed_while_drawing = false;
  services_.on_pause = [&](int) {
    if (Globals().auto_update_slot == 18) positions_done = true;
    // The first pause after the positions is a drawer's, between two fixes of IAN.
    if (!positions_done || closed_while_drawing || Globals().auto_update_slot != 0) return;
    closed_while_drawing = true;
    window_->close();
  };
  w->OnAutoUpdateTimerTick();
  services_.on_pause = nullptr;
  ASSERT_TRUE(closed_while_drawing);
  EXPECT_TRUE(w->LastCycle().stopped);
  EXPECT_EQ(Present("Time1"), "AL09 IAN 35.3N 79.7W 30kts 999mb EX");
  EXPECT_EQ(Present("Time2"), "WP01 LINGLING 6.2N 129.2E 15kts 1010mb DB");
  EXPECT_EQ(w->LastCycle().tracks_drawn, 1);  // LINGLING was not begun
  EXPECT_NE(Globals().current_storm_name, "LINGLING");
  EXPECT_FALSE(FileExists(Path("Latest.png")));
  ExpectClosedCleanly();
}

TEST_F(AutoUpdateCommandTest, TheDrawingMenusStopEndsTheCycleAndTheRunGoesOn) {
  Put("EMCdata.txt", "bwp012014.dat - 2023-09-15 06:00\r\n");
  AutoUpdateWindow* w = OpenWithF12();
  ASSERT_NE(w, nullptr);
  // The server holds the listing until the client leaves: only the stop ends the wait.
  testing_online::OnlyCancelEndsTransfers no_time_limits;
  w->DatSourceBox()->setEditText(QString::fromStdString(Servers().Held("stop-mid-listing")));
  w->FstSourceBox()->setEditText(QString::fromStdString(Servers().Http("/fst/")));
  w->RunsBox()->setText("2");
  w->OutputPathBox()->setText(QString::fromStdString(Path("Latest.png")));
  w->StartButton()->click();
  QMenu* popped = nullptr;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (popped != nullptr || !TransferWaiting() || !Servers().Seen("stop-mid-listing")) return;
    // Right button on the map during the cycle: the drawing-time menu, and its stop.
    popped = window_->OnMapRightClick(QPoint(10, 10));
    popped->hide();
    window_->Menu().Action("main.menu.rightclick.drawing.stop")->trigger();
  });
  watch.start(10);
  w->OnAutoUpdateTimerTick();
  watch.stop();
  // Cancelled, the listing kept the list it had.
  EXPECT_EQ(LoadListingCache(), (std::vector<std::string>{"bwp012014.dat - 2023-09-15 06:00"}))
      << "the listing was not cancelled";
  EXPECT_EQ(popped, window_->Menu().DrawingMenu());
  EXPECT_TRUE(w->LastCycle().interrupted);
  EXPECT_FALSE(w->LastCycle().stopped);
  EXPECT_TRUE(w->LastCycle().labels.empty());
  EXPECT_FALSE(FileExists(Path("Latest.png")));
  EXPECT_FALSE(Globals().stop_drawing_request);
  EXPECT_FALSE(ExitPending());
  // Only the cycle ended: the run waits for its second cycle, the program goes on.
  EXPECT_TRUE(w->Started());
  EXPECT_EQ(w->RunCount(), 1);
  EXPECT_TRUE(w->CycleTimer()->isActive());
  EXPECT_EQ(w->CycleTimer()->interval(), 5 * 60000);
  EXPECT_TRUE(w->StopButton()->isEnabled());
  ASSERT_FALSE(window_.isNull());
  EXPECT_TRUE(services_.CallsOf("message").empty());

  // The stop is not left over for the next run of files: it draws its file.
  std::filesystem::copy_file(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/bwp012014.dat", Path("bwp012014.dat"));
  Globals().open_file_queue = {Path("bwp012014.dat")};
  DrawQueuedFiles();
  EXPECT_EQ(Globals().current_track_file, Path("Data/bdeck/bwp012014.tcl"));
  EXPECT_EQ(Globals().current_storm_name, "LINGLING");
}

}  // namespace
}  // namespace vantorel
