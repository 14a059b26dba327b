// The track file's lines read back by column: the converter's own lines and damaged ones.
#include "tracks/track_file_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bdeck_row.h"
#include "platform/text.h"
#include "track_test_support.h"
#include "tracks/bdeck_converter.h"

namespace vantorel {
namespace {

using testing_support::AtcfPath;
using testing_support::BdeckRow;
using testing_support::ReadFixture;

constexpr std::array<TrackColumn, 10> kColumns = {
    TrackColumn::kStormId, TrackColumn::kSubregion, TrackColumn::kTime, TrackColumn::kLatitude, TrackColumn::kLongitude,
    TrackColumn::kWind,    TrackColumn::kPressure,  TrackColumn::kType, TrackColumn::kName,     TrackColumn::kGusts};

// What a line reads as: its token count and the text of every column, "" past its end.
struct Expected {
  std::size_t tokens;
  bool data_line;
  std::array<const char*, 10> texts;  // kStormId .. kGusts
  double latitude;
  double longitude;
  double wind_kt;
};

void ExpectReadsAs(std::string_view text, const Expected& e) {
  SCOPED_TRACE(std::string(text));
  const TrackFileLine line(text);
  EXPECT_EQ(line.token_count(), e.tokens);
  EXPECT_EQ(line.IsDataLine(), e.data_line);
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    EXPECT_EQ(line.Has(kColumns[i]), i < e.tokens) << "column " << i;
    EXPECT_EQ(std::string(line.Text(kColumns[i])), e.texts[i]) << "column " << i;
  }
  EXPECT_EQ(line.Number(TrackColumn::kLatitude), e.latitude);
  EXPECT_EQ(line.Number(TrackColumn::kLongitude), e.longitude);
  EXPECT_EQ(line.Number(TrackColumn::kWind), e.wind_kt);
}

// The one data line the converter writes for a single b-deck row.
std::string ConvertedLine(const BdeckRow& row) {
  const std::string text = BdeckToTclText(row.Text());
  const std::vector<std::string_view> lines = SplitTrackLines(text);
  EXPECT_EQ(lines.size(), 2u);
  return lines.size() == 2 ? std::string(lines[1]) : std::string();
}

BdeckRow Row(int fields, std::string subregion = "W", std::string name = "NAME") {
  BdeckRow row;
  row.fields = fields;
  row.subregion = std::move(subregion);
  row.name = std::move(name);
  return row;
}

TEST(TrackFileLineTest, ReadsTheConvertersOwnLines) {
  BdeckRow south_west = Row(28);
  south_west.latitude = "123S";
  south_west.longitude = "1405W";
  struct Case {
    BdeckRow row;
    Expected read;
  } cases[] = {
      {Row(28),
       {10, true, {"WP01", "W", "202304210000", "12.3", "140.5", "35", "1000", "TS", "NAME", "45"}, 12.3, 140.5, 35}},
      // No subregion: its empty token keeps every later column in place.
      {Row(28, ""),
       {10, true, {"WP01", "", "202304210000", "12.3", "140.5", "35", "1000", "TS", "NAME", "45"}, 12.3, 140.5, 35}},
      {Row(28, "W", ""),
       {10, true, {"WP01", "W", "202304210000", "12.3", "140.5", "35", "1000", "TS", "", "45"}, 12.3, 140.5, 35}},
      {south_west,
       {10,
        true,
        {"WP01", "W", "202304210000", "-12.3", "-140.5", "35", "1000", "TS", "NAME", "45"},
        -12.3,
        -140.5,
        35}},
      // Rows too short for a subregion, a name, a type, a pressure or a wind.
      {Row(22), {8, true, {"WP01", "", "202304210000", "12.3", "140.5", "35", "1000", "TS", "", ""}, 12.3, 140.5, 35}},
      {Row(10), {7, true, {"WP01", "", "202304210000", "12.3", "140.5", "35", "1000", "", "", ""}, 12.3, 140.5, 35}},
      {Row(9), {6, true, {"WP01", "", "202304210000", "12.3", "140.5", "35", "", "", "", ""}, 12.3, 140.5, 35}},
      {Row(8), {5, true, {"WP01", "", "202304210000", "12.3", "140.5", "", "", "", "", ""}, 12.3, 140.5, 0}},
      {Row(4), {3, true, {"WP01", "", "202304210000", "", "", "", "", "", "", ""}, 0, 0, 0}},
  };
  for (const Case& c : cases) ExpectReadsAs(ConvertedLine(c.row), c.read);
}

TEST(TrackFileLineTest, ReadsDamagedLines) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* line;
    Expected read;
  } cases[] = {
      {"", {0, false, {"", "", "", "", "", "", "", "", "", ""}, 0, 0, 0}},
      {"@", {1, false, {"@", "", "", "", "", "", "", "", "", ""}, 0, 0, 0}},
      {"@ TCL 1.1 WP01 NAME 202304210000 202304210000 35 1000 0.1225",
       {10,
        false,
        {"@", "TCL", "1.1", "WP01", "NAME", "202304210000", "202304210000", "35", "1000", "0.1225"},
        0,
        0,
        202304210000}},
      // Only "@" alone marks the header.
      {"@x 1 2", {3, true, {"@x", "1", "2", "", "", "", "", "", "", ""}, 0, 0, 0}},
      // Blanks alone give empty tokens; the last piece counts only when it is not empty.
      {"   ", {3, true, {"", "", "", "", "", "", "", "", "", ""}, 0, 0, 0}},
      // A doubled blank is an empty token: the later columns move, they are never closed up.
      {"WP01 W  202304210000 12.3 140.5 35 ",
       {7, true, {"WP01", "W", "", "202304210000", "12.3", "140.5", "35", "", "", ""}, 202304210000, 12.3, 140.5}},
      {"WP01 W 202304210000 12.3 140.5 35",
       {6, true, {"WP01", "W", "202304210000", "12.3", "140.5", "35", "", "", "", ""}, 12.3, 140.5, 35}},
      // Tabs and full-width blanks are no separators.
      {"WP01\tW 202304210000 12.3\u3000140.5 35 ",
       {4, true, {"WP01\tW", "202304210000", "12.3\u3000140.5", "35", "", "", "", "", "", ""}, 35, 0, 0}},
      {"WP01 W 202304210000 abc 1e999 35.9x 1000 TS NAME 45 extra more ",
       {12, true, {"WP01", "W", "202304210000", "abc", "1e999", "35.9x", "1000", "TS", "NAME", "45"}, 0, inf, 35.9}},
  };
  for (const Case& c : cases) ExpectReadsAs(c.line, c.read);
}

