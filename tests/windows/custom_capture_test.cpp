// The capture settings window's routines: the custom capture's checks and plans, the presets,
// the track-area and latest-position pages, and the custom capture's picture pixel by pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gdiplus/gdip_globals.h"
#include "mapview/recording_canvas.h"
#include "mapview/recording_map_view_host.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/options.h"
#include "state/settings.h"
#include "tests/support/png_probe.h"
#include "tests/support/temp_program_folder.h"
#include "tests/windows/capture_test_support.h"
#include "windows/capture_settings_form.h"
#include "windows/custom_capture.h"
#include "windows/draw/image_captures.h"

namespace vantorel {
namespace {

using Boxes = std::array<std::string, 4>;

class CustomCaptureTest : public TempProgramFolderTest {
 protected:
  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

TEST_F(CustomCaptureTest, PixelBoxesAreCheckedInOrder) {
  struct Case {
    Boxes boxes;
    int invalid;  // -1: a plan
  };
  const Case cases[] = {
      {{"0", "0", "5400", "2700"}, -1}, {{"5399", "2699", "1", "1"}, -1},  {{"5400", "0", "1", "1"}, 0},
      {{"-1", "0", "1", "1"}, 0},       {{"0", "2700", "1", "1"}, 1},      {{"100", "100", "5301", "10"}, 2},
      {{"100", "100", "0", "10"}, 2},   {{"100", "100", "10", "2601"}, 3}, {{"100", "100", "10", "0"}, 3},
      {{"", "", "10", "10"}, -1},  // an empty box reads 0
      {{"abc", "1", "1", "1"}, -1},
  };
  for (const Case& c : cases) {
    const CustomCapturePlan p = PlanCustomCapture(CaptureUnit::kPixels, c.boxes, 5400, 2700);
    EXPECT_FALSE(p.nothing);
    EXPECT_EQ(p.invalid_box, c.invalid) << c.boxes[0] << "," << c.boxes[1] << "," << c.boxes[2] << "," << c.boxes[3];
  }
  EXPECT_TRUE(PlanCustomCapture(CaptureUnit::kPixels, {"", "", "", ""}, 5400, 2700).nothing);
  const CustomCapturePlan p = PlanCustomCapture(CaptureUnit::kPixels, {"100", "200", "300", "400"}, 5400, 2700);
  EXPECT_EQ(p.plan.width, 300);
  EXPECT_EQ(p.plan.height, 400);
  EXPECT_EQ(p.plan.pieces, (std::vector<CapturePiece>{{100, 200, 300, 400, 0, 0}}));
}

TEST_F(CustomCaptureTest, DegreeBoxesAreCheckedInOrder) {
  const std::pair<Boxes, int> cases[] = {
      {{"-180", "90", "180", "-90"}, -1}, {{"-180.1", "60", "0", "0"}, 0},
      {{"0", "90.5", "10", "0"}, 1},      {{"0", "60", "181", "0"}, 2},
      {{"0", "60", "10", "-91"}, 3},      {{"0", "0", "10", "60"}, 3},  // the bottom north of the top
      {{"0", "30", "10", "30"}, 3},                                     // no height
      {{"abc", "abc", "abc", "abc"}, 3},
  };
  for (const auto& [boxes, invalid] : cases) {
    EXPECT_EQ(PlanCustomCapture(CaptureUnit::kDegrees, boxes, 5400, 2700).invalid_box, invalid)
        << boxes[0] << "," << boxes[1] << "," << boxes[2] << "," << boxes[3];
  }
}

TEST_F(CustomCaptureTest, PresetsGiveTheirRegions) {
  ASSERT_EQ(CapturePresets().size(), 12u);
  EXPECT_STREQ(CapturePresets()[0].caption, "选择预置方案 ..");
  EXPECT_EQ(CapturePresets()[0].boxes[0], nullptr);
  struct Case {
    int item;
    int left, top, width, height;  // on the scale-3 map, 15 pixels a degree
    std::size_t pieces;
  };
  const Case cases[] = {
      {1, 3750, 450, 1650, 900, 1},   // 北大西洋: 250 to 360 degrees east, 60N to the equator
      {2, 2550, 600, 1500, 750, 1},   // 170E to 270E
      {3, 1350, 450, 1500, 900, 1},   // 西北太平洋: 90E to 190E in one piece
      {4, 600, 750, 1050, 600, 1},    // 40E to 110E
      {7, 2250, 1350, 1050, 750, 1},  // 150E to 220E, south of the equator
      {9, 4500, 1350, 750, 600, 1},   // 300E to 350E
      {10, 5250, 450, 900, 450, 2},   // 地中海: 350E across 0 to 50E, 60N to 30N
      {11, 1500, 750, 600, 600, 1},
  };
  for (const Case& c : cases) {
    const CapturePreset& preset = CapturePresets()[static_cast<std::size_t>(c.item)];
    const Boxes boxes = {preset.boxes[0], preset.boxes[1], preset.boxes[2], preset.boxes[3]};
    const CustomCapturePlan p = PlanCustomCapture(CaptureUnit::kDegrees, boxes, 5400, 2700);
    ASSERT_EQ(p.invalid_box, -1) << preset.caption;
    EXPECT_EQ(p.plan.left, c.left) << preset.caption;
    EXPECT_EQ(p.plan.top, c.top) << preset.caption;
    EXPECT_EQ(p.plan.width, c.width) << preset.caption;
    EXPECT_EQ(p.plan.height, c.height) << preset.caption;
    EXPECT_EQ(p.plan.pieces.size(), c.pieces) << preset.caption;
  }
  EXPECT_EQ((Boxes{CapturePresets()[1].boxes[0], CapturePresets()[1].boxes[1], CapturePresets()[1].boxes[2],
                   CapturePresets()[1].boxes[3]}),
            (Boxes{"-110", "60", "0", "0"}));
  const CapturePreset& med = CapturePresets()[10];
  const CustomCapturePlan p =
      PlanCustomCapture(CaptureUnit::kDegrees, {med.boxes[0], med.boxes[1], med.boxes[2], med.boxes[3]}, 5400, 2700);
  EXPECT_EQ(p.plan.pieces, (std::vector<CapturePiece>{{5250, 450, 150, 450, 0, 0}, {0, 450, 750, 450, 150, 0}}));
}

// Map pixel colour that says where it came from.
std::uint32_t MapRgb(int x, int y) { return static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y & 0xFF); }

TEST_F(CustomCaptureTest, CustomCaptureAcrossZeroPixelByPixel) {
  // One pixel a degree: 360 x 180.
  auto host = std::make_unique<RecordingMapViewHost>(360, 180, 800, 600);
  RecordingCanvas& map = host->Recording();
  map.set_record_pixels(false);
  const CanvasPixels px = map.Pixels();
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 360; ++x) px.data[y * px.stride + x] = 0xFF000000u | MapRgb(x, y);
  }
  SetMapViewHost(host.get());
  SetStagingCanvasFactory(nullptr);

