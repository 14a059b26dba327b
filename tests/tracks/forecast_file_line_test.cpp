// The forecast file's lines read back by column: the converter's own lines and damaged ones,
// and the automatic update's base time of a whole file.
#include "tracks/forecast_file_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bdeck_row.h"
#include "platform/text.h"
#include "track_test_support.h"
#include "tracks/forecast_converter.h"

namespace vantorel {
namespace {

using testing_support::BdeckRow;
using testing_support::GoldenPath;
using testing_support::ReadFixture;

constexpr std::array<ForecastColumn, 8> kColumns = {
    ForecastColumn::kStormId,   ForecastColumn::kBaseTime, ForecastColumn::kPeriod,   ForecastColumn::kLatitude,
    ForecastColumn::kLongitude, ForecastColumn::kWind,     ForecastColumn::kPressure, ForecastColumn::kType};

// What a line reads as: its token count and the text of every column, "" past its end.
struct Expected {
  std::size_t tokens;
  std::array<const char*, 8> texts;  // kStormId .. kType
  double latitude;
  double longitude;
  double wind_kt;
};

void ExpectReadsAs(std::string_view text, const Expected& e) {
  SCOPED_TRACE(std::string(text));
  const ForecastFileLine line(text);
  EXPECT_EQ(line.token_count(), e.tokens);
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    EXPECT_EQ(line.Has(kColumns[i]), i < e.tokens) << "column " << i;
    EXPECT_EQ(std::string(line.Text(kColumns[i])), e.texts[i]) << "column " << i;
  }
  EXPECT_EQ(line.Number(ForecastColumn::kLatitude), e.latitude);
  EXPECT_EQ(line.Number(ForecastColumn::kLongitude), e.longitude);
  EXPECT_EQ(line.Number(ForecastColumn::kWind), e.wind_kt);
}

// The one line the converter writes for a single forecast row.
std::string ConvertedLine(const BdeckRow& row) {
  const std::string text = FstToLogText(row.Text());
  const std::vector<std::string_view> lines = SplitOwnFileLines(text);
  EXPECT_EQ(lines.size(), 1u);
  return lines.size() == 1 ? std::string(lines[0]) : std::string();
}

BdeckRow Row(int fields, std::string tau = "12", std::string type = "TS") {
  BdeckRow row;
  row.fields = fields;
  row.tau = std::move(tau);
  row.type = std::move(type);
  return row;
}

TEST(ForecastFileLineTest, ReadsTheConvertersOwnLines) {
  BdeckRow south_west = Row(11);
  south_west.latitude = "125S";
  south_west.longitude = "1790W";
  struct Case {
    BdeckRow row;
    Expected read;
  } cases[] = {
      {Row(28), {8, {"WP01", "2023042100", "P+12", "12.3", "140.5", "35", "1000", "TS"}, 12.3, 140.5, 35}},
      {Row(11, "0"), {8, {"WP01", "2023042100", "P+0", "12.3", "140.5", "35", "1000", "TS"}, 12.3, 140.5, 35}},
      // A row without a type is written "XX".
      {Row(11, "12", ""), {8, {"WP01", "2023042100", "P+12", "12.3", "140.5", "35", "1000", "XX"}, 12.3, 140.5, 35}},
      {south_west, {8, {"WP01", "2023042100", "P+12", "-12.5", "-179.0", "35", "1000", "TS"}, -12.5, -179.0, 35}},
      // Rows too short for a type, a pressure or a wind end in a blank after the last token.
      {Row(10), {7, {"WP01", "2023042100", "P+12", "12.3", "140.5", "35", "1000", ""}, 12.3, 140.5, 35}},
      {Row(9), {6, {"WP01", "2023042100", "P+12", "12.3", "140.5", "35", "", ""}, 12.3, 140.5, 35}},
      {Row(8), {5, {"WP01", "2023042100", "P+12", "12.3", "140.5", "", "", ""}, 12.3, 140.5, 0}},
  };
  for (const Case& c : cases) ExpectReadsAs(ConvertedLine(c.row), c.read);
}

TEST(ForecastFileLineTest, ReadsDamagedLines) {
  struct Case {
    const char* line;
    Expected read;
  } cases[] = {
      {"", {0, {"", "", "", "", "", "", "", ""}, 0, 0, 0}},
      {"WP01", {1, {"WP01", "", "", "", "", "", "", ""}, 0, 0, 0}},
      // A doubled blank is an empty token: the later columns move, they are never closed up.
      {"WP01  2023042100 P+12 12.5 141.0 40 998 TS",
       {9, {"WP01", "", "2023042100", "P+12", "12.5", "141.0", "40", "998"}, 0, 12.5, 141.0}},
      // Tabs are no separators.
      {"WP01 2023042100 P+12\t12.5 141.0 40 998 TS",
       {7, {"WP01", "2023042100", "P+12\t12.5", "141.0", "40", "998", "TS", ""}, 141.0, 40, 998}},
      {"WP01 2023042100 P+12 abc 1e999 40x 998 TS extra",
       {9, {"WP01", "2023042100", "P+12", "abc", "1e999", "40x", "998", "TS"}, 0, HUGE_VAL, 40}},
  };
  for (const Case& c : cases) ExpectReadsAs(c.line, c.read);
}

// Every line the converter makes of the real forecasts keeps the storm id, a ten-digit base
// time, a "P+" period, a position on the globe and, where the row had one, a type in their
// columns.
TEST(ForecastFileLineTest, ReadsTheRealForecasts) {
  for (const char* stem : {"wp092014_forecast", "sh172014_forecast"}) {
    SCOPED_TRACE(stem);
    const std::string text = FstToLogText(ReadFixture(GoldenPath(std::string(stem) + ".fst")));
    const std::vector<std::string_view> lines = SplitOwnFileLines(text);
    ASSERT_GE(lines.size(), 2u);
    const ForecastFileLine first(lines[0]);
    for (std::string_view text_line : lines) {
      const ForecastFileLine line(text_line);
      // Rows of the last periods often stop before the pressure or the type.
      EXPECT_GE(line.token_count(), 5u) << text_line;
      EXPECT_LE(line.token_count(), 8u) << text_line;
      EXPECT_EQ(line.Text(ForecastColumn::kStormId), first.Text(ForecastColumn::kStormId)) << text_line;
      EXPECT_EQ(line.Text(ForecastColumn::kBaseTime).size(), 10u) << text_line;
      EXPECT_TRUE(AllDigits(line.Text(ForecastColumn::kBaseTime))) << text_line;
      EXPECT_TRUE(line.Text(ForecastColumn::kPeriod).starts_with("P+")) << text_line;
      EXPECT_GT(std::fabs(line.Number(ForecastColumn::kLatitude)), 0.0) << text_line;
      EXPECT_LE(std::fabs(line.Number(ForecastColumn::kLatitude)), 90.0) << text_line;
      EXPECT_LE(std::fabs(line.Number(ForecastColumn::kLongitude)), 180.0) << text_line;
      if (line.Has(ForecastColumn::kType)) {
        EXPECT_EQ(line.Text(ForecastColumn::kType).size(), 2u) << text_line;
      }
    }
  }
}

// The automatic update's rule reads the whole text, not the first line: it agrees with the
// first line's base time for every converted file and differs where a line is cut short.
TEST(ForecastFileLineTest, TheBaseTimeIsTheTextBetweenTheFilesFirstTwoBlanks) {
  for (const char* stem : {"wp092014_forecast", "sh172014_forecast"}) {
    SCOPED_TRACE(stem);
    const std::string text = FstToLogText(ReadFixture(GoldenPath(std::string(stem) + ".fst")));
    const ForecastFileLine first(SplitOwnFileLines(text).at(0));
    EXPECT_EQ(ForecastFileBaseTime(text), first.Text(ForecastColumn::kBaseTime));
    EXPECT_EQ(ForecastFileBaseTime(text).size(), 10u);
  }
  struct Case {
    const char* text;
    const char* base_time;
  } cases[] = {
      {"WP11 2014080400 P+0 20.0 140.0 45 990 TS\r\n", "2014080400"},
      {"", ""},
      {"WP11", ""},
      {"WP11 2014080400", ""},
      {"WP11 2014080400\r\nWP11 2014080400 P+0", "2014080400\r\nWP11"},
      {"WP11  2014080400 P+0", ""},
      {" WP11 2014080400", "WP11"},
      {"WP11\r\n2014080400 P+0 ", "P+0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ForecastFileBaseTime(c.text), c.base_time);
  }
}

}  // namespace
}  // namespace vantorel
