/*
 * Exercises the three map captures and their helpers against a recording map host whose pixels
 * encode their own coordinates, a staging-canvas factory whose canvases log their text commands,
 * and scripted services that answer the save dialog and message boxes. SetUp installs the host and
 * the factory, and TearDown clears both before the temporary folder goes, so no global is left
 * pointing at a destroyed host. Each capture test reads the written PNG back, and ExpectWrappedMap
 * compares every pixel with the map pixel whose column wraps east to west. EnsureGdipMapData and
 * the GDI+ path are driven through injected width and loader callbacks and the shared MapImage.
 */
#include "windows/draw/image_captures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gdiplus/gdip_globals.h"
#include "mapview/recording_canvas.h"
#include "mapview/recording_map_view_host.h"
#include "platform/dialog_filter.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "state/settings.h"
#include "tests/support/png_probe.h"
#include "tests/support/temp_program_folder.h"
#include "tests/windows/capture_test_support.h"

namespace vantorel {
namespace {

using testing::ProbePngFile;
using testing::StartDrawingLibrary;

// Colour ExpectWrappedMap expects for picture rows above or below the map, where only the staging
// background shows.
constexpr std::uint32_t kStagingRgb = 0x000080;  // RGB(0, 0, 128)

// Map pixel colour that says where it came from: x in red and green, y's low byte in blue.
std::uint32_t MapRgb(int x, int y) { return static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y & 0xFF); }

// A map whose every pixel says where it came from, with the labels a capture writes.
std::unique_ptr<RecordingMapViewHost> MakeHost(int width, int height) {
  auto host = std::make_unique<RecordingMapViewHost>(width, height, 800, 600);
  RecordingCanvas& map = host->Recording();
  map.set_record_pixels(false);
  // Pixels are written straight into the canvas buffer, row by row through its stride, each with
  // alpha 0xFF; for example (17, 33) holds 0xFF001121.
  const CanvasPixels p = map.Pixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.data[static_cast<std::ptrdiff_t>(y) * p.stride + x] = 0xFF000000u | MapRgb(x, y);
  }
  // The first label is what a text template's %BriefLabel% expands to, as TextLinesFromTheTemplate
  // checks.
  host->SetLabelTexts("Typhoon HALONG (1411)", "ACE: 40.1");
  return host;
}

// The staging canvas's commands outlive it, so tests can read what was written on it.
std::vector<std::string>& StagingLog() {
  // A function-local static, so the log outlives every staging canvas; SetUp clears it before each
  // test.
  static std::vector<std::string> log;
  return log;
}
class LoggedCanvas : public RecordingCanvas {
 public:
  // Runs when the capture destroys its staging canvas, copying only the four text-related command
  // kinds, in recorded order, into StagingLog.
  ~LoggedCanvas() override {
    for (const std::string& c : CommandsOf({"write_line", "text_position", "font_name", "font_size"})) {
      StagingLog().push_back(c);
    }
  }
};

class ImageCapturesTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    host_ = MakeHost(5400, 2700);
    SetMapViewHost(host_.get());
    // Cleared before the factory is installed, so commands from an earlier test cannot reach this
    // one's expectations.
    StagingLog().clear();
    // Every capture gets a fresh LoggedCanvas with pixel recording off.
    SetStagingCanvasFactory([] {
      auto c = std::make_unique<LoggedCanvas>();
      c->set_record_pixels(false);
      return std::unique_ptr<Canvas>(std::move(c));
    });
    // A known starting folder lets tests tell whether a capture updated the last export folder.
    Globals().last_export_folder = "/start";
  }
  void TearDown() override {
    // Cleared before the base TearDown, so neither the factory nor the host is left installed
    // after the fixture.
    SetStagingCanvasFactory(nullptr);
    SetMapViewHost(nullptr);
    TempProgramFolderTest::TearDown();
  }
  // All capture settings live in the images section of the settings file.
  void Setting(const std::string& key, const std::string& value) { WriteSetting("images", key, value); }

  // Every picture pixel is the wrapped map's pixel at (left + x, top + y), or the staging
  // background off the map's rows.
  void ExpectWrappedMap(const std::string& path, int left, int top, int width, int height) {
    const auto png = ProbePngFile(path);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, width);
    ASSERT_EQ(png->height, height);
    EXPECT_EQ(png->channels, 3);
    const int map_width = host_->Recording().Width(), map_height = host_->Recording().Height();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Columns wrap both ways through a double modulo: left -275 and x 0 give (-275 % 5400 +
        // 5400) % 5400 = 5125; rows never wrap.
        const int my = top + y, mx = ((left + x) % map_width + map_width) % map_width;
        const std::uint32_t expected = my < 0 || my >= map_height ? kStagingRgb : MapRgb(mx, my);
        // ASSERT stops at the first wrong pixel, so a bad offset reports one position instead of
        // thousands.
        ASSERT_EQ(png->Rgb(x, y), expected) << "at " << x << "," << y;
      }
    }
  }

  ScriptedServices services_;
  // Declared after services_, so it installs them only once they exist and is destroyed before
  // them.
  ScopedServices scoped_{&services_};
  std::unique_ptr<RecordingMapViewHost> host_;
};

