// The drawing run wired to a real map area: a queued b-deck in the anti-aliased VKSR look is
// converted, drawn on the map canvas, painted back from the bitmap and cached as "Map.png",
// with the menus, the title and its timer handled on the way; the wiring goes with the area.
// A storm name far beyond what the settings keep is cut to what a restart reads back.
#include "app/ui/drawing_wiring.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/draw/gdip_anti_aliased_layer.h"
#include "mapview/draw/map_surface.h"
#include "mapview/drawing_time_estimate.h"
#include "mapview/ui/drawing_time_title.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "state/settings.h"
#include "tests/support/temp_program_folder.h"
#include "windows/draw/image_captures.h"

namespace vantorel {
namespace {

class DrawingWiringTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    GdipSessionStartup();
    SetServices(&services_);
    SetFixPauseMilliseconds(0);
    std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", Path("color.dll"));
    for (const char* folder : {"Data/bdeck", "Data/radii", "Data/forecast", "nasa"}) MakeDirectoryPath(Path(folder));
    QImage map(1800, 900, QImage::Format_RGB32);
    map.fill(QColor(20, 60, 120));
    ASSERT_TRUE(map.save(QString::fromStdString(Path("nasa/nasa_1.jpg"))));
    area_ = std::make_unique<MapArea>(&window_);
    area_->resize(800, 600);
    Globals().display_scale = 1;
    ASSERT_TRUE(area_->ApplyZoom());
    InstallDrawingWiring(
        *area_, window_, [this](bool enabled) { menus_.push_back(enabled); }, nullptr);
  }
  void TearDown() override {
    area_.reset();
    ReleaseMapDrawingObjects();
    SetFixPauseMilliseconds(20);
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }
  DrawingTimeTitle* Timer() const { return area_->findChild<DrawingTimeTitle*>(); }

  QWidget window_;
  std::unique_ptr<MapArea> area_;
  ScriptedServices services_;
  std::vector<bool> menus_;
};

TEST_F(DrawingWiringTest, EveryHookLayerAndCanvasIsInPlace) {
  EXPECT_TRUE(DrawingWiringInstalled());
  const DrawingDriverHooks& hooks = DriverHooks();
  EXPECT_TRUE(hooks.draw_best_track && hooks.clear_minimap && hooks.set_menus_enabled && hooks.set_title_timer &&
              hooks.set_title && hooks.capture_track_area && hooks.capture_latest_position && hooks.capture_whole_map &&
              hooks.repaint_base_map && hooks.refresh_map_view);
  EXPECT_EQ(CurrentAntiAliasedLayer(), &ProgramAntiAliasedLayer());
  EXPECT_NE(dynamic_cast<QtCanvas*>(MakeStagingCanvas().get()), nullptr);

  ASSERT_NE(Timer(), nullptr);
  hooks.set_title_timer(true);
  EXPECT_TRUE(Timer()->Running());
  EXPECT_EQ(Timer()->Timer()->interval(), 15000);
  RunTimeEstimate().Start({}, services_.MonotonicMs());
  RunTimeEstimate().WaitForCount();
  Timer()->OnMainProgressTimerTick();
  EXPECT_NE(window_.windowTitle().toStdString().find(" - Kestrava"), std::string::npos);
  RunTimeEstimate().Stop();
  hooks.set_title_timer(false);
  EXPECT_FALSE(Timer()->Running());
}

