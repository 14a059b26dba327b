/*
 * Tests how track lines are read into fixes and the pure tests applied to each fix. TrackReader
 * keeps the storm id, name, subregion and last time across lines, so the first test reads a whole
 * file in order and samples that state after each line. The other tests check the map projection,
 * the tropical, synoptic and shape tests, the intensity colour bands and the conversion to ARGB.
 */
#include "mapview/track_fix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {
namespace {

// Puts red in the low byte and blue in the third, so RGBc(17, 34, 51) is 0x332211.
constexpr std::uint32_t RGBc(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

TEST(TrackReaderTest, PerLineRulesOverAWholeFile) {
  const std::string text =
      "@ TCL 1.1 WP01 HEADERNAME 202301010000 202301020000 50 990 1.2\r\n"
      "WP01 W 202301010000 12.3 140.5 35 1000 TS NAMEONE 45 \r\n"  // fix, name set, subregion W
      "WP01  202301010600 12.8 139.9 40 998 TS \r\n"               // 8 tokens: name stays, subregion stays
      "WP02\r\n"                                                   // one token: id only
      "WP03 X 2023 \r\n"                                           // 3 tokens: id and subregion
      "WP04  202301011200 0.0 139.0 40 998 TS EQUATOR \r\n"        // latitude 0: no fix, name EQUATOR
      "WP05  202301011800 13.0 -60 45 \r\n";                       // 6 tokens: a fix without type
  TrackReader reader(3600, 1800);
  std::vector<TrackFix> fixes;
  std::vector<std::string> ids, names, subregions;
  // State is sampled after every line, including lines that give no fix, and the header line
  // leaves every list empty.
  for (std::string_view line : SplitTrackLines(text)) {
    if (auto fix = reader.ReadLine(line)) fixes.push_back(*fix);
    ids.push_back(reader.storm_id());
    names.push_back(reader.storm_name());
    subregions.push_back(reader.subregion());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"", "WP01", "WP01", "WP02", "WP03", "WP04", "WP05"}));
  EXPECT_EQ(names, (std::vector<std::string>{"", "NAMEONE", "NAMEONE", "NAMEONE", "NAMEONE", "EQUATOR", "EQUATOR"}));
  EXPECT_EQ(subregions, (std::vector<std::string>{"", "W", "W", "W", "X", "X", "X"}));
  EXPECT_EQ(reader.last_time(), "202301011800");
  ASSERT_EQ(fixes.size(), 3u);

  EXPECT_EQ(fixes[0].id, "WP01");
  EXPECT_EQ(fixes[0].time, "202301010000");
  EXPECT_EQ(fixes[0].hhmm, "0000");
  EXPECT_FLOAT_EQ(fixes[0].latitude, 12.3f);
  EXPECT_FLOAT_EQ(fixes[0].longitude, 140.5f);
  EXPECT_EQ(fixes[0].wind, 35);
  EXPECT_EQ(fixes[0].type, "TS");
  EXPECT_EQ(fixes[0].colour_type, "TS");
  EXPECT_EQ(fixes[0].token_count, 10);
  // x is longitude * width / 360, here 1405, and y is (90 - latitude) * height / 180, here 777.
  EXPECT_FLOAT_EQ(fixes[0].x, static_cast<float>(140.5f * 3600.0 / 360.0));
  EXPECT_FLOAT_EQ(fixes[0].y, static_cast<float>((90.0 - 12.3f) * 1800.0 / 180.0));

  EXPECT_EQ(fixes[1].subregion, "W");
  EXPECT_EQ(fixes[1].token_count, 8);

  EXPECT_EQ(fixes[2].type, "");
  // A line that ends before the type column leaves type empty but gets colour type XX. When the
  // type column is present but blank, both stay empty, as in the next test.
  EXPECT_EQ(fixes[2].colour_type, "XX");
  EXPECT_EQ(fixes[2].subregion, "X");
  EXPECT_FLOAT_EQ(fixes[2].x, 3000.0f);  // -60 degrees: 300 x W / 360
}

