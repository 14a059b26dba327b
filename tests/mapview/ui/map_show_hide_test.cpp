// Hiding and showing the map picture keeps what was drawn, whatever its colour: a WikiProject
// storm (white track lines between the markers) drawn over the map and another drawn while the
// map is hidden, in both drawing methods, against areas that draw the same without hiding.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/best_track_surface.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_program_folder.h"
#include "tracks/bdeck_converter.h"

namespace vantorel {
namespace {

constexpr int kScale = 2;  // 3600 x 1800

class MapShowHideTest : public TempProgramFolderTest, public ::testing::WithParamInterface<TerrainDrawing> {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    SetServices(&services_);
    GdipSessionStartup();
    SetFixPauseMilliseconds(0);
    std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", Path("color.dll"));
    // A map with every colour but white in it, so a white line can only be drawing.
    QImage map(1800 * kScale, 900 * kScale, QImage::Format_RGB32);
    for (int y = 0; y < map.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(map.scanLine(y));
      for (int x = 0; x < map.width(); ++x) row[x] = qRgb((x / 3) % 200, (y / 2) % 180, 90 + (x + y) % 100);
    }
    MakeDirectoryPath(Path("nasa"));
    ASSERT_TRUE(map.save(QString::fromStdString(Path("nasa/nasa_2.jpg")), "JPG", 95));
    for (const char* storm : {"bwp112014", "bwp102014"}) {
      const auto bdeck = ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + storm + ".dat");
      ASSERT_TRUE(bdeck);
      ASSERT_TRUE(WriteFileAtomic(Path(std::string(storm) + ".tcl"), BdeckToTclText(*bdeck)));
    }
    AppOptions().view_mode = ViewMode::kWikiProject;  // WikiProject, drawn with canvas commands
    Globals().terrain_drawing_mode = GetParam();
  }
  void TearDown() override {
    ReleaseMapDrawingObjects();
    GdipSessionShutdown();
    SetFixPauseMilliseconds(20);
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }

  std::unique_ptr<MapArea> Area(bool show_map) {
    auto area = std::make_unique<MapArea>();
    area->resize(800, 600);
    AppOptions().show_map = show_map;
    Globals().display_scale = kScale;
    EXPECT_TRUE(area->ApplyZoom());
    return area;
  }
  void Draw(MapArea& area, const char* storm) {
    for (int pass = 0; pass < 2; ++pass) DrawBestTrack(area, layer_, Path(std::string(storm) + ".tcl"), pass);
  }
  static void ShowMap(MapArea& area, bool shown) {
    AppOptions().show_map = shown;
    area.ApplyShowMap();
  }
  static QImage Picture(MapArea& area) { return area.MapCanvasWidget()->Image().copy(); }

  ScriptedServices services_;
  GdipMapLayer layer_;
};

// Pixels that differ, so a failure says how far off it is.
long Differences(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  long count = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) count += ((ra[x] ^ rb[x]) & 0xFFFFFFu) != 0;
  }
  return count;
}

TEST_P(MapShowHideTest, HideAndShowGiveBackWhatWasDrawn) {
  // What the same drawing gives on an area that never had the map, and on one that never hid it.
  auto never_map = Area(false);
  Draw(*never_map, "bwp112014");
  const QImage hidden_first = Picture(*never_map);
  Draw(*never_map, "bwp102014");
  const QImage hidden_both = Picture(*never_map);
  never_map.reset();
  auto never_hidden = Area(true);
  Draw(*never_hidden, "bwp112014");
  Draw(*never_hidden, "bwp102014");
  const QImage shown_both = Picture(*never_hidden);
  never_hidden.reset();

  auto area = Area(true);
  Draw(*area, "bwp112014");
  const QImage shown_first = Picture(*area);
  ASSERT_GT(Differences(shown_first, hidden_first), 1000000) << "the map is not shown";
  for (int round = 0; round < 2; ++round) {
    ShowMap(*area, false);
    EXPECT_EQ(Differences(Picture(*area), hidden_first), 0) << "hidden, round " << round;
    ShowMap(*area, true);
    EXPECT_EQ(Differences(Picture(*area), shown_first), 0) << "shown again, round " << round;
  }
  // The second storm drawn while the map is hidden: its white lines stay when the map comes back.
  ShowMap(*area, false);
  Draw(*area, "bwp102014");
  EXPECT_EQ(Differences(Picture(*area), hidden_both), 0);
  for (int round = 0; round < 2; ++round) {
    ShowMap(*area, true);
    EXPECT_EQ(Differences(Picture(*area), shown_both), 0) << "shown, round " << round;
    ShowMap(*area, false);
    EXPECT_EQ(Differences(Picture(*area), hidden_both), 0) << "hidden, round " << round;
  }
}

// Intensity numbers over the markers are text, smoothed into what lies under them: hidden they
// keep that, and hide then show gives back exactly what was shown.
TEST_P(MapShowHideTest, TextOverTheMapComesBackWhole) {
  AppOptions().intensity_mark = IntensityMark::kEveryFix;
  auto area = Area(true);
  Draw(*area, "bwp112014");
  const QImage before = Picture(*area);
  for (int round = 0; round < 2; ++round) {
    ShowMap(*area, false);
    ShowMap(*area, true);
    EXPECT_EQ(Differences(Picture(*area), before), 0) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(BothMethods, MapShowHideTest, ::testing::Values(TerrainDrawing::kBackgroundPicture, TerrainDrawing::kPaintedIn),
                         [](const ::testing::TestParamInfo<TerrainDrawing>& info) {
                           return info.param == TerrainDrawing::kBackgroundPicture ? std::string("Background") : std::string("PaintedIn");
                         });

}  // namespace
}  // namespace vantorel
