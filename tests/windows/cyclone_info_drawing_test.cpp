// The cyclone information charts drawn onto canvases: the movement chart anti-aliased through
// the chart drawing objects (released afterwards), the intensity chart with canvas commands,
// the hover marks, saving the movement chart as PNG and opening the track file.
#include "windows/draw/cyclone_info_drawing.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gdiplus/gdip_globals.h"
#include "windows/cyclone_info_charts.h"
#include "gdiplus/gdip_session.h"
#include "mapview/recording_canvas.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "tests/support/png_probe.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

std::string TrackFixture(const std::string& name) { return std::string(VANTOREL_TESTDATA_DIR) + "/tracks/" + name; }

bool LibraryInstalled() {
  void* library = dlopen("libgdiplus.so.0", RTLD_LAZY);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

// The chart font comes through the program's fontconfig file, as in the program; it must be
// in place before fontconfig first starts in this process.
class ProgramFontsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string config = std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/fonts.conf";
    if (FileExists(config)) setenv("FONTCONFIG_FILE", config.c_str(), 0);
  }
};
::testing::Environment* const kFonts = ::testing::AddGlobalTestEnvironment(new ProgramFontsEnvironment);

class CycloneInfoDrawingTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    if (!LibraryInstalled()) GTEST_SKIP() << "libgdiplus not installed";
    GdipSessionStartup();
  }
  void TearDown() override {
    if (GdiplusToken != 0) GdipSessionShutdown();
    TempProgramFolderTest::TearDown();
  }
  CycloneInfoCanvases Canvases() { return {&intensity_, &axis_, &movement_}; }
  static bool ChartObjectsEmpty() {
    return ChartImage.IsEmpty() && ChartGraphics.IsEmpty() && ChartPen.IsEmpty() && ChartBrush.IsEmpty() &&
           ChartFont.IsEmpty();
  }

  RecordingCanvas intensity_{kIntensityChartWidth, kIntensityChartHeight};
  RecordingCanvas axis_{kIntensityChartWidth, kDateAxisHeight};
  RecordingCanvas movement_{kMovementChartSide, kMovementChartSide};
  ScriptedServices services_;
  ScopedServices scoped_{&services_};
};

// RGB of a canvas pixel, 0xRRGGBB.
std::uint32_t RgbAt(Canvas& canvas, int x, int y) {
  const std::uint32_t colour = canvas.Pixel(x, y);
  return static_cast<std::uint32_t>(RedOf(colour)) << 16 | static_cast<std::uint32_t>(GreenOf(colour)) << 8 |
         static_cast<std::uint32_t>(BlueOf(colour));
}

bool Bluish(std::uint32_t rgb) { return (rgb & 0xFF) > 200 && ((rgb >> 16) & 0xFF) < 80; }
bool Reddish(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 200 && (rgb & 0xFF) < 80; }

TEST_F(CycloneInfoDrawingTest, IanBothChartsAndTheObjectsReleased) {
  Globals().current_track_file = TrackFixture("bal092022.tcl");
  const CycloneInfoResult result = DrawCycloneInfoCharts(Canvases(), false, 4);
  EXPECT_TRUE(ChartObjectsEmpty());
  EXPECT_EQ(result.peaks.highest_wind, 140);
  EXPECT_EQ(result.peaks.lowest_pressure, 937);
  EXPECT_EQ(result.peaks.wind_label, "VMAX=140kts (HU)");
  EXPECT_EQ(result.scale.k, 1);
  EXPECT_EQ(result.intensity.title, "AL09 - IAN");
  EXPECT_TRUE(result.intensity.open_enabled);

  // The movement chart: frame, grid rings, both marks, and the picture kept as background.
  EXPECT_LT(RgbAt(movement_, 0, 100), 0x404040u);   // the black frame
  EXPECT_NE(RgbAt(movement_, 132, 10), 0xFFFFFFu);  // the vertical axis
  const MovementChartPlan plan = PlanMovementChart(*ReadWholeFile(TrackFixture("bal092022.tcl")), 4);
  const auto at = [&](const ChartPointF& p) {
    return RgbAt(movement_, static_cast<int>(p.x), static_cast<int>(p.y) - 1);
  };
  EXPECT_TRUE(Bluish(at(plan.first_point))) << std::hex << at(plan.first_point);
  EXPECT_TRUE(Reddish(at(plan.current_point))) << std::hex << at(plan.current_point);
  const std::vector<std::string> movement_commands = movement_.Commands();
  EXPECT_EQ(movement_commands.front(), "background_picture 0");
  EXPECT_TRUE(movement_.HasBackgroundPicture());

  // The intensity chart: lines at scale 1, the date labels on the axis, then its picture as
  // the background.
  EXPECT_TRUE(intensity_.HasBackgroundPicture());
  const std::vector<std::string> texts = axis_.CommandsOf({"text"});
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "text 0 0 0922");
  EXPECT_EQ(texts.back().substr(texts.back().rfind(' ') + 1), "1001");
  // Ian ran from 22 September 18 UTC to 1 October: wider than 320 pixels.
  EXPECT_EQ(intensity_.Width(), result.intensity.chart_width);
  EXPECT_GT(result.intensity.scroll_maximum, 0);
  EXPECT_EQ(axis_.Width(), result.intensity.axis_width);
  const std::vector<std::string> lines = intensity_.CommandsOf({"line"});
  EXPECT_EQ(lines.size(), result.intensity.lines.size());
}