TEST(TrackReaderTest, ShortAndDamagedLinesReadAsEmptyText) {
  TrackReader reader(1800, 900);
  // A time token shorter than 4 characters, non-numeric numbers, a type of blanks.
  auto fix = reader.ReadLine("AB  12 abc 5x 7.9 0 \xE3\x80\x80TY\xE3\x80\x80 ");
  EXPECT_FALSE(fix.has_value());  // "abc" reads as latitude 0: no fix
  fix = reader.ReadLine("AB  12 10 5x 7.9 0    ");
  ASSERT_TRUE(fix.has_value());
  // A time token shorter than four characters becomes hhmm whole. "5x" reads as its leading 5, and
  // a wind of 7.9 is 7 as an int while wind_value keeps 7.9.
  EXPECT_EQ(fix->hhmm, "12");
  EXPECT_FLOAT_EQ(fix->longitude, 5.0f);
  EXPECT_EQ(fix->wind, 7);
  EXPECT_FLOAT_EQ(fix->wind_value, 7.9f);
  EXPECT_EQ(fix->type, "");
  EXPECT_EQ(fix->colour_type, "");
  fix = reader.ReadLine("AB  12 10 5 1e39");  // a wind beyond the float range stays finite
  ASSERT_TRUE(fix.has_value());
  EXPECT_TRUE(std::isfinite(fix->wind_value));
  EXPECT_FALSE(reader.ReadLine("").has_value());
  EXPECT_FALSE(reader.ReadLine("@").has_value());
  EXPECT_FALSE(reader.ReadLine("  ").has_value());
  EXPECT_EQ(reader.storm_id(), "");  // a line of blanks gives empty tokens
}

// A line reaching the name with an empty name token empties the storm's name; the
// intensity chart's title and the automatic update's label each keep their own rule.
TEST(TrackReaderTest, AnEmptyNameTokenEmptiesTheName) {
  TrackReader reader(3600, 1800);
  ASSERT_TRUE(reader.ReadLine("WP01 W 202301010000 12.3 140.5 35 1000 TS NAMEONE 45 ").has_value());
  // The two spaces before 45 leave the name token empty, and that empty name replaces NAMEONE.
  ASSERT_TRUE(reader.ReadLine("WP01 W 202301010600 12.8 139.9 40 998 TS  45 ").has_value());
  EXPECT_EQ(reader.storm_name(), "");
}

TEST(TrackReaderTest, EmptyTextGivesNoLines) { EXPECT_TRUE(SplitTrackLines("").empty()); }

TEST(MapPositionTest, LongitudeNotAboveToleranceTakes360More) {
  struct Case {
    double longitude;
    int width;
    float x;
  } cases[] = {
      {0.0, 3600, 3600.0f},  {1e-7, 3600, 3600.00001f}, {2e-7, 3600, 0.0f},     {-60.0, 3600, 3000.0f},
      {180.0, 1800, 900.0f}, {-180.0, 1800, 900.0f},    {359.9, 1800, 1799.5f}, {90.0, 7200, 1800.0f},
  };
  // A longitude at or below a tolerance between 1e-7 and 2e-7 takes 360 more, so 0 maps to x =
  // width, not 0. For the same reason -180 maps like 180, to 900 on an 1800-wide map.
  for (const Case& c : cases) EXPECT_NEAR(MapX(c.longitude, c.width), c.x, 1e-3) << c.longitude;
  // y is linear in latitude: 90 gives 0, -90 the full height and 45 a quarter of it.
  EXPECT_FLOAT_EQ(MapY(90.0, 900), 0.0f);
  EXPECT_FLOAT_EQ(MapY(-90.0, 900), 900.0f);
  EXPECT_FLOAT_EQ(MapY(0.0, 900), 450.0f);
  EXPECT_FLOAT_EQ(MapY(45.0, 1800), 450.0f);
}

TrackFix MakeFix(int tokens, std::string type, int wind, std::string hhmm = "0000") {
  TrackFix fix;
  fix.token_count = tokens;
  fix.type = std::move(type);
  fix.wind = wind;
  fix.hhmm = std::move(hhmm);
  return fix;
}

TEST(FixTestsTest, IsTropicalFix) {
  struct Case {
    int tokens;
    const char* type;
    int wind;
    bool tropical;
  } cases[] = {
      {8, "TS", 35, true},  {8, "TD", 24, true},   {8, "TD", 23, false},  {8, "MD", 30, true},  {8, "SD", 24, true},
      {8, "SS", 40, true},  {8, "ET", 100, false}, {8, "LO", 30, false},  {8, "DB", 30, false}, {8, "EX", 30, false},
      {8, "WV", 30, false}, {8, "PT", 30, false},  {10, "TY", 100, true}, {6, "", 24, true},    {7, "", 23, false},
      {6, "", 0, false},    {8, "", 30, true},
  };
  // The tropical types TS, TD, MD, SD, SS and TY count from wind 24, and ET, LO, DB, EX, WV and PT
  // do not at the winds shown. With 6 or 7 tokens, and with 8 tokens and an empty type, only the
  // wind decides.
  for (const Case& c : cases) {
    EXPECT_EQ(IsTropicalFix(MakeFix(c.tokens, c.type, c.wind)), c.tropical)
        << c.tokens << " " << c.type << " " << c.wind;
  }
}