TEST_F(DrawingWiringTest, AntiAliasedRunOfARealDeck) {
  WriteFileAtomic(Path("Settings.ini"), "[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoDraw=1\r\n");
  AppOptions().view_mode = ViewMode::kVksr;
  AppOptions().radii = RadiiDrawing::kAll;
  const std::string deck = Path("bwp112014.dat");
  std::filesystem::copy_file(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/bwp112014.dat", deck);
  Canvas& canvas = *area_->MapCanvasWidget();
  const std::uint32_t sea = canvas.Pixel(5, 5);

  Globals().open_file_queue = {deck};
  DrawQueuedFiles();

  EXPECT_EQ(menus_, (std::vector<bool>{false, true}));
  EXPECT_FALSE(Timer()->Running());
  EXPECT_EQ(window_.windowTitle().toStdString(), "Kestrava");
  EXPECT_EQ(services_.CountOf("message"), 0u);
  EXPECT_FALSE(Globals().queue_run_active);
  // Halong ran from about 10N 160E to Japan (5 pixels a degree at this scale): the map there
  // changed, the Atlantic did not.
  int changed = 0;
  for (int y = 250; y < 420; ++y) {
    for (int x = 600; x < 850; ++x) changed += canvas.Pixel(x, y) != sea ? 1 : 0;
  }
  EXPECT_GT(changed, 200);
  EXPECT_EQ(canvas.Pixel(1500, 450), sea);
  if (std::getenv("VANTOREL_SAVE_PICTURES")) area_->MapCanvasWidget()->Image().save("/tmp/wiring_halong_scale1.png");
  // The cache holds what the canvas shows.
  ASSERT_TRUE(FileExists(MapPngPath()));
  EXPECT_EQ(MapImage.GetWidth(), canvas.Width());
}

TEST_F(DrawingWiringTest, WiringEndsWithTheMapArea) {
  area_.reset();
  EXPECT_FALSE(DrawingWiringInstalled());
  EXPECT_FALSE(DriverHooks().draw_best_track);
  EXPECT_FALSE(DriverHooks().repaint_base_map);
  EXPECT_EQ(CurrentAntiAliasedLayer(), nullptr);
  EXPECT_EQ(dynamic_cast<QtCanvas*>(MakeStagingCanvas().get()), nullptr);
  DrawQueuedFiles();  // nothing left to reach: runs and ends quietly
  EXPECT_FALSE(Globals().queue_run_active);
}

long PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// A b-deck whose storm name is 20 MB long: the program keeps and shows only what a restart
// reads back from "Settings.ini" (10239 bytes), the settings file stays small, and drawing
// it takes a few times the file's size, not the gigabyte the whole name laid out in the
// storm label took.
TEST_F(DrawingWiringTest, ADamagedStormNameKeepsOnlyWhatARestartReadsBack) {
  window_.resize(900, 700);
  window_.show();  // the storm label is laid out as the user sees it
  QApplication::processEvents();

  const std::size_t name_bytes = std::size_t{20} << 20;
  std::string deck;
  for (const char* time : {"2014072800", "2014072806"}) {
    deck += std::string("WP, 11, ") + time +
            ",   , BEST,   0, 119N, 1503E,  45, 1004, TS,   0,    ,    0,    0,    0," +
            "    0, 1008,  180,  50,   0,   0,   W,   0,    ,   0,   0, " + std::string(name_bytes, 'N') + ", S,\n";
  }
  Put("big.dat", deck);
  const long before = PeakResidentMb();
  Globals().open_file_queue = {Path("big.dat")};
  DrawQueuedFiles();
  QApplication::processEvents();
  SaveMainSettings(CanvasPosition{});
  [[maybe_unused]] const long grown = PeakResidentMb() - before;  // not judged under AddressSanitizer

  EXPECT_EQ(Globals().current_storm_name, std::string(kIniValueCap, 'N'));
  EXPECT_LT(area_->StormNameLabel()->text().size(), 11000);
  EXPECT_EQ(ReadSetting("TempMemory", "StormName", ""), Globals().current_storm_name);
  EXPECT_LT(std::filesystem::file_size(Path("Settings.ini")), 64u * 1024u);
#if !defined(__SANITIZE_ADDRESS__)
  // The file is 40 MB; its conversion and drawing stay within a few times that.
  EXPECT_LT(grown, 6 * static_cast<long>(deck.size() >> 20)) << grown << " MB";
#endif
}

}  // namespace
}  // namespace vantorel
