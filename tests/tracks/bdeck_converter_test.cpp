/*
 * Checks how ATCF b-deck text becomes the TCL track file and how it is summarised for the file's
 * header. Real storms are compared with golden files and worked summaries. Rows built with
 * BdeckRow then pin down the details one at a time: the header and data line layout, the tokens
 * each field count gives, how repeated fixes collapse, the counting rule for times, peak, pressure
 * and energy, and the region boundaries that rule depends on.
 */
#include "tracks/bdeck_converter.h"

#include <gtest/gtest.h>

#include "bdeck_row.h"
#include "platform/text.h"
#include "track_test_support.h"
#include "tracks/track_summary.h"

namespace vantorel {
namespace {

using testing_support::AtcfPath;
using testing_support::BdeckRow;
using testing_support::GoldenPath;
using testing_support::Join;
using testing_support::ReadFixture;

// Golden files made by tests/data/tracks/reference_convert.py, an independent implementation.
TEST(BdeckToTclText, MatchesTheGoldenFilesOfRealStorms) {
  // Each stem names a raw .dat file and a .tcl golden file. Whole texts are compared, so CR LF
  // ends and trailing blanks must match byte for byte.
  for (const char* stem : testing_support::kBdeckStems) {
    SCOPED_TRACE(stem);
    const std::string text = ReadFixture(AtcfPath(std::string(stem) + ".dat"));
    EXPECT_EQ(BdeckToTclText(text), ReadFixture(GoldenPath(std::string(stem) + ".tcl")));
  }
}

// Times are the 12-character key of date, hour and two-digit minutes. Peak and lowest come only
// from fixes the counting rule accepts.
struct SummaryCase {
  const char* stem;
  const char* id;
  const char* name;
  const char* first;
  const char* last;
  int peak_kt;
  int lowest_hpa;
  const char* ace;  // as "%.6g" prints it
};

// Worked out once with an independent script from the raw files.
TEST(SummariseBdeck, RealStorms) {
  const SummaryCase cases[] = {
      {"bal092022", "AL09", "IAN", "202209230600", "202209301805", 140, 937, "17.4675"},
      {"bwp012014", "WP01", "LINGLING", "201401180000", "201401191200", 30, 1000, "0"},
      {"bwp022014", "WP02", "KAJIKI", "201401301800", "201401311800", 35, 996, "0.245"},
      {"bwp032014", "WP03", "FAXAI", "201402280000", "201403050600", 80, 963, "5.25"},
      {"bwp042014", "WP04", "FOUR", "201403220000", "201403221200", 25, 1004, "0"},
      {"bwp062014", "WP06", "TAPAH", "201404271200", "201405020000", 70, 970, "4.4"},
      {"bwp082014", "WP08", "NEOGURI", "201407030000", "201407101800", 140, 918, "25.4925"},
      {"bwp092014", "WP09", "RAMMASUN", "201407100600", "201407200000", 140, 918, "22.5575"},
      {"bwp112014", "WP11", "HALONG", "201407280600", "201408100600", 140, 918, "35.63"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    BdeckSummary s;
    // SummariseBdeck returns false when no line supplies a storm id, and this ASSERT then ends the
    // whole test.
    ASSERT_TRUE(SummariseBdeck(ReadFixture(AtcfPath(std::string(c.stem) + ".dat")), s));
    EXPECT_EQ(s.storm_id, c.id);
    EXPECT_EQ(s.storm_name, c.name);
    EXPECT_EQ(s.first_time, c.first);
    EXPECT_EQ(s.last_time, c.last);
    EXPECT_EQ(s.peak_wind_kt, c.peak_kt);
    EXPECT_EQ(s.lowest_pressure_hpa, c.lowest_hpa);
    EXPECT_EQ(FormatSingle(s.ace), c.ace);
  }
}

// With no rows there is no id, so the header keeps its version and no summary fields.
TEST(BdeckToTclText, EmptyTextGivesTheBareHeader) { EXPECT_EQ(BdeckToTclText(""), "@ TCL 1.1\r\n"); }

// Minutes "00" give the 12-digit time key. The header's energy is 35*35/10000 = 0.1225. The data
// line gives 123N and 1405E in tenths and ends with name, gusts and a trailing blank.
TEST(BdeckToTclText, HeaderAndDataLineLayout) {
  BdeckRow r;
  r.minutes = "00";
  EXPECT_EQ(BdeckToTclText(r.Text()),
            "@ TCL 1.1 WP01 NAME 202304210000 202304210000 35 1000 0.1225\r\n"
            "WP01 W 202304210000 12.3 140.5 35 1000 TS NAME 45 \r\n");
}

// r50 has another latitude, so 12.3 in the output shows the line comes from the first row of the
// fix.
TEST(BdeckToTclText, RepeatedRowsOfOneFixGiveOneLineFromTheFirst) {
  BdeckRow r34, r50, r64, next;
  r50.threshold = "50";
  r50.latitude = "999N";
  r64.threshold = "64";
  next.date_time = "2023042106";
  // Only consecutive repeats are dropped: the first time coming back gives a line again.
  const std::string out = BdeckToTclText(Join({r34, r50, r64, next, r34}));
  // Everything after the header's CR LF is data lines.
  EXPECT_EQ(out.substr(out.find("\r\n") + 2),
            "WP01 W 202304210000 12.3 140.5 35 1000 TS NAME 45 \r\n"
            "WP01 W 202304210600 12.3 140.5 35 1000 TS NAME 45 \r\n"
            "WP01 W 202304210000 12.3 140.5 35 1000 TS NAME 45 \r\n");
}

struct LineCase {
  const char* what;
  BdeckRow row;
  const char* data_line;
};

// Missing columns are filled with "0". Latitude appears from 7 fields, longitude through type from
// 11, and the subregion from 23. Name and gusts appear only once the 28th column exists, and
// columns past it add nothing. Minutes are written as given, so "5" gives an 11-digit time.
// Latitude S and longitude W turn negative. Numbers are read from their leading part, and "abc"
// reads as 0.
TEST(BdeckToTclText, DataLineTokensFollowTheFieldCount) {
  const auto row = [](auto change) {
    BdeckRow r;
    change(r);
    return r;
  };
  const LineCase cases[] = {
      {"4 fields", row([](BdeckRow& r) { r.fields = 4; }), "WP01  202304210000 \r\n"},
      {"6 fields", row([](BdeckRow& r) { r.fields = 6; }), "WP01  202304210000 \r\n"},
      {"7 fields", row([](BdeckRow& r) { r.fields = 7; }), "WP01  202304210000 12.3 \r\n"},
      {"11 fields", row([](BdeckRow& r) { r.fields = 11; }), "WP01  202304210000 12.3 140.5 35 1000 TS \r\n"},
      {"23 fields", row([](BdeckRow& r) { r.fields = 23; }), "WP01 W 202304210000 12.3 140.5 35 1000 TS \r\n"},
      {"27 fields", row([](BdeckRow& r) { r.fields = 27; }), "WP01 W 202304210000 12.3 140.5 35 1000 TS \r\n"},
      {"40 fields", row([](BdeckRow& r) { r.fields = 40; }), "WP01 W 202304210000 12.3 140.5 35 1000 TS NAME 45 \r\n"},
      {"minutes 5", row([](BdeckRow& r) { r.minutes = "5"; }), "WP01 W 20230421005 12.3 140.5 35 1000 TS NAME 45 \r\n"},
      {"0N 1800W", row([](BdeckRow& r) { r.latitude = "0N", r.longitude = "1800W"; }),
       "WP01 W 202304210000 0.0 -180.0 35 1000 TS NAME 45 \r\n"},
      {"50N 100S", row([](BdeckRow& r) { r.latitude = "50N", r.longitude = "100S"; }),
       "WP01 W 202304210000 5.0 10.0 35 1000 TS NAME 45 \r\n"},
      {"100S 1795W", row([](BdeckRow& r) { r.latitude = "100S", r.longitude = "1795W"; }),
       "WP01 W 202304210000 -10.0 -179.5 35 1000 TS NAME 45 \r\n"},
      {"numbers", row([](BdeckRow& r) { r.wind = "35.5kt", r.pressure = "abc", r.name = "", r.gusts = ""; }),
       "WP01 W 202304210000 12.3 140.5 35.5 0 TS   \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = BdeckToTclText(c.row.Text());
    EXPECT_EQ(out.substr(out.find("\r\n") + 2), c.data_line);
  }
}

TEST(BdeckToTclText, LfAndCrLfLineEndsConvertTheSame) {
  BdeckRow a, b;
  b.date_time = "2023042106";
  const std::string lf = Join({a, b});
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(BdeckToTclText(crlf), BdeckToTclText(lf));
}

// Lines of fewer than four fields give nothing. Four fields give id "ab", an empty subregion and
// the time "c" joined unpadded with "d".
TEST(BdeckToTclText, TextWithoutAStormIdConvertsLinesOfFourFields) {
  EXPECT_EQ(BdeckToTclText("a,b,c,d\nnot b-deck\n1,2,3\n"), "@ TCL 1.1\r\nab  cd \r\n");
}

// ---- the summary's counting rule ------------------------------------------------

BdeckSummary Summary(const std::vector<BdeckRow>& rows) {
  BdeckSummary s;
  EXPECT_TRUE(SummariseBdeck(Join(rows), s));
  return s;
}

BdeckRow Fix(const char* date_time, const char* wind, const char* type, const char* pressure = "1000") {
  BdeckRow r;
  r.date_time = date_time;
  r.wind = wind;
  r.type = type;
  r.pressure = pressure;
  return r;
}

TEST(SummariseBdeck, FixesThatNeverCountLeaveEmptyTimesAndZeros) {
  const BdeckSummary s = Summary({Fix("2023042100", "20", "TD"), Fix("2023042106", "60", "LO")});
  // A 20 kt TD and a 60 kt LO never count, so id and name fill the header while the times are
  // empty and the numbers 0.
  EXPECT_EQ(TclHeaderLine(s), "@ TCL 1.1 WP01 NAME   0 0 0\r\n");
}

TEST(SummariseBdeck, OnlyCountingFixesGiveTimesEnergyPeakAndPressure) {
  // The extratropical and low stages are stronger and deeper here, and must not show.
  const BdeckSummary s = Summary({Fix("2023042018", "60", "LO", "950"), Fix("2023042100", "40", "TS", "995"),
                                  Fix("2023042106", "50", "TS", "990"), Fix("2023042112", "90", "EX", "940")});
  EXPECT_EQ(s.first_time, "202304210000");
  EXPECT_EQ(s.last_time, "202304210600");
  EXPECT_EQ(s.peak_wind_kt, 50);
  EXPECT_EQ(s.lowest_pressure_hpa, 990);
  // Only the counting fixes' squared winds are summed: (40*40 + 50*50)/10000 = 0.41.
  EXPECT_EQ(FormatSingle(s.ace), "0.41");
}

struct CountCase {
  const char* what;
  const char* latitude;
  const char* longitude;
  const char* wind;
  const char* type;
  bool counts;
  const char* ace;
};

TEST(SummariseBdeck, CountingRuleByRegion) {
  // One 990 hPa fix at 12:00 sets the first time and the lowest pressure only when it counts.
  // Counting is not energy: a 40 kt SS in region 1 and a 30 kt TD count with none, while a 34 kt
  // TS gives 34*34/10000 = 0.1156.
  const CountCase cases[] = {
      {"SS 40 kt region 1 counts, no energy", "250N", "600W", "40", "SS", true, "0"},
      {"SS 40 kt region 0", "250N", "1300E", "40", "SS", false, "0"},
      {"SS 40 kt region 2", "150N", "850E", "40", "SS", false, "0"},
      {"sd in lower case region 0", "250N", "1300E", "40", "sd", false, "0"},
      {"TD 30 kt region 0", "150N", "1300E", "30", "TD", true, "0"},
      {"TD 30 kt region 1", "150N", "600W", "30", "TD", true, "0"},
      {"TD 30 kt region 2", "150N", "850E", "30", "TD", false, "0"},
      {"TS 34 kt region 2", "150N", "850E", "34", "TS", true, "0.1156"},
      {"23 kt", "150N", "1300E", "23", "TD", false, "0"},
      {"lo in lower case", "150N", "1300E", "40", "lo", false, "0"},
      {"100 kt", "150N", "1300E", "100", "TY", true, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BdeckRow r = Fix("2023042112", c.wind, c.type, "990");
    r.latitude = c.latitude;
    r.longitude = c.longitude;
    const BdeckSummary s = Summary({r});
    EXPECT_EQ(s.first_time, c.counts ? "202304211200" : "");
    EXPECT_EQ(s.lowest_pressure_hpa, c.counts ? 990 : 0);
    EXPECT_EQ(FormatSingle(s.ace), c.ace);
  }
}

TEST(SummariseBdeck, EnergyOnlyAtSynopticHours) {
  BdeckRow odd = Fix("2023042103", "34", "TS");
  BdeckRow late = Fix("2023042112", "100", "TY");
  late.minutes = "30";  // 12:30 is not synoptic
  const BdeckSummary s = Summary({odd, Fix("2023042112", "100", "TY"), late});
  EXPECT_EQ(s.first_time, "202304210300");
  EXPECT_EQ(s.last_time, "202304211230");
  // The 03:00 and 12:30 fixes count for first and last time but add no energy. Only 12:00 adds
  // 100*100/10000 = 1.
  EXPECT_EQ(FormatSingle(s.ace), "1");
}

TEST(SummariseBdeck, TimeKeyPadsMinutesAndDropsConsecutiveRepeats) {
  BdeckRow a = Fix("2023042100", "50", "TS");
  // The summary pads "5" to "05" in its key, unlike the data line, which writes minutes as given.
  a.minutes = "5";
  BdeckRow b = a;
  b.threshold = "50";
  const BdeckSummary s = Summary({a, b});
  EXPECT_EQ(s.first_time, "202304210005");
  EXPECT_EQ(FormatSingle(s.ace), "0");  // 00:05 is not synoptic, and counted once only
  // Two identical fixes give 0.25, not 0.5: the repeat adds nothing.
  const BdeckSummary t = Summary({Fix("2023042100", "50", "TS"), Fix("2023042100", "50", "TS")});
  EXPECT_EQ(FormatSingle(t.ace), "0.25");
}

TEST(SummariseBdeck, PressureOfZeroOrMissingIsNeverTheLowest) {
  BdeckRow missing = Fix("2023042112", "50", "TS");
  // Nine fields end before the pressure column.
  missing.fields = 9;
  const BdeckSummary s = Summary({Fix("2023042100", "50", "TS", "0"), Fix("2023042106", "50", "TS", "996"), missing,
                                  Fix("2023042118", "50", "TS", "0")});
  EXPECT_EQ(s.lowest_pressure_hpa, 996);
}

TEST(SummariseBdeck, IdAndNameComeFromTheLastLinesThatHaveThem) {
  BdeckRow a = Fix("2023042100", "50", "TS"), b = Fix("2023042106", "50", "TS"), c = Fix("2023042112", "50", "TS");
  a.name = "INVEST";
  b.name = "MAWAR";
  c.name = "";
  c.number = "02";
  BdeckRow short_line = c;
  // Eight fields end before the name column. This line's number 99 is not used, so WP02 comes from
  // c, and c's empty name leaves MAWAR.
  short_line.fields = 8;
  short_line.number = "99";
  const BdeckSummary s = Summary({a, b, c, short_line});
  EXPECT_EQ(s.storm_id, "WP02");
  EXPECT_EQ(s.storm_name, "MAWAR");
  BdeckSummary none;
  EXPECT_FALSE(SummariseBdeck("WP,01,2023042100,00,BEST,0,123N,1405E\n", none));
}

struct RegionCase {
  const char* latitude;
  const char* longitude;
  int code;
};

TEST(BasinRegionCode, Boundaries) {
  // North, region 0 runs from 100.0E east through 180.0E and region 1 west to 140.0W. South,
  // region 1 reaches only 60.0W and 130.0E falls in 2, as do empty or unreadable positions.
  // Lower-case hemisphere letters are read.
  const RegionCase cases[] = {
      {"150N", "1000E", 0}, {"150N", "999E", 2}, {"150N", "1400W", 1}, {"150N", "1401W", 0},
      {"150N", "600w", 1},  {"150S", "600W", 1}, {"150S", "601W", 2},  {"150S", "1300E", 2},
      {"150s", "100W", 1},  {"", "", 2},         {"150N", "1800E", 0}, {"150N", "N", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BasinRegionCode(c.latitude, c.longitude), c.code) << c.latitude << " " << c.longitude;
  }
}

}  // namespace
}  // namespace vantorel