// The picture is 640 by 480 centred on the extent: centre x (20 + 70) / 2 = 45 gives left 45 - 320
// = -275, so the first 275 columns come from the map's east end; centre y 1025 gives top 785.
TEST_F(ImageCapturesTest, TrackAreaWestOfZeroContinuesWithTheEastEnd) {
  Globals().track_extent = {20, 1000, 70, 1050};
  const std::string out = Path("track.png");
  services_.save_answers.push_back(out);
  CaptureTrackArea();
  ASSERT_EQ(services_.CountOf("save"), 1u);
  EXPECT_EQ(services_.CallsOf("save")[0].text, "截取当前气旋的路径");
  EXPECT_EQ(services_.CountOf("message"), 0u);
  // One beep marks a finished capture; the cancel and failure cases below expect none.
  EXPECT_EQ(services_.CountOf("beep"), 1u);
  ExpectWrappedMap(out, -275, 785, 640, 480);
  // Path("") ends in a separator, so dropping its last character gives the folder the file was
  // saved in.
  EXPECT_EQ(Globals().last_export_folder, Path("").substr(0, Path("").size() - 1));
}

TEST_F(ImageCapturesTest, LatestPositionSeamsAndRowsOffTheMap) {
  // In kSaveEach mode each capture writes to the drawing file's name with .png added, asks nothing
  // and leaves the export folder alone.
  Globals().batch_mode = BatchMode::kSaveEach;
  Globals().drawing_file = Path("bwp112014.dat");
  // Each case centres a 640 by 480 picture on the fix: 5.0 gives 5 - 320 = -315, 5.5 gives -314.5
  // which lands on -314, 5390 gives 5070 and runs 310 columns past the east edge, y 100 gives top
  // -140 with 140 staging rows, and y 2650 gives top 2410 with the last 190 rows below the
  // 2700-row map.
  const struct {
    float x, y;
    int left, top;
  } cases[] = {{5.0f, 1000.0f, -315, 760},
               {5.5f, 1000.0f, -314, 760},
               {5390.0f, 1000.0f, 5070, 760},
               {2000.0f, 100.0f, 1680, -140},
               {2000.0f, 2650.0f, 1680, 2410}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    Globals().last_fix_position = {c.x, c.y};
    CaptureLatestPosition();
    // Every case overwrites the same file, so each check reads the picture just written.
    ExpectWrappedMap(Path("bwp112014.dat.png"), c.left, c.top, 640, 480);
  }
  EXPECT_EQ(services_.CountOf("save"), 0u);  // no dialog in a batch run
  EXPECT_EQ(services_.CountOf("message"), 0u);
  EXPECT_EQ(Globals().last_export_folder, "/start");
}

TEST_F(ImageCapturesTest, TextLinesFromTheTemplate) {
  Setting("DrawTextA", "1");
  // In the template ~~ becomes a double quote, the two characters backslash and n start a new
  // line, and %BriefLabel% becomes the first label text.
  WriteQuotedSetting("images", "TextA", "A~~B~~\\nC %BriefLabel%");
  Globals().track_extent = {1000, 1000, 1300, 1200};
  services_.save_answers.push_back(Path("t.png"));
  CaptureTrackArea();
  EXPECT_EQ(StagingLog(), (std::vector<std::string>{"font_name Microsoft YaHei UI", "font_size 15", "text_position 0 0",
                                                    "write_line A\"B\"", "write_line C Typhoon HALONG (1411)"}));
  // Switched off: no text at all.
  StagingLog().clear();
  Setting("DrawTextA", "0");
  services_.save_answers.push_back(Path("t.png"));
  CaptureTrackArea();
  // Two commands are logged instead of five.
  EXPECT_EQ(StagingLog().size(), 2u);
}