// The one tropical test of track and forecast lines, and the track fix's use of it: a line that
// does not reach its type column is judged by its wind alone.
TEST(FixTestsTest, IsTropicalOfWindAndType) {
  const struct {
    int wind;
    std::optional<std::string_view> type;
    bool tropical;
  } cases[] = {
      {24, "TS", true}, {23, "TS", false}, {100, "ET", false}, {30, "LO", false},        {30, "MD", true},
      {30, "", true},   {30, "lo", true},  {30, "LO ", true},  {24, std::nullopt, true}, {23, std::nullopt, false},
      {0, "TY", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.wind) + " " + std::string(c.type.value_or("(none)")));
    // Only exact uppercase codes are excluded, so "lo" and "LO " count as tropical at wind 30,
    // while wind 0 fails even as TY.
    EXPECT_EQ(IsTropical(c.wind, c.type), c.tropical);
    const std::string type(c.type.value_or("ET"));  // past the line's end the type is not read
    // Whether there are 7 or 8 tokens decides if the type is seen, and the fix result must match
    // IsTropical in both cases.
    EXPECT_EQ(IsTropicalFix(MakeFix(c.type ? 8 : 7, type, c.wind)), c.tropical);
  }
}

TEST(FixTestsTest, SynopticTimes) {
  for (const char* t : {"0000", "0600", "1200", "1800"}) EXPECT_TRUE(IsSynopticFix(MakeFix(8, "TS", 30, t))) << t;
  // hhmm must equal one of the four exactly, so "600" or a trailing blank fails.
  for (const char* t : {"0300", "0001", "600", "", "1800 "}) EXPECT_FALSE(IsSynopticFix(MakeFix(8, "TS", 30, t))) << t;
}

TEST(FixTestsTest, ClassifyFix) {
  struct Case {
    const char* type;
    int wind;
    int shape;
  } cases[] = {
      {"ET", 50, 0}, {"MD", 50, 1}, {"XX", 20, 1}, {"", 0, 0},    {"SS", 10, 2},  {"SD", 30, 2},
      {"LO", 10, 1}, {"DB", 0, 1},  {"EX", 50, 1}, {"WV", 20, 1}, {"PT", 30, 1},  {"TS", 10, 0},
      {"XX", 24, 0}, {"", 23, 1},   {"", -5, 0},   {"XX", 1, 1},  {"TY", 120, 0},
  };
  // SS and SD give shape 2 at every wind shown. MD, LO, DB, EX, WV and PT give 1, and ET, TS and
  // TY give 0. XX or an empty type gives 1 for winds 1 to 23 and 0 otherwise.
  for (const Case& c : cases) EXPECT_EQ(ClassifyFix(c.type, c.wind), c.shape) << c.type << " " << c.wind;
}

TEST(IntensityColourTest, EveryBoundary) {
  struct Case {
    int wind;
    std::uint32_t colour;
  } cases[] = {
      {-10, RGBc(128, 128, 128)}, {0, RGBc(128, 128, 128)},  {1, RGBc(94, 186, 255)},   {34, RGBc(94, 186, 255)},
      {35, RGBc(0, 250, 244)},    {63, RGBc(0, 250, 244)},   {64, RGBc(255, 255, 204)}, {82, RGBc(255, 255, 204)},
      {83, RGBc(255, 231, 117)},  {95, RGBc(255, 231, 117)}, {96, RGBc(255, 193, 64)},  {112, RGBc(255, 193, 64)},
      {113, RGBc(255, 143, 32)},  {136, RGBc(255, 143, 32)}, {137, RGBc(255, 96, 96)},  {250, RGBc(255, 96, 96)},
  };
  // Winds of 0 or less are grey, and new bands start at 1, 35, 64, 83, 96, 113 and 137.
  for (const Case& c : cases) EXPECT_EQ(WikiIntensityColour(c.wind), c.colour) << c.wind;
}

TEST(IntensityColourTest, ToGdipArgb) {
  // Red and blue swap into ARGB order with alpha 255, so 17, 34, 51 gives 0xFF112233.
  EXPECT_EQ(ToGdipArgb(RGBc(17, 34, 51)), 0xFF112233u);
  // The alpha is used only when the third argument is true, so alpha 0 gives a fully transparent
  // colour.
  EXPECT_EQ(ToGdipArgb(RGBc(17, 34, 51), 128, true), 0x80112233u);
  EXPECT_EQ(ToGdipArgb(RGBc(17, 34, 51), 128, false), 0xFF112233u);
  EXPECT_EQ(ToGdipArgb(0xFFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(ToGdipArgb(0), 0xFF000000u);
  EXPECT_EQ(ToGdipArgb(RGBc(255, 0, 0), 0, true), 0x00FF0000u);
  EXPECT_EQ(ToGdipArgb(RGBc(0, 0, 255)), 0xFF0000FFu);
}

}  // namespace
}  // namespace vantorel
