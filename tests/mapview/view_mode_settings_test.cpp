/*
 * Checks the view-mode settings functions on their own, with literal inputs traced through the
 * public calls. The VKSR Result list is decoded and then narrowed to six decoration flags by
 * comparing the canvas width with a threshold. Defaults are read from a file that does not exist,
 * then changed values are written and read back. WikiProject marker and line sizes are derived
 * from the map width and the point and line units. A changed default or parsing rule therefore
 * shows up as one named failing case.
 */
#include "mapview/view_mode_settings.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/ini_profile.h"

namespace vantorel {
namespace {

// One decoration case holds the raw Result text, the canvas width in pixels, the threshold it is
// compared with, and the six flags expected back.
struct ResultCase {
  const char* result;
  int canvas_width;
  int threshold;
  VksrDecorations expected;  // start/end number, start/end time, fix marks, track texts
};

// At width 3000 against threshold 3000 the wide positions are read: 1-4 are 1,0,1,0 and 9 and 13
// are 1, giving true,false,true,false,true,true. At width 2999 the same text reads positions 5-8,
// 10 and 14, which are all 0, so every flag is off. An empty list or one of 15 elements gives all
// on. A list of 18 uses its first 16. An element " 1" with a leading blank counts as off.
TEST(ViewModeSettingsTest, DecorationFlagsFromResultAndWidth) {
  const ResultCase cases[] = {
      {"", 1800, 3000, {true, true, true, true, true, true}},
      {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 1800, 3000, {true, true, true, true, true, true}},  // 15 elements: all on
      // Wide set 1-4, 9, 13; narrow set 5-8, 10, 14.
      {"1,0,1,0,0,0,0,0,1,0,0,0,1,0,0,0", 3000, 3000, {true, false, true, false, true, true}},
      {"1,0,1,0,0,0,0,0,1,0,0,0,1,0,0,0", 2999, 3000, {false, false, false, false, false, false}},
      {"0,0,0,0,0,1,1,0,0,1,0,0,0,1,0,0", 1800, 3000, {false, true, true, false, true, true}},
      {"0,0,0,0,1,1,1,1,0,1,0,0,0,1,0,0,1,1", 1800, 3000, {true, true, true, true, true, true}},  // 18: first 16
      {"0,0,0,0, 1,1,1,1,0,1,0,0,0,x,0,0", 1800, 3000, {false, true, true, true, true, false}},   // only "1" is on
      {",,,,,,,,,,,,,,,,", 1800, 3000, {false, false, false, false, false, false}},  // empty elements count
  };
  for (const ResultCase& c : cases) {
    // Decoding and selection are separate steps, and a width equal to the threshold already
    // selects the wide positions.
    const VksrDecorations d = SelectVksrDecorations(DecodeVksrResult(c.result), c.canvas_width, c.threshold);
    // Only this message carries the width, which tells apart the two rows that share one Result
    // text.
    EXPECT_EQ(d.start_number, c.expected.start_number) << c.result << " " << c.canvas_width;
    EXPECT_EQ(d.end_number, c.expected.end_number) << c.result;
    EXPECT_EQ(d.start_time, c.expected.start_time) << c.result;
    EXPECT_EQ(d.end_time, c.expected.end_time) << c.result;
    EXPECT_EQ(d.fix_marks, c.expected.fix_marks) << c.result;
    EXPECT_EQ(d.track_texts, c.expected.track_texts) << c.result;
  }
}

TEST(ViewModeSettingsTest, DefaultsReadAndWriteRoundTrip) {
  const std::string file = PrivateTempFolder() + "/view_mode_settings.ini";
  // Removing the file first keeps values left by an earlier run from standing in for the defaults.
  RemoveFile(file);
  ViewModeSettings s = ReadViewModeSettings(file);
  EXPECT_FALSE(s.vksr_anti_aliased);
  EXPECT_TRUE(s.marks_at_00z_only);
  EXPECT_EQ(s.width_threshold, 3000);
  EXPECT_EQ(s.result, "");
  EXPECT_FALSE(s.number_with_subregion);
  EXPECT_FALSE(s.wiki_anti_aliased);
  EXPECT_FALSE(s.auto_save);
  EXPECT_TRUE(s.auto_draw);
  EXPECT_FALSE(s.tc_only);

  s.vksr_anti_aliased = true;
  s.marks_at_00z_only = false;
  s.width_threshold = 4500;
  // The written Result is normalised, so a list shorter than sixteen elements is stored as sixteen
  // ones.
  s.result = "1,0,1";  // fewer than 16: written as all sixteen on
  s.auto_save = true;
  ASSERT_TRUE(WriteViewModeSettings(file, s));
  // The "?" fallback makes an absent key fail the comparison instead of matching by chance.
  EXPECT_EQ(IniRead(file, "VKSRMode", "Result", "?"), "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
  const ViewModeSettings back = ReadViewModeSettings(file);
  EXPECT_TRUE(back.vksr_anti_aliased);
  EXPECT_FALSE(back.marks_at_00z_only);
  EXPECT_EQ(back.width_threshold, 4500);
  EXPECT_TRUE(back.auto_save);
  // "Yes" is no switch value: only "1" is on.
  IniWrite(file, "GenMode", "AutoSave", "Yes");
  // TCOnly is read from the images section, and CYType=0 in VKSRMode turns number_with_subregion
  // on; both were false by default above.
  IniWrite(file, "images", "TCOnly", "1");
  IniWrite(file, "VKSRMode", "CYType", "0");
  // Each read reopens the file, so all three direct writes are seen.
  EXPECT_FALSE(ReadViewModeSettings(file).auto_save);
  EXPECT_TRUE(ReadViewModeSettings(file).tc_only);
  EXPECT_TRUE(ReadViewModeSettings(file).number_with_subregion);
}

// The rows fit width/360 pixels per degree with the default units. At 1800 a 0.6 marker is 3
// pixels. At 3600 a Line of 0.25 is 2.5 and rounds up to 3, while a Point of 7.9 in pixel units is
// truncated to 7.
TEST(ViewModeSettingsTest, WikiSizesByUnit) {
  const std::string file = PrivateTempFolder() + "/view_mode_sizes.ini";
  struct Case {
    const char* text;
    int width;
    int marker;
    std::optional<int> line;
  };
  const Case cases[] = {
      {"", 1800, 3, 1},                                                              // 0.6 and 0.1 degrees
      {"", 18000, 30, 5},                                                            // largest map
      {"[WikipediaMode]\r\nPoint=0.5\r\n", 1800, 2, 1},                              // truncated, not rounded
      {"[WikipediaMode]\r\nPointUnit=0\r\nLineUnit=0\r\n", 5400, 20, 5},             // pixel defaults
      {"[WikipediaMode]\r\nPointUnit=0\r\nPoint=7.9\r\nLine=0.25\r\n", 3600, 7, 3},  // 2.5 rounds up
      {"[WikipediaMode]\r\nLineUnit=2\r\n", 3600, 6, std::nullopt},                  // other unit: pen unchanged
  };
  for (const Case& c : cases) {
    // Every row overwrites the same file, so no key carries from one row into the next.
    ASSERT_TRUE(WriteFileAtomic(file, c.text));
    EXPECT_EQ(WikiMarkerSize(file, c.width), c.marker) << c.text << c.width;
    EXPECT_EQ(WikiLineWidth(file, c.width), c.line) << c.text << c.width;
  }
}

}  // namespace
}  // namespace vantorel