TEST_F(ImageCapturesTest, CancelNothingDrawnAndFailures) {
  Globals().track_extent = {1000, 1000, 1300, 1200};
  CaptureTrackArea();  // the dialog answers "cancelled"
  // A cancelled save leaves the export folder unchanged and makes no beep.
  EXPECT_EQ(Globals().last_export_folder, "/start");
  EXPECT_EQ(services_.CountOf("beep"), 0u);

  services_.ClearCalls();
  // An empty track extent and this fix position leave both captures nothing to do: no dialog,
  // message or beep is called.
  Globals().track_extent = {};
  Globals().last_fix_position = {0.0f, 500.0f};
  CaptureTrackArea();
  CaptureLatestPosition();
  EXPECT_TRUE(services_.Calls().empty());

  // Margins asking for more than the staging limit: the capture-failure box, no dialog.
  Globals().track_extent = {1000, 1000, 1300, 1200};
  Setting("WidthSpace", "9999");
  CaptureTrackArea();
  ASSERT_EQ(services_.CountOf("message"), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "截取地图失败！");
  EXPECT_EQ(services_.CountOf("save"), 0u);

  // A folder that does not exist: the write-failure box.
  services_.ClearCalls();
  // Back to a margin that fits, so this run reaches the save dialog.
  Setting("WidthSpace", "200");
  services_.save_answers.push_back(Path("missing/x.png"));
  CaptureTrackArea();
  ASSERT_EQ(services_.CountOf("message"), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "数据写入文件失败！");
  // The failure box reuses the capture's dialog title as its caption.
  EXPECT_EQ(services_.CallsOf("message")[0].caption, "截取当前气旋的路径");
  EXPECT_EQ(services_.CountOf("beep"), 0u);
}

TEST_F(ImageCapturesTest, WholeMapFromTheCanvasAndDefaultExtension) {
  host_ = MakeHost(300, 150);
  SetMapViewHost(host_.get());
  // Typed without an extension; the file checked below carries .png.
  services_.save_answers.push_back(Path("whole"));
  CaptureWholeMap();
  EXPECT_EQ(services_.CallsOf("save")[0].text, "截取全部地图数据");
  // The filter turns a label and pattern pair into one label listing both the lower- and
  // upper-case pattern.
  EXPECT_EQ(DialogFilterFromPairs("PNG图片（24位）|*.png|"), "PNG图片（24位） (*.png *.PNG)");
  EXPECT_EQ(services_.CountOf("beep"), 1u);
  ExpectWrappedMap(Path("whole.png"), 0, 0, 300, 150);
}

TEST(SaveDialogExtension, ANameWithoutADotGetsPng) {
  // A dot counts only in the last path component: one in a folder name is ignored, a leading dot
  // already counts, and a path ending in a separator gets .png on an empty name.
  const std::pair<std::string, std::string> cases[] = {
      {"whole", "whole.png"},          {"/a/b/whole", "/a/b/whole.png"},
      {"/a/b/whole.jpg", "/a/b/whole.jpg"}, {"/a/b.c/whole", "/a/b.c/whole.png"},
      {"/a/b/.hidden", "/a/b/.hidden"},  {"/a/b/", "/a/b/.png"},
  };
  for (const auto& [typed, saved] : cases) {
    std::string path = typed;
    AddPngExtensionIfNone(path);
    EXPECT_EQ(path, saved) << typed;
  }
}

