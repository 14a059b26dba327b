/*
 * Tests how forecast tracks are drawn from lines of forecast text. DrawForecastText is checked on
 * a recording canvas for segment colours, hour and wind labels, seam crossings, restarts when the
 * hour falls, bad lines and the track extent. ReadForecastFlags is checked against the settings
 * file. DrawForecastTrack is checked in wiki-project and VKSR views, the latter through the
 * recording anti-aliased layer. WidenTrackExtent is checked at the seam and at the integer limits.
 * Every test first gets a fresh program folder holding the test colour plug-in.
 */
#include "mapview/draw/forecast_drawer.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_test_support.h"
#include "mapview/recording_canvas.h"
#include "platform/scripted_services.h"

namespace vantorel {
namespace {

using testing_support::DrawingProgramFolder;
using testing_support::RecordingLayer;
using testing_support::ScopedLayer;

// The test colour plug-in gives wind | (first letter of the type << 16).
constexpr std::uint32_t Colour(int wind, char type) { return static_cast<std::uint32_t>(wind) | (type << 16); }

// Matches the canvas's pen_colour text. For example, Colour(40, 'T') = 40 | (0x54 << 16) gives
// "0x540028".
std::string Hex(std::uint32_t colour) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", colour);
  return buf;
}

class ForecastDrawerTest : public ::testing::Test {
 protected:
  // Clears earlier commands so only this draw's output is compared. Only line, pen colour and text
  // commands are returned.
  std::vector<std::string> Draw(const std::string& text, ForecastLook look = {}) {
    ScopedServices scoped(&services_);
    canvas_.ClearCommands();
    DrawForecastText(canvas_, text, look, nullptr);
    return canvas_.CommandsOf({"line", "pen_colour", "text"});
  }
  // Members are built in declaration order, so the program folder is set up before the services
  // and the canvas exist.
  DrawingProgramFolder folder_{"forecast_drawer"};
  ScriptedServices services_;
  // On this 3600 by 1800 canvas, a fix's x is ten times its longitude and its y is 900 minus ten
  // times its latitude. For example, 12.5 N 141.0 E gives (1410, 775). Labels are also drawn one
  // map width to the right, so 1396 is repeated at 4996.
  RecordingCanvas canvas_{3600, 1800};
};

TEST_F(ForecastDrawerTest, BaseFixThenOneSegmentInTheBaseColourWithItsHourLabel) {
  const auto commands = Draw(
      "WP09 2014071600 P+0 12.5 141.0 40 998 TS\r\n"
      "WP09 2014071600 P+12 13.0 140.0 50 990 TS\r\n");
  const std::vector<std::string> expected = {
      "pen_colour 0x000000",                 // before the first fix: black
      "pen_colour " + Hex(Colour(40, 'T')),  // the segment takes the base fix's colour
      "line 1410 775 1400 770", "text 1396 759 +12h", "text 4996 759 +12h"};
  EXPECT_EQ(commands, expected);
  EXPECT_EQ(services_.PauseCount(), 2u);
}

struct LabelCase {
  const char* name;
  int mark;
  const char* line;
  std::vector<std::string> texts;
};

// Mark values follow the case names: 0 hours, 1 intensity, 2 both, 3 none. The hour label alone
// sits 11 pixels above the fix. With both labels shown, the hour moves to 10 above and the wind
// goes 3 below. The wind is written as it appears in the line ("050kt") and is omitted when it is
// 0. Hours below 12 or before the base time get no label.
TEST_F(ForecastDrawerTest, LabelRules) {
  const std::string base = "WP09 2014071600 P+0 12.5 141.0 40 998 TS\r\n";
  const LabelCase cases[] = {
      {"hours", 0, "WP09 2014071600 P+12 13.0 140.0 50 990 TS", {"text 1396 759 +12h", "text 4996 759 +12h"}},
      {"below 12 h", 0, "WP09 2014071600 P+6 13.0 140.0 50 990 TS", {}},
      {"both",
       2,
       "WP09 2014071600 P+12 13.0 140.0 50 990 TS",
       {"text 1396 760 +12h", "text 4996 760 +12h", "text 1400 773 50kt", "text 5000 773 50kt"}},
      {"both, wind 0", 2, "WP09 2014071600 P+12 13.0 140.0 0 990 TS", {"text 1396 760 +12h", "text 4996 760 +12h"}},
      {"intensity", 1, "WP09 2014071600 P+24 13.0 140.0 050 990 TS", {"text 1400 770 050kt", "text 5000 770 050kt"}},
      {"intensity, wind 0", 1, "WP09 2014071600 P+24 13.0 140.0 0 990 TS", {}},
      {"none", 3, "WP09 2014071600 P+12 13.0 140.0 50 990 TS", {}},
      {"before the base time", 2, "WP09 2014071600 P-12 13.0 140.0 50 990 TS", {}},
      {"east half copies to the left",
       0,
       "WP09 2014071600 P+12 13.0 200.0 50 990 TS",
       {"text 1996 759 +12h", "text -1603 759 +12h"}},
  };
  for (const LabelCase& c : cases) {
    ForecastLook look;
    look.forecast_mark = static_cast<ForecastMark>(c.mark);
    // The fixture canvas is reused, and Draw clears it first, so each case sees only its own
    // texts.
    Draw(base + c.line + "\r\n", look);
    EXPECT_EQ(canvas_.CommandsOf({"text"}), c.texts) << c.name;
  }
}

TEST_F(ForecastDrawerTest, ResultFlagsOfANarrowMap) {
  // 16 items, item 12 (narrow marks) "0", item 11 (wide marks) "1": a narrow map gets no labels.
  WriteFileAtomic(folder_.path() + "/Settings.ini",
                  "[VKSRMode]\r\nWhen=3000\r\nResult=1,1,1,1,1,1,1,1,1,1,1,0,1,1,1,0\r\n");
  ForecastLook look;
  // Width 2000 is below When=3000, so the narrow item (12, value 0) turns both flags off. A width
  // equal to When counts as wide and reads item 11.
  ReadForecastFlags(2000, &look);
  EXPECT_FALSE(look.marks);
  EXPECT_FALSE(look.bold);
  ReadForecastFlags(3000, &look);
  EXPECT_TRUE(look.marks);
  EXPECT_TRUE(look.bold);
  WriteFileAtomic(folder_.path() + "/Settings.ini", "[VKSRMode]\r\nResult=0,0,0\r\n");
  // Both flags start off here to show that a list with fewer than 16 items turns them on.
  look = ForecastLook{false, false};
  ReadForecastFlags(10, &look);  // fewer than 16 items: both on
  EXPECT_TRUE(look.marks && look.bold);
}

// Going from 359 to 1 degrees crosses the seam eastward. The segment is drawn once on each side of
// it, the second ending at 10 + 3600 = 3610.
TEST_F(ForecastDrawerTest, SeamSegmentIsDrawnTwice) {
  const auto commands = Draw(
      "WP09 2014071600 P+0 12.5 359.0 40 998 TS\r\n"
      "WP09 2014071600 P+12 12.5 1.0 50 990 TS\r\n",
      ForecastLook{true, true, ForecastMark::kOff, false});
  const std::vector<std::string> expected = {"pen_colour 0x000000", "pen_colour " + Hex(Colour(40, 'T')),
                                             "line -9 775 10 775", "line 3590 775 3610 775"};
  EXPECT_EQ(commands, expected);
}

// Before each fix's segment, the pen takes that fix's colour. When the hour falls from 24 back to
// 12, the next segment starts again from the base fix at (1400, 800) in its colour, and the 24 h
// fix gets no segment of its own.
TEST_F(ForecastDrawerTest, FallingHourRestartsFromTheBaseFix) {
  const auto commands = Draw(
      "WP09 2014071600 P+0 10.0 140.0 30 998 TD\r\n"
      "WP09 2014071600 P+12 11.0 139.0 40 990 TS\r\n"
      "WP09 2014071600 P+24 12.0 138.0 50 990 TS\r\n"
      "WP09 2014071600 P+12 11.0 141.0 35 990 TS\r\n",
      ForecastLook{true, true, ForecastMark::kOff, false});
  const std::vector<std::string> expected = {"pen_colour 0x000000",
                                             "pen_colour " + Hex(Colour(30, 'T')),
                                             "line 1400 800 1390 790",
                                             "pen_colour " + Hex(Colour(40, 'T')),
                                             "line 1390 790 1380 780",
                                             "pen_colour " + Hex(Colour(50, 'T')),
                                             "pen_colour " + Hex(Colour(30, 'T')),  // restart
                                             "line 1400 800 1410 790"};
  EXPECT_EQ(commands, expected);
}

TEST_F(ForecastDrawerTest, FarOffPointIsClippedAndBadLinesSkipped) {
  // The too-short first line produces no command. Only the last two lines yield the segments
  // expected below.
  const auto commands = Draw(
      "short line\r\n"
      "WP09 2014071600 P+0 0 140.0 30 998 TD\r\n"
      "WP09 2014071600 P+0 1e39 140.0 30 998 TD\r\n"
      "WP09 2014071600 P+0 10.0 140.0 30 998 TD\r\n"
      "WP09 2014071600 P+12 10.0 1000000 40 990 TS\r\n",
      ForecastLook{true, true, ForecastMark::kOff, false});
  const auto lines = canvas_.CommandsOf({"line"});
  // Far to the east counts as a westward seam crossing: two segments, both cut at twice the width.
  const std::vector<std::string> expected = {"line 5000 800 7200 800", "line 1400 800 7200 800"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(services_.PauseCount(), 2u);
}

// The stale box {1, 2, 3, 4} does not survive. The result is the box around the two drawn fixes,
// (1400, 800) and (1390, 790).
TEST_F(ForecastDrawerTest, TrackExtentFollowsAndFstResetClearsIt) {
  Globals().track_extent = CanvasRect{1, 2, 3, 4};
  Draw("WP09 2014071600 P+0 10.0 140.0 30 998 TD\r\nWP09 2014071600 P+12 11.0 139.0 40 990 TS\r\n",
       ForecastLook{true, true, ForecastMark::kOff, true});
  const CanvasRect box = Globals().track_extent;
  EXPECT_EQ(box.left, 1390);
  EXPECT_EQ(box.top, 790);
  EXPECT_EQ(box.right, 1400);
  EXPECT_EQ(box.bottom, 800);
}

// In the wiki-project view, DrawForecastTrack issues no line or text commands. It only switches
// fonts and leaves the canvas with the 9-point font and white text.
TEST(ForecastTrackTest, WikiProjectLookOnlyRestoresTheFont) {
  DrawingProgramFolder folder("forecast_wiki");
  ScriptedServices services;
  ScopedServices scoped(&services);
  AppOptions().view_mode = ViewMode::kWikiProject;
  RecordingCanvas canvas(3600, 1800);
  DrawForecastTrack(canvas, folder.File("a.log",
                                        "WP09 2014071600 P+0 12.5 141.0 40 998 TS\r\n"
                                        "WP09 2014071600 P+12 13.0 140.0 50 990 TS\r\n"));
  const std::vector<std::string> expected = {"font_name Consolas", "font_size 12", "font_name 宋体", "font_size 9",
                                             "text_colour 0xFFFFFF"};
  EXPECT_EQ(canvas.Commands(), expected);
}

// With NoSawtooth and AutoDraw on, drawing goes through the layer: prepare, dotted segments,
// labels, then save, which paints back one picture. The layer's colours have red and blue swapped
// with full alpha, so mark colour 0x123456 becomes FF563412. Labels sit 6 pixels left of and 8
// above their fix.
TEST(ForecastTrackTest, VksrAntiAliasedBackEnd) {
  DrawingProgramFolder folder("forecast_aa", "[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoDraw=1\r\n");
  ScriptedServices services;
  ScopedServices scoped(&services);
  RecordingLayer layer;
  ScopedLayer scoped_layer(&layer);
  AppOptions().view_mode = ViewMode::kVksr;
  AppOptions().forecast_mark = ForecastMark::kHours;
  Globals().mark_colours[6] = 0x123456;
  RecordingCanvas canvas(3600, 1800);
  DrawForecastTrack(canvas, folder.File("a.log",
                                        "WP09 2014071600 P+0 12.5 141.0 40 998 TS\r\n"
                                        "WP09 2014071600 P+12 13.0 140.0 50 990 EX\r\n"
                                        "WP09 2014071600 P+24 13.5 139.0 50 990 TS\r\n"));
  const std::vector<std::string> expected = {
      "prepare 1 0",
      "line FF280054 2 dotted 1410 775 1400 770",  // base fix tropical and 40 kt: 2 pixels
      "line FF320045 1 dotted 1400 770 1390 765",  // the extratropical fix makes the next one thin
      "string FF563412 Consolas 16 1394 762 +12h",
      "string FF563412 Consolas 16 4994 762 +12h",
      "string FF563412 Consolas 16 1384 757 +24h",
      "string FF563412 Consolas 16 4984 757 +24h",
      "save 1"};
  EXPECT_EQ(layer.calls, expected);
  EXPECT_EQ(canvas.CommandsOf({"draw_picture"}).size(), 1u);
  EXPECT_EQ(canvas.PenStyle(), kPenDot);
  EXPECT_EQ(canvas.PenWidth(), 2);
  EXPECT_EQ(canvas.TextColour(), 0xFFFFFFu);
  EXPECT_EQ(canvas.FontName(), "宋体");
}

// The bold rule of a forecast fix is the track's tropical test of its wind and trimmed type: the
// segment after the fix is 2 pixels wide when it is tropical, else 1.
TEST(ForecastTrackTest, BoldSegmentsFollowTheTropicalTest) {
  // Cases that give 2: a TS fix at 50 or 24 kt, 50 kt with no type, lower-case lo, and MD. Cases
  // that give 1: EX, 23 kt, and upper-case LO even with trailing bytes after it.
  const struct {
    const char* fix;  // the middle fix's wind, pressure and type
    int width;
  } cases[] = {
      {"50 990 TS", 2}, {"50 990 EX", 1}, {"24 990 TS", 2}, {"23 990 TS", 1}, {"50 990 LO\xE3\x80\x80", 1},
      {"50 990", 2},    {"23 990", 1},    {"50 990 lo", 2}, {"50 990 MD", 2},
  };
  DrawingProgramFolder folder("forecast_bold", "[VKSRMode]\r\nNoSawtooth=1\r\n");
  ScriptedServices services;
  ScopedServices scoped(&services);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fix);
    RecordingLayer layer;
    ScopedLayer scoped_layer(&layer);
    AppOptions().view_mode = ViewMode::kVksr;
    AppOptions().forecast_mark = ForecastMark::kOff;
    RecordingCanvas canvas(3600, 1800);
    DrawForecastTrack(canvas, folder.File("a.log",
                                          "WP09 2014071600 P+0 12.5 141.0 40 998 TS\r\n"
                                          "WP09 2014071600 P+12 13.0 140.0 " +
                                              std::string(c.fix) +
                                              "\r\n"
                                              "WP09 2014071600 P+24 13.5 139.0 50 990 TS\r\n"));
    // "line <colour> <width> dotted ...": the second segment starts from the middle fix.
    std::vector<std::string> segments;
    // Three fixes make two segments, and only the second one reflects the middle fix.
    for (const std::string& call : layer.calls) {
      if (call.starts_with("line ")) segments.push_back(call);
    }
    ASSERT_EQ(segments.size(), 2u);
    std::istringstream words(segments[1]);
    std::string word, colour;
    int width = 0;
    // The third word of a layer line call is the pen width.
    words >> word >> colour >> width;
    EXPECT_EQ(width, c.width) << segments[1];
  }
}

