// The radii file's lines read back by column and group: the converter's own lines and damaged
// ones.
#include "tracks/radii_file_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bdeck_row.h"
#include "platform/text.h"
#include "track_test_support.h"
#include "tracks/radii_converter.h"

namespace vantorel {
namespace {

using testing_support::AtcfPath;
using testing_support::BdeckRow;
using testing_support::GoldenPath;
using testing_support::Join;
using testing_support::Radii;
using testing_support::ReadFixture;

struct Group {
  const char* threshold;
  const char* quadrants;
  std::vector<std::string> radii;  // QuadrantRadii
};

// What a line reads as: its token count, the fix's columns and its groups.
struct Expected {
  std::size_t tokens;
  const char* key;
  const char* latitude_text;
  double latitude;
  double longitude;
  std::vector<Group> groups;
};

void ExpectReadsAs(std::string_view text, const Expected& e) {
  SCOPED_TRACE(std::string(text));
  const RadiiFileLine line(text);
  EXPECT_EQ(line.token_count(), e.tokens);
  EXPECT_EQ(line.Text(RadiiColumn::kFixKey), e.key);
  EXPECT_EQ(line.Text(RadiiColumn::kLatitude), e.latitude_text);
  EXPECT_EQ(line.Number(RadiiColumn::kLatitude), e.latitude);
  EXPECT_EQ(line.Number(RadiiColumn::kLongitude), e.longitude);
  ASSERT_EQ(line.group_count(), e.groups.size());
  for (std::size_t g = 0; g < e.groups.size(); ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(line.ThresholdText(g), e.groups[g].threshold);
    EXPECT_EQ(line.QuadrantText(g), e.groups[g].quadrants);
    const std::vector<std::string_view> radii = line.QuadrantRadii(g);
    EXPECT_EQ(std::vector<std::string>(radii.begin(), radii.end()), e.groups[g].radii);
  }
  // Past the line's end every group reads empty (a lone last token is no group, but its
  // threshold still reads as written).
  EXPECT_EQ(line.ThresholdText(e.groups.size() + 1), "");
  EXPECT_EQ(line.QuadrantText(e.groups.size()), "");
  EXPECT_TRUE(line.QuadrantRadii(e.groups.size()).empty());
}

// The one line the converter writes for one fix.
std::string ConvertedLine(const std::vector<BdeckRow>& rows) {
  const std::string text = BdeckToRadiiText(Join(rows), RadiiMode::kAll);
  const std::vector<std::string_view> lines = SplitOwnFileLines(text);
  EXPECT_EQ(lines.size(), 1u);
  return lines.size() == 1 ? std::string(lines[0]) : std::string();
}

TEST(RadiiFileLineTest, ReadsTheConvertersOwnLines) {
  BdeckRow south_west = Radii("34", "AAA", {"80"});
  south_west.latitude = "123S";
  south_west.longitude = "1405W";
  const std::vector<std::string> quadrants = {"60", "60", "40", "50"};
  struct Case {
    std::vector<BdeckRow> rows;
    Expected read;
  } cases[] = {
      {{Radii("34", "NEQ"), Radii("50", "NEQ", {"30", "30", "20", "25"}), Radii("64", "NEQ", {"10", "10", "5", "5"})},
       {9,
        "202304210000+0",
        "12.3",
        12.3,
        140.5,
        {{"34", "60,60,40,50", quadrants},
         {"50", "30,30,20,25", {"30", "30", "20", "25"}},
         {"64", "10,10,5,5", {"10", "10", "5", "5"}}}}},
      {{south_west}, {5, "202304210000+0", "-12.3", -12.3, -140.5, {{"34", "80,80,80,80", {"80", "80", "80", "80"}}}}},
      // An unknown code on the first row leaves an empty quadrant token; a later group keeps
      // its place, and an unknown code there repeats the group before.
      {{Radii("34", "XYZ"), Radii("50", "NEQ"), Radii("64", "XYZ")},
       {9,
        "202304210000+0",
        "12.3",
        12.3,
        140.5,
        {{"34", "", {}}, {"50", "60,60,40,50", quadrants}, {"64", "60,60,40,50", quadrants}}}},
  };
  for (const Case& c : cases) ExpectReadsAs(ConvertedLine(c.rows), c.read);
}

TEST(RadiiFileLineTest, ReadsDamagedLines) {
  struct Case {
    const char* line;
    Expected read;
  } cases[] = {
      {"", {0, "", "", 0, 0, {}}},
      {"k", {1, "k", "", 0, 0, {}}},
      {"k 12.3 140.5", {3, "k", "12.3", 12.3, 140.5, {}}},
      // A lone threshold is no group.
      {"k 12.3 140.5 34", {4, "k", "12.3", 12.3, 140.5, {}}},
      {"k 12.3 140.5 34 1,2,3,4 50", {6, "k", "12.3", 12.3, 140.5, {{"34", "1,2,3,4", {"1", "2", "3", "4"}}}}},
      // Three radii stay three; a fifth is dropped; empty radii count, but not an empty last one.
      {"k 1 2 34 1,2,3 50 1,2,3,4,5 64 ,,,",
       {9,
        "k",
        "1",
        1,
        2,
        {{"34", "1,2,3", {"1", "2", "3"}}, {"50", "1,2,3,4,5", {"1", "2", "3", "4"}}, {"64", ",,,", {"", "", ""}}}}},
      // A doubled blank is an empty token: the groups after it move, they are never closed up.
      {"k 1 2  34 1,2,3,4", {6, "k", "1", 1, 2, {{"", "34", {"34"}}}}},
      {"k abc 1e999 x y", {5, "k", "abc", 0, HUGE_VAL, {{"x", "y", {"y"}}}}},
  };
  for (const Case& c : cases) ExpectReadsAs(c.line, c.read);
}

// Every line the converter makes of the real storms and forecasts holds whole groups of a
// threshold of 34 kt or more and four radii.
TEST(RadiiFileLineTest, ReadsTheRealStormsRadii) {
  std::vector<std::string> texts;
  for (const char* stem : testing_support::kBdeckStems) {
    texts.push_back(BdeckToRadiiText(ReadFixture(AtcfPath(std::string(stem) + ".dat")), RadiiMode::kAll));
  }
  for (const char* stem : {"wp092014_forecast", "sh172014_forecast"}) {
    texts.push_back(BdeckToRadiiText(ReadFixture(GoldenPath(std::string(stem) + ".fst")), RadiiMode::kAll));
  }
  std::size_t groups = 0;
  for (const std::string& text : texts) {
    for (std::string_view text_line : SplitOwnFileLines(text)) {
      const RadiiFileLine line(text_line);
      ASSERT_GE(line.group_count(), 1u) << text_line;
      EXPECT_EQ(line.token_count(), 3 + 2 * line.group_count()) << text_line;
      EXPECT_NE(line.Text(RadiiColumn::kFixKey).find('+'), std::string_view::npos) << text_line;
      EXPECT_GT(std::fabs(line.Number(RadiiColumn::kLatitude)), 0.0) << text_line;
      EXPECT_LE(std::fabs(line.Number(RadiiColumn::kLatitude)), 90.0) << text_line;
      EXPECT_LE(std::fabs(line.Number(RadiiColumn::kLongitude)), 180.0) << text_line;
      for (std::size_t g = 0; g < line.group_count(); ++g) {
        EXPECT_GE(ReadNumber(line.ThresholdText(g)), 34.0) << text_line;
        const std::vector<std::string_view> radii = line.QuadrantRadii(g);
        ASSERT_EQ(radii.size(), kRadiiQuadrantCount) << text_line;
        for (std::string_view r : radii) EXPECT_TRUE(AllDigits(r)) << text_line;
        ++groups;
      }
    }
  }
  EXPECT_GT(groups, 100u);
}

}  // namespace
}  // namespace vantorel