TEST_F(ImageCapturesTest, OnlyBatchModeOneSavesWithoutTheDialog) {
  host_ = MakeHost(300, 150);
  SetMapViewHost(host_.get());
  Globals().drawing_file = Path("last.dat");
  Globals().track_extent = {20, 20, 70, 70};
  // Batch modes 2 and 3 still ask: the chosen file is written and nothing appears beside the
  // drawing file.
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    services_.ClearCalls();
    Globals().batch_mode = static_cast<BatchMode>(mode);
    services_.save_answers.push_back(Path("chosen.png"));
    CaptureWholeMap();
    EXPECT_EQ(services_.CountOf("save"), 1u);
    EXPECT_TRUE(FileExists(Path("chosen.png")));
    EXPECT_FALSE(FileExists(Path("last.dat.png")));
    // Removed so the next mode's check cannot pass on this round's file.
    RemoveFile(Path("chosen.png"));
  }
  // Mode 1 writes beside the drawn file, asking nothing.
  services_.ClearCalls();
  Globals().batch_mode = BatchMode::kSaveEach;
  CaptureTrackArea();
  EXPECT_EQ(services_.CountOf("save"), 0u);
  EXPECT_TRUE(FileExists(Path("last.dat.png")));
}

// One row of the EnsureGdipMapData table: option sets capture_from_gdip, width is what the bitmap
// reports, answer the scripted reply to the question, map_png whether Map.png exists, load_ok the
// loader's result, expected the return value.
struct EnsureCase {
  const char* name;
  bool option;
  int width;
  std::optional<MsgResult> answer;
  bool map_png;
  bool load_ok;
  bool expected;
  const char* warning;  // "" when none
};

TEST_F(ImageCapturesTest, EnsureGdipMapDataDecisions) {
  // With the option off or a bitmap width above 0 nothing is asked and the result is true;
  // otherwise the question comes, No goes on empty with true, Cancel gives false, and Yes needs
  // Map.png, whose load result becomes the answer, with a warning when the file is missing or the
  // load fails.
  const EnsureCase cases[] = {
      {"from the canvas", false, 0, std::nullopt, false, false, true, ""},
      {"bitmap holds a map", true, 5400, std::nullopt, false, false, true, ""},
      {"no: go on empty", true, 0, MsgResult::No, false, false, true, ""},
      {"cancel", true, 0, MsgResult::Cancel, false, false, false, ""},
      {"yes, no Map.png", true, 0, MsgResult::Yes, false, false, false, "无缓存地图数据文件。"},
      {"yes, loaded", true, 0, MsgResult::Yes, true, true, true, ""},
      {"yes, load fails", true, 0, MsgResult::Yes, true, false, false, "装载缓存文件时出现异常。"},
  };
  for (const EnsureCase& c : cases) {
    SCOPED_TRACE(c.name);
    services_.ClearCalls();
    AppOptions().capture_from_gdip = c.option;
    if (c.answer) services_.message_answers.push_back(*c.answer);
    // Removed first so a Map.png put by an earlier row cannot answer for this one.
    RemoveFile(Path("Map.png"));
    if (c.map_png) Put("Map.png", "png");
    std::string loaded;
    const MapBitmapAccess bitmap{[&] { return c.width; },
                                 [&](const std::string& path) {
                                   loaded = path;
                                   return c.load_ok;
                                 }};
    EXPECT_EQ(EnsureGdipMapData(bitmap), c.expected);
    const auto messages = services_.CallsOf("message");
    // One message for the question and one for the warning, which follows the question.
    ASSERT_EQ(messages.size(), (c.answer ? 1u : 0u) + (*c.warning ? 1u : 0u));
    if (c.answer) {
      EXPECT_EQ(messages[0].buttons, MsgButtons::YesNoCancel);
      EXPECT_EQ(messages[0].caption, "数据未装载");
    }
    if (*c.warning) {
      EXPECT_EQ(messages[1].text, c.warning);
      EXPECT_EQ(messages[1].icon, MsgIcon::Warning);
    }
    // The loader is called, with the program folder's Map.png, only in the rows where that file
    // exists.
    EXPECT_EQ(loaded, c.map_png ? Path("Map.png") : "");
  }
  // Reset so later tests capture from the canvas again.
  AppOptions().capture_from_gdip = false;
}