// The movement chart's grid drawn on white through the chart drawing objects, with the chart
// font or without one (then no text is drawn).
std::vector<std::uint32_t> GridPixels(bool with_font, double scale) {
  constexpr int kSide = kMovementChartSide;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide, 0xFFFFFFFFu);
  const int stride_bytes = kSide * static_cast<int>(sizeof(std::uint32_t));
  EXPECT_TRUE(ChartImage.CreateFromPixels(pixels.data(), stride_bytes, kSide, kSide));
  ChartGraphics.FromImage(ChartImage);
  ChartGraphics.SetSmoothingMode(4);  // anti-aliased, as the chart
  ChartPen.Create(0xFF000000u, 1.0f);
  ChartBrush.Create(0xFF000000u);
  if (with_font) {
    EXPECT_TRUE(ChartFont.CreateByName("Microsoft Yahei", 10.0f)) << "the chart font was refused";
  }
  DrawMovementChartGrid(kSide, kSide, scale);
  EXPECT_TRUE(ChartImage.ReadPixels(pixels.data(), stride_bytes, kSide, kSide));
  ReleaseChartObjects({});
  return pixels;
}

TEST_F(CycloneInfoDrawingTest, TheGridTextsAreDrawnInTheChartFontWhereEachGoes) {
  constexpr int kSide = kMovementChartSide;
  const std::vector<std::uint32_t> with_texts = GridPixels(true, 4);
  const std::vector<std::uint32_t> lines_only = GridPixels(false, 4);
  // Pixels the texts changed in a box from the text's point.
  const auto text_pixels = [&](float left, float top, int width, int height) {
    int changed = 0;
    for (int y = std::max(0, static_cast<int>(top)); y < std::min(kSide, static_cast<int>(top) + height); ++y) {
      for (int x = std::max(0, static_cast<int>(left)); x < std::min(kSide, static_cast<int>(left) + width); ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x);
        changed += with_texts[i] != lines_only[i] ? 1 : 0;
      }
    }
    return changed;
  };
  const float middle = kSide / 2.0f;
  struct Place {
    std::string text;
    float x, y;
  };
  std::vector<Place> places = {{"km/h", 0, 0},
                               {"W", 0, middle - 2},
                               {"E", kSide - 10.0f, middle - 2},
                               {"N", middle - 1, 0},
                               {"S", middle - 1, kSide - 14.0f}};
  const std::vector<GridLabel> labels = MovementGridLabels(4, kSide, kSide);
  ASSERT_EQ(labels.size(), 16u);  // 10 to 25 km/h, on both axes
  for (const GridLabel& label : labels) places.push_back({label.text, label.x, label.y});
  for (const Place& place : places) {
    const int width = 8 * static_cast<int>(place.text.size()) + 4;
    EXPECT_GE(text_pixels(place.x, place.y, width, 16), 6) << place.text << " at " << place.x << "," << place.y;
  }
  // In grey, as the grid: no text pixel is darker than the grey.
  int darkest = 0xFF;
  for (std::size_t i = 0; i < with_texts.size(); ++i) {
    if (with_texts[i] != lines_only[i]) darkest = std::min(darkest, static_cast<int>(with_texts[i] & 0xFF));
  }
  EXPECT_NEAR(darkest, 0x80, 0x20);
}