  const CapturePreset& med = CapturePresets()[10];
  const CustomCapturePlan planned =
      PlanCustomCapture(CaptureUnit::kDegrees, {med.boxes[0], med.boxes[1], med.boxes[2], med.boxes[3]}, 360, 180);
  ASSERT_EQ(planned.invalid_box, -1);
  // A cancelled dialog: nothing saved, nothing said.
  EXPECT_FALSE(CaptureCustomArea(planned.plan));
  EXPECT_EQ(services_.CountOf("message"), 0u);
  EXPECT_EQ(services_.CallsOf("save")[0].text, "自定义图片截取");

  const std::string out = Path("med.png");
  services_.save_answers.push_back(out);
  ASSERT_TRUE(CaptureCustomArea(planned.plan));
  ASSERT_EQ(services_.CountOf("message"), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "图片保存完成！");
  EXPECT_EQ(services_.CallsOf("message")[0].icon, MsgIcon::Information);
  const auto png = testing::ProbePngFile(out);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->channels, 3);
  ASSERT_EQ(png->width, 60);  // 350E to 50E: the whole area, its last columns too
  ASSERT_EQ(png->height, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) ASSERT_EQ(png->Rgb(x, y), MapRgb((350 + x) % 360, 30 + y)) << x << "," << y;
  }

  // Wider than the staging canvas takes (the whole map at scale 10): the failure box, no dialog.
  services_.ClearCalls();
  const CustomCapturePlan wide = PlanCustomCapture(CaptureUnit::kDegrees, {"0", "90", "0", "-90"}, 18000, 9000);
  ASSERT_EQ(wide.invalid_box, -1);
  EXPECT_EQ(wide.plan.width, 18000);
  EXPECT_FALSE(CaptureCustomArea(wide.plan));
  ASSERT_EQ(services_.CountOf("message"), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "截取地图失败！");
  EXPECT_EQ(services_.CallsOf("message")[0].caption, "自定义图片截取");
  EXPECT_EQ(services_.CountOf("save"), 0u);
  SetMapViewHost(nullptr);
}