// With "capture from GDI+" the pixels come from the anti-aliased bitmap.
TEST_F(ImageCapturesTest, FromTheAntiAliasedBitmap) {
  if (!StartDrawingLibrary()) GTEST_SKIP() << "libgdiplus not installed or not started";
  const int w = 400, h = 200;
  std::vector<std::uint32_t> words(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // MapRgb stays at or below 0x18FFF for x under 400, so the free 0x800000 bit marks pixels that
    // came from the bitmap, not from the host canvas's plain MapRgb values.
    for (int x = 0; x < w; ++x) words[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | MapRgb(x, y) | 0x800000u;
  }
  // One 32-bit word per pixel, so the stride is w * 4 bytes.
  ASSERT_TRUE(MapImage.CreateFromPixels(words.data(), w * 4, w, h));
  AppOptions().capture_from_gdip = true;
  host_ = MakeHost(w, h);
  SetMapViewHost(host_.get());

  services_.save_answers.push_back(Path("whole.png"));
  CaptureWholeMap();
  auto png = ProbePngFile(Path("whole.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, w);
  EXPECT_EQ(png->Rgb(17, 33), MapRgb(17, 33) | 0x800000u);

  Setting("CWidth", "100");
  Setting("CHeight", "50");
  Globals().last_fix_position = {10.0f, 100.0f};  // 40 columns west of 0
  services_.save_answers.push_back(Path("point.png"));
  CaptureLatestPosition();
  png = ProbePngFile(Path("point.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 100);
  // CWidth 100 and CHeight 50 centre the picture on (10, 100): left 10 - 50 = -40 wraps to column
  // 360 of the 400-wide bitmap and top is 100 - 25 = 75, so picture column 39 is map column 399
  // and column 40 is column 0.
  EXPECT_EQ(png->Rgb(0, 0), MapRgb(360, 75) | 0x800000u);
  EXPECT_EQ(png->Rgb(39, 10), MapRgb(399, 85) | 0x800000u);
  EXPECT_EQ(png->Rgb(40, 10), MapRgb(0, 85) | 0x800000u);
  EXPECT_EQ(services_.CountOf("message"), 0u);
  AppOptions().capture_from_gdip = false;
  // Disposed so later tests see no map in the shared bitmap.
  MapImage.Dispose();
}

TEST_F(ImageCapturesTest, AFailedStepFromTheBitmapShowsTheFailureAndWritesNothing) {
  if (!StartDrawingLibrary()) GTEST_SKIP() << "libgdiplus not installed or not started";
  const int w = 400, h = 200;
  std::vector<std::uint32_t> words(static_cast<std::size_t>(w) * h, 0xFF336699u);
  ASSERT_TRUE(MapImage.CreateFromPixels(words.data(), w * 4, w, h));
  AppOptions().capture_from_gdip = true;
  host_ = MakeHost(w, h);
  SetMapViewHost(host_.get());
  // Every staging canvas is now a RefusedStaging, so both captures fail before any dialog.
  SetStagingCanvasFactory([] { return std::unique_ptr<Canvas>(std::make_unique<testing::RefusedStaging>()); });
  Globals().track_extent = {100, 50, 150, 80};
  Globals().last_fix_position = {200.0f, 100.0f};
  for (const auto capture : {&CaptureTrackArea, &CaptureLatestPosition}) {
    services_.ClearCalls();
    // Reset to one answer each round, since no dialog takes it and pushed answers would pile up.
    services_.save_answers = {Path("area.png")};
    capture();
    const auto messages = services_.CallsOf("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "截取地图失败！");
    EXPECT_EQ(services_.CountOf("save"), 0u);
    EXPECT_EQ(services_.CountOf("beep"), 0u);
    EXPECT_FALSE(FileExists(Path("area.png")));
  }

  // Going on without map data keeps the blank picture the capture makes then.
  SetStagingCanvasFactory(nullptr);
  MapImage.Dispose();
  services_.ClearCalls();
  services_.message_answers.push_back(MsgResult::No);
  services_.save_answers = {Path("blank.png")};
  CaptureTrackArea();
  EXPECT_EQ(services_.CountOf("beep"), 1u);
  const auto png = ProbePngFile(Path("blank.png"));
  ASSERT_TRUE(png);
  // The centre shows the staging colour, not the map canvas's pixel at (125, 65).
  EXPECT_EQ(png->Rgb(png->width / 2, png->height / 2), kStagingRgb);
  AppOptions().capture_from_gdip = false;
}

}  // namespace
}  // namespace vantorel
