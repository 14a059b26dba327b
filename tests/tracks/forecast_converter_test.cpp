/*
 * Checks FstToLogText, which turns forecast rows into log lines of id, base time, "P+" period,
 * position, wind, pressure and type, against golden files and edge cases.
 */
#include "tracks/forecast_converter.h"

#include <gtest/gtest.h>

#include "track_test_support.h"

namespace vantorel {
namespace {

using testing_support::GoldenPath;
using testing_support::ReadFixture;

// Golden files made by tests/data/tracks/reference_convert.py, an independent implementation.
TEST(FstToLogText, MatchesTheGoldenFiles) {
  for (const char* stem : {"wp092014_forecast", "sh172014_forecast"}) {
    SCOPED_TRACE(stem);
    EXPECT_EQ(FstToLogText(ReadFixture(GoldenPath(std::string(stem) + ".fst"))),
              ReadFixture(GoldenPath(std::string(stem) + ".log")));
  }
}

// A 17-field row at 12.5N 141.0E with 40 kt and 998 hPa, where only period, type and base time
// vary.
std::string Row(const char* tau, const char* type = "TS", const char* date_time = "2023042100") {
  return std::string("WP, 01, ") + date_time + ", 03, JTWC, " + tau + ", 125N, 1410E, 40, 998, " + type +
         ", 34, NEQ, 60, 60, 40, 50\n";
}

TEST(FstToLogText, OneLinePerPeriod) {
  // Two rows in a row with the same period give one line.
  EXPECT_EQ(FstToLogText(Row("0") + Row("0") + Row("12") + Row("12") + Row("24")),
            "WP01 2023042100 P+0 12.5 141.0 40 998 TS\r\n"
            "WP01 2023042100 P+12 12.5 141.0 40 998 TS\r\n"
            "WP01 2023042100 P+24 12.5 141.0 40 998 TS\r\n");
  // A period coming back after another gives a second line.
  EXPECT_EQ(FstToLogText(Row("12") + Row("24") + Row("12")),
            "WP01 2023042100 P+12 12.5 141.0 40 998 TS\r\n"
            "WP01 2023042100 P+24 12.5 141.0 40 998 TS\r\n"
            "WP01 2023042100 P+12 12.5 141.0 40 998 TS\r\n");
}

struct LogCase {
  const char* what;
  const char* text;
  const char* log;
};

TEST(FstToLogText, Edges) {
  // Seven fields give no line. From eight fields on, tokens stop after the last column present and
  // end with a blank. An empty type becomes XX, leading rows with an empty or blank period give
  // nothing, and a CR inside a field is dropped.
  const LogCase cases[] = {
      {"empty", "", ""},
      {"7 fields", "WP,01,2023042100,03,JTWC,0,125N\n", ""},
      {"8 fields", "WP,01,2023042100,03,JTWC,0,125S,1790W\n", "WP01 2023042100 P+0 -12.5 -179.0 \r\n"},
      {"9 fields", "WP,01,2023042100,03,JTWC,0,125S,1790W,45\n", "WP01 2023042100 P+0 -12.5 -179.0 45 \r\n"},
      {"empty type", "WP,01,2023042100,03,JTWC,0,125N,1410E,40,998,  ,34\n",
       "WP01 2023042100 P+0 12.5 141.0 40 998 XX\r\n"},
      {"empty leading periods dropped",
       "WP,01,2023042100,03,JTWC, ,125N,1410E\nWP,01,2023042100,03,JTWC,,1N,1E\n"
       "WP,01,2023042100,03,JTWC,6,1N,1E\n",
       "WP01 2023042100 P+6 0.1 0.1 \r\n"},
      {"CR LF and CR inside", "WP,01,20230\r42100,03,JTWC,0,125N,1410E\r\n", "WP01 2023042100 P+0 12.5 141.0 \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FstToLogText(c.text), c.log);
  }
}

}  // namespace
}  // namespace vantorel