TEST_F(CycloneInfoDrawingTest, RedrawTouchesOnlyTheMovementChart) {
  Globals().current_track_file = TrackFixture("bwp112014.tcl");
  DrawCycloneInfoCharts(Canvases(), false, 4);
  intensity_.ClearCommands();
  axis_.ClearCommands();
  const std::vector<std::uint32_t> before(movement_.Pixels().data,
                                          movement_.Pixels().data + kMovementChartSide * kMovementChartSide);
  const CycloneInfoResult result = DrawCycloneInfoCharts(Canvases(), true, 8);
  EXPECT_TRUE(ChartObjectsEmpty());
  EXPECT_EQ(result.intensity.title, "");  // nothing for the labels on a redraw
  EXPECT_EQ(intensity_.CommandsOf({"line", "text", "background_picture"}).size(), 0u);
  EXPECT_EQ(axis_.CommandsOf({"text"}).size(), 0u);
  const std::vector<std::uint32_t> after(movement_.Pixels().data,
                                         movement_.Pixels().data + kMovementChartSide * kMovementChartSide);
  EXPECT_NE(before, after);  // twice the scale: the path reaches further out
}

TEST_F(CycloneInfoDrawingTest, MissingFileDrawsEmptyCharts) {
  for (const std::string& path : {std::string(), Path("gone.tcl"), folder_}) {
    Globals().current_track_file = path;
    const CycloneInfoResult result = DrawCycloneInfoCharts(Canvases(), false, 4);
    EXPECT_EQ(result.peaks.wind_label, "") << path;
    EXPECT_EQ(result.scale.k, 2);
    EXPECT_FALSE(result.intensity.open_enabled);
    EXPECT_EQ(result.intensity.final_x, 0);
    EXPECT_EQ(intensity_.Width(), 320);
    EXPECT_TRUE(ChartObjectsEmpty());
  }
}

TEST_F(CycloneInfoDrawingTest, HoverMarksAndReadouts) {
  RecordingCanvas chart(320, 200);
  EXPECT_EQ(ShowIntensityHover(chart, 30, 100, 1), "坐标：99kts 949mb");
  EXPECT_EQ(chart.Commands(),
            (std::vector<std::string>{"draw_mode invert", "clear", "line 0 100 320 100", "line 30 0 30 200"}));
  RecordingCanvas movement(264, 264);
  EXPECT_EQ(ShowMovementHover(movement, 232, 132, 4), "移动速度：25kph 移动方向：90°");
  EXPECT_EQ(movement.Commands(), (std::vector<std::string>{"clear", "line 232 132 132 132"}));
  EXPECT_EQ(ShowMovementHover(movement, 132, 132, 4), "移动速度：0kph 移动方向：0°");
}

TEST_F(CycloneInfoDrawingTest, SaveAsTwentyFourBitPng) {
  Globals().current_track_file = TrackFixture("bal092022.tcl");
  DrawCycloneInfoCharts(Canvases(), false, 4);

  EXPECT_FALSE(SaveMovementChartImage(movement_));  // cancelled
  EXPECT_EQ(services_.CountOf("message"), 0u);

  services_.save_answers.push_back(Path("ian_movement"));  // no extension typed
  ASSERT_TRUE(SaveMovementChartImage(movement_));
  const auto save = services_.CallsOf("save");
  ASSERT_EQ(save.size(), 2u);
  EXPECT_EQ(save[0].text, "保存气旋移动数据");
  const auto png = testing::ProbePngFile(Path("ian_movement.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 264);
  EXPECT_EQ(png->height, 264);
  EXPECT_EQ(png->channels, 3);
  EXPECT_EQ(png->bit_depth, 8);
  // The canvas's picture as the save left it (a recording canvas keeps no background, so its
  // clear leaves it white; the window's canvases keep the chart, see the window's tests).
  EXPECT_EQ(movement_.Commands().back(), "clear");
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{132, 132}, std::pair{263, 263}}) {
    EXPECT_EQ(png->Rgb(x, y), RgbAt(movement_, x, y));
  }

  // A folder that does not exist: the box, its caption from the text's own key.
  services_.save_answers.push_back(Path("no/such/folder/x.png"));
  EXPECT_FALSE(SaveMovementChartImage(movement_));
  const auto boxes = services_.CallsOf("message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "图片保存失败！");
  EXPECT_EQ(boxes[0].caption, "保存气旋移动数据");
  EXPECT_EQ(boxes[0].icon, MsgIcon::Warning);
  EXPECT_EQ(boxes[0].buttons, MsgButtons::Ok);
}

TEST_F(CycloneInfoDrawingTest, OpenButtonOpensTheTrackFile) {
  Globals().current_track_file = Path("Data/bdeck/bwp112014.tcl");
  EXPECT_TRUE(OpenCurrentTrackFile());
  const auto opened = services_.CallsOf("document");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, Path("Data/bdeck/bwp112014.tcl"));
}

}  // namespace
}  // namespace vantorel