// With "capture from GDI+" a step of the drawing from the anti-aliased bitmap that fails ends
// the capture as the area captures end: the failure box, no save dialog, nothing written, the
// staging canvas emptied, and a failure back so the window keeps the four boxes.
TEST_F(CustomCaptureTest, AFailedStepFromTheBitmapEndsWithTheFailureBox) {
  if (!testing::StartDrawingLibrary()) GTEST_SKIP() << "libgdiplus not installed or not started";
  const int w = 360, h = 180;
  std::vector<std::uint32_t> words(static_cast<std::size_t>(w) * h, 0xFF336699u);
  ASSERT_TRUE(MapImage.CreateFromPixels(words.data(), w * 4, w, h));
  AppOptions().capture_from_gdip = true;
  RecordingMapViewHost host(w, h, 800, 600);
  host.Recording().set_record_pixels(false);
  SetMapViewHost(&host);
  int width_at_end = -1, height_at_end = -1;
  SetStagingCanvasFactory([&width_at_end, &height_at_end] {
    return std::unique_ptr<Canvas>(std::make_unique<testing::RefusedStaging>(&width_at_end, &height_at_end));
  });

  const CustomCapturePlan planned = PlanCustomCapture(CaptureUnit::kPixels, {"10", "20", "30", "5"}, w, h);
  ASSERT_EQ(planned.invalid_box, -1);
  services_.save_answers.push_back(Path("custom.png"));
  EXPECT_FALSE(CaptureCustomArea(planned.plan));
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "截取地图失败！");
  EXPECT_EQ(messages[0].caption, "自定义图片截取");
  EXPECT_EQ(messages[0].icon, MsgIcon::Error);
  EXPECT_EQ(services_.CountOf("save"), 0u);
  EXPECT_FALSE(std::filesystem::exists(Path("custom.png")));
  EXPECT_EQ(width_at_end, 0);
  EXPECT_EQ(height_at_end, 0);

  SetStagingCanvasFactory(nullptr);
  SetMapViewHost(nullptr);
  AppOptions().capture_from_gdip = false;
  MapImage.Dispose();
}