// Every data line the converter makes of the real storms keeps the header's storm id, a
// twelve-digit time, a position on the globe, a pressure and a type in their columns.
TEST(TrackFileLineTest, ReadsTheRealStormsTracks) {
  for (const char* stem : testing_support::kBdeckStems) {
    SCOPED_TRACE(stem);
    const std::string text = BdeckToTclText(ReadFixture(AtcfPath(std::string(stem) + ".dat")));
    const std::vector<std::string_view> lines = SplitTrackLines(text);
    ASSERT_GE(lines.size(), 2u);
    const TrackFileLine header(lines[0]);
    ASSERT_FALSE(header.IsDataLine());
    const std::string_view id = SplitTrackTokens(lines[0])[3];
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const TrackFileLine line(lines[i]);
      ASSERT_TRUE(line.IsDataLine()) << lines[i];
      // Rows without a subregion column end at the type.
      EXPECT_TRUE(line.token_count() == 10 || line.token_count() == 8) << lines[i];
      EXPECT_EQ(line.Text(TrackColumn::kStormId), id) << lines[i];
      EXPECT_EQ(line.Text(TrackColumn::kTime).size(), 12u) << lines[i];
      EXPECT_TRUE(AllDigits(line.Text(TrackColumn::kTime))) << lines[i];
      EXPECT_LE(std::fabs(line.Number(TrackColumn::kLatitude)), 90.0) << lines[i];
      EXPECT_GT(line.Number(TrackColumn::kLatitude), 0.0) << lines[i];  // all northern storms
      EXPECT_LE(std::fabs(line.Number(TrackColumn::kLongitude)), 180.0) << lines[i];
      EXPECT_GE(line.Number(TrackColumn::kPressure), 850.0) << lines[i];
      EXPECT_EQ(line.Text(TrackColumn::kType).size(), 2u) << lines[i];
    }
  }
}

}  // namespace
}  // namespace vantorel