TEST(ForecastTrackTest, TrackExtentWidensAcrossTheSeam) {
  CanvasRect box;
  // The first point sets the box. The second lies 3580 pixels west, which counts as an eastward
  // seam crossing and is moved to 10 + 3600 = 3610.
  WidenTrackExtent(box, 3590, 800, 3600);
  WidenTrackExtent(box, 10, 790, 3600);  // crossed eastward: the box grows past the right edge
  EXPECT_EQ(box.left, 3590);
  EXPECT_EQ(box.right, 3610);
  EXPECT_EQ(box.top, 790);
  EXPECT_EQ(box.bottom, 800);
}

TEST(ForecastTrackTest, TrackExtentNearTheIntegerRangeSaturates) {
  // A damaged file's far-off points: the seam arithmetic must not overflow.
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  CanvasRect box;
  WidenTrackExtent(box, kMax, 10, 3600);
  // The second point is 3000 pixels away and is moved by a map width as a seam crossing. Clamped
  // at the int limit, it leaves both edges at kMax, and the same holds at kMin below.
  WidenTrackExtent(box, kMax - 3000, 10, 3600);
  EXPECT_EQ(box.left, kMax);
  EXPECT_EQ(box.right, kMax);
  box = CanvasRect{};
  WidenTrackExtent(box, kMin, 10, 3600);
  WidenTrackExtent(box, kMin + 3000, 10, 3600);
  EXPECT_EQ(box.left, kMin);
  EXPECT_EQ(box.right, kMin);
}

}  // namespace
}  // namespace vantorel