TEST_F(CustomCaptureTest, TemplateRoundTripWithAQuoteAndTwoLines) {
  const std::string shown = "Storm \"A\"\r\nsecond line\r\n%ACELabel%";
  EXPECT_EQ(TemplateToStored(shown), "Storm ~~A~~\\nsecond line\\n%ACELabel%");
  EXPECT_EQ(TemplateToStored("a\nb\rc"), "a\\nb\\nc");  // lone LF and CR are line breaks too
  EXPECT_EQ(TemplateFromStored("Storm ~~A~~\\nsecond line\\n%ACELabel%"), shown);

  TrackCapturePage page = LoadTrackCapturePage();
  page.text = shown;
  ASSERT_TRUE(SaveTrackCapturePage(page).written);
  EXPECT_NE(ReadWholeFile(SettingsPath())->find("TextA=\"Storm ~~A~~\\nsecond line\\n%ACELabel%\""), std::string::npos);
  EXPECT_EQ(LoadTrackCapturePage().text, shown);
  // The capture reads the same lines.
  EXPECT_EQ(ExpandCaptureTemplate(ReadSetting("images", "TextA", ""), "WP11", "ACE 1"),
            (std::vector<std::string>{"Storm \"A\"", "second line", "ACE 1"}));

  // A template longer than a settings value holds is cut, never split inside a character.
  const std::string stored = TemplateToStored(std::string(6000, 'x') + std::string(3000, '"'));
  EXPECT_LE(stored.size(), kIniValueCap);
}

TEST_F(CustomCaptureTest, PagesLoadDefaultsResetAndSaveOnlyWhenEveryNumberFits) {
  const TrackCapturePage track = LoadTrackCapturePage();
  EXPECT_EQ(track.numbers, (std::array<std::string, 4>{"200", "150", "640", "480"}));
  EXPECT_EQ(track.text, "Tropical Cyclone Track:\r\n“%BriefLabel%”\r\n%ACELabel%");
  EXPECT_FALSE(track.tc_only || track.forecast_reset || track.draw_text);
  EXPECT_EQ(ResetTrackCapturePage().text, "Tropical Cyclone Tracking Map:\r\n“%BriefLabel%”\r\n%ACELabel%");
  EXPECT_EQ(ResetPointCapturePage().text, "Latest Position:\r\n“%BriefLabel%”\r\n%ACELabel%");
  EXPECT_EQ(LoadPointCapturePage().numbers, (std::array<std::string, 2>{"640", "480"}));

  Put("Settings.ini", "[images]\r\nWidthSpace=200\r\n");
  const std::string before = *ReadWholeFile(SettingsPath());
  TrackCapturePage edited = track;
  edited.numbers = {"0", "150", "0", "480"};  // a margin of 0 is fine, a minimum width of 0 is not
  edited.tc_only = true;
  EXPECT_EQ(SaveTrackCapturePage(edited).invalid_box, 2);
  EXPECT_EQ(*ReadWholeFile(SettingsPath()), before);
  edited.numbers[2] = "10000";
  EXPECT_EQ(SaveTrackCapturePage(edited).invalid_box, 2);
  edited.numbers[2] = "9999";
  const CapturePageSave saved = SaveTrackCapturePage(edited);
  EXPECT_EQ(saved.invalid_box, -1);
  EXPECT_TRUE(saved.written);
  EXPECT_EQ(ReadSetting("images", "WidthSpace", ""), "0");
  EXPECT_EQ(ReadSetting("images", "MinWidth", ""), "9999");
  EXPECT_EQ(ReadSetting("images", "TCOnly", ""), "1");
  EXPECT_EQ(ReadSetting("images", "FstReset", ""), "0");
  EXPECT_EQ(ReadSetting("images", "DrawTextA", ""), "0");

  PointCapturePage point = LoadPointCapturePage();
  point.numbers = {"800", ""};  // an empty box reads 0
  EXPECT_EQ(SavePointCapturePage(point).invalid_box, 1);
  point.numbers[1] = "600";
  point.draw_text = true;
  EXPECT_TRUE(SavePointCapturePage(point).written);
  EXPECT_EQ(ReadCaptureSettings().c_width, 800);
  EXPECT_TRUE(ReadCaptureSettings().draw_text_b);

  // A settings file that cannot be written is not reported as saved.
  std::filesystem::remove(SettingsPath());
  std::filesystem::create_directories(SettingsPath());
  EXPECT_FALSE(SavePointCapturePage(point).written);
  std::filesystem::remove_all(SettingsPath());
}

}  // namespace
}  // namespace vantorel
