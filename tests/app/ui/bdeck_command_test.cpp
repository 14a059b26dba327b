// "&1.NOAA b-deck（Ctrl+F1）" on the real main window against the loopback servers: the
// window lists at its opening, a load closes it and the storm is drawn with its radii, the
// forecast follows, and a cancelled load draws nothing, not even the storm of before.
// With VANTOREL_SAVE_PICTURES set the window and the map are also saved under /tmp.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/main_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/minimap_window.h"
#include "mapview/ui/qt_canvas.h"
#include "online/remote_download.h"
#include "platform/scripted_services.h"
#include "state/settings.h"
#include "tests/app/ui/loopback_main_window.h"
#include "tests/online/local_servers.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/event_loops.h"
#include "tracks/bdeck_converter.h"
#include "windows/bdeck_routines.h"
#include "windows/ui/bdeck_window.h"

namespace vantorel {
namespace {

using testing_online::Servers;

BdeckWindow* OpenBdeckWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<BdeckWindow*>(widget); window != nullptr && window->isVisible()) return window;
  }
  return nullptr;
}

// Number of pixels that differ between two pictures of the same size.
int Changed(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int changed = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return changed;
}

class BdeckCommandTest : public LoopbackMainWindowTest {
 protected:
  void SetUp() override {
    LoopbackMainWindowTest::SetUp();
    const auto& s = Servers();
    Put("Settings.ini", "[ZENTHA]\r\nView=3\r\nMode=0\r\nRadii=0\r\nNormalExit=1\r\n[ZAV]\r\nHTTP1=\"" +
                            s.Http("/jtwc/?C=M;O=D") + "\"\r\nHTTP2=\"" + s.Http("/fst/") +
                            "\"\r\n[Action]\r\nb-deckAutoUpdate=2\r\n");
    OpenMainWindow();
  }
  QImage Map() const { return window_->Area().MapCanvasWidget()->Image().copy(); }
  // Runs the menu command; `use` works the modal window once its opening listing is done.
  void RunCommand(const std::function<void(BdeckWindow&)>& use) {
    QAction* item = window_->Menu().Action("main.menu.file.internet.btk");
    ASSERT_TRUE(item->isEnabled());
    bool used = false;
    QTimer::singleShot(0, [&] {
      BdeckWindow* bdeck = nullptr;
      ASSERT_TRUE(WaitUntil([&] { return (bdeck = OpenBdeckWindow()) != nullptr; }));
      EXPECT_FALSE(item->isEnabled());  // disabled while the window is up
      EXPECT_FALSE(window_->Area().Minimap()->isVisible());
      ASSERT_TRUE(WaitUntil([&] { return bdeck->ListingThread() == 0; }));
      used = true;
      use(*bdeck);
    });
    item->trigger();
    EXPECT_TRUE(used);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(OpenBdeckWindow(), nullptr);
  }
};

TEST_F(BdeckCommandTest, ListLoadAStormWithItsForecastAndCancelMidTransfer) {
  const auto& s = Servers();
  // The fixed files still hold a storm from before.
  const std::string earlier =
      BdeckToTclText(ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/bwp122014.dat").value_or(""));
  Put("T2.tcl", earlier);
  const QImage empty_map = Map();

  // A load cancelled mid-transfer, then the window closed: nothing is drawn.
  RunCommand([&](BdeckWindow& w) {
    EXPECT_EQ(w.RemoteList()->count(), 2);  // listed at the first opening
    // The server holds the load until the client leaves.
    testing_online::OnlyCancelEndsTransfers no_time_limits;
    w.DatSourceBox()->setEditText(QString::fromStdString(s.Held("cancel-mid-load")));
    w.StormIdBox()->setText(QStringLiteral("al092022"));
    w.LoadBdeckButton()->click();
    ASSERT_TRUE(s.WaitSeen("cancel-mid-load"));
    w.LoadBdeckButton()->click();
    EXPECT_EQ(w.BdeckLoadThread(), 0);
    w.reject();
  });
  EXPECT_FALSE(FileExists(Path("T2.tcl")));
  EXPECT_EQ(Changed(Map(), empty_map), 0);

  // Halong over HTTP: the window closes by itself and the track is drawn with its radii.
  RunCommand([&](BdeckWindow& w) {
    EXPECT_EQ(w.ListingThread(), 0);  // the second opening keeps the cached list
    w.DatSourceBox()->setEditText(QString::fromStdString(s.Http("/jtwc/?C=M;O=D")));
    w.StormIdBox()->setText(QStringLiteral("wp112014"));
    if (SavePictures()) w.grab().save(QStringLiteral("/tmp/vantorel_bdeck_window.png"));
    w.LoadBdeckButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return !w.isVisible(); }));
  });
  EXPECT_EQ(Globals().current_track_file, Path("Data/bdeck/bwp112014.tcl"));
  EXPECT_EQ(Globals().current_storm_name, "HALONG");
  const QImage with_track = Map();
  EXPECT_GT(Changed(with_track, empty_map), 2000);

  // Its forecast: drawn over the track.
  RunCommand([&](BdeckWindow& w) {
    w.StormIdBox()->setText(QStringLiteral("wp112014"));
    w.LoadForecastButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return !w.isVisible(); }));
  });
  EXPECT_FALSE(FileExists(Path("T2.tcl")));
  EXPECT_TRUE(FileExists(Path("T3.log")));
  const QImage with_forecast = Map();
  EXPECT_GT(Changed(with_forecast, with_track), 200);
  EXPECT_EQ(services_.CountOf("message"), 0u);
  if (SavePictures()) {
    window_->grab().save(QStringLiteral("/tmp/vantorel_bdeck_main.png"));
    with_forecast.copy(1750, 250, 1200, 900).save(QStringLiteral("/tmp/vantorel_bdeck_halong.png"));
  }
}

}  // namespace
}  // namespace vantorel
