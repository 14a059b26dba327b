// The automatic update's routines without a window: dates, storm labels and their colours,
// "Present.ini", the six-hour forecast rule, the look and the timer's arithmetic.
#include "windows/auto_update_routines.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "online/remote_download.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/options.h"
#include "tests/support/temp_program_folder.h"
#include "windows/remarks_file.h"

namespace vantorel {
namespace {

// Weekday indices run from 1 for Sunday to 7 for Saturday, and month indices run from 1 to 12; any
// other index gives an empty string, including 0, -1, INT_MIN and INT_MAX.
TEST(AutoUpdateDates, AbbreviationsAndTheGmtDate) {
  const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(WeekdayAbbreviation(i), weekdays[i - 1]);
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(MonthAbbreviation(i), months[i - 1]);
  for (int bad : {0, 8, -1, INT_MIN}) EXPECT_EQ(WeekdayAbbreviation(bad), "") << bad;
  for (int bad : {0, 13, INT_MAX}) EXPECT_EQ(MonthAbbreviation(bad), "") << bad;

  // The hours and minutes are an offset that is subtracted from the civil time to reach GMT. For
  // example, 12:05:06 less 2 hours 30 gives 09:35:06, and 22:00 less -330 minutes moves forward to
  // 03:30 on the next day.
  struct Case {
    CivilDateTime when;
    int hours, minutes;
    const char* text;
  };
  // An impossible date such as 29 February 2023, an hour of 24, or a shift that lands before year
  // 1 all give an empty string instead of a date.
  const Case cases[] = {
      {{2023, 9, 17, 12, 5, 6}, 0, 480, "Sun, 17 Sep 2023 04:05:06 GMT"},   // local zone 8
      {{2024, 1, 1, 3, 0, 0}, 0, 480, "Sun, 31 Dec 2023 19:00:00 GMT"},     // back over the year
      {{2024, 3, 1, 2, 0, 0}, 0, 480, "Thu, 29 Feb 2024 18:00:00 GMT"},     // into a leap day
      {{2023, 2, 28, 22, 0, 0}, 0, -330, "Wed, 01 Mar 2023 03:30:00 GMT"},  // a zone west of UTC
      {{2023, 9, 17, 12, 5, 6}, 2, 30, "Sun, 17 Sep 2023 09:35:06 GMT"},
      {{1970, 1, 1, 0, 0, 0}, 0, 0, "Thu, 01 Jan 1970 00:00:00 GMT"},
      {{999, 3, 5, 1, 2, 3}, 0, 0, "Tue, 05 Mar 0999 01:02:03 GMT"},     // a year padded to four digits
      {{1, 1, 1, 0, 0, 0}, 0, 60, ""},  // before the calendar
      {{2023, 2, 29, 0, 0, 0}, 0, 0, ""},
      {{2023, 9, 17, 24, 0, 0}, 0, 0, ""},
  };
  // The year and month are streamed so that a failure shows which case broke.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGmtDate(c.when, c.hours, c.minutes), c.text) << c.when.year << "-" << c.when.month;
  }
}

// A line's tokens are read as id, one skipped token, time, latitude, longitude, wind, pressure,
// type and name. A negative latitude prints as S and a negative longitude as W, both as absolute
// values. The fix time is the time token minus its last two characters, so 202309150600 gives
// 2023091506 and 1.1 gives 1.
TEST(AutoUpdateLabels, LabelsTheirWindsAndFixTimes) {
  struct Case {
    const char* line;
    const char* text;
    bool has_wind;
    int wind;
    const char* fix_time;
  };
  // A wind of 120.9 is truncated to 120. has_wind is set only when a wind token exists. An absent
  // name prints as XXXX.
  const Case cases[] = {
      {"WP01 W 202309150600 12.3 140.5 35 1000 TS NAME 45 ", "WP01 NAME 12.3N 140.5E 35kts 1000mb TS", true, 35,
       "2023091506"},
      {"WP01  202309150600 -12.3 -75.0 35 1000 TS ", "WP01 XXXX 12.3S 75.0W 35kts 1000mb TS", true, 35, "2023091506"},
      // The track of a failed download holds only its header.
      {"@ TCL 1.1", "@ XXXX ", false, 0, "1"},
      {"WP01  202309150600 ", "WP01 XXXX ", false, 0, "2023091506"},
      {"WP01  202309150600 -0.0 ", "WP01 XXXX 0.0S ", false, 0, "2023091506"},
      {"WP01  202309150600 5.0 180.0 ", "WP01 XXXX 5.0N 180.0E ", false, 0, "2023091506"},
      {"WP01  202309150600 5.0 180.0 120.9 ", "WP01 XXXX 5.0N 180.0E 120.9kts ", true, 120, "2023091506"},
      {"WP01  20230915065 5.0 180.0 20 1005 ", "WP01 XXXX 5.0N 180.0E 20kts 1005mb ", true, 20, "202309150"},
      {"AL09 L 2022100106 35.3 -79.7 30 999 EX IAN 40 ", "AL09 IAN 35.3N 79.7W 30kts 999mb EX", true, 30, "20221001"},
      {"WP01", "WP01 XXXX ", false, 0, ""},
      {"", "XXXX ", false, 0, ""},
  };
  // Each field is checked on its own, and the input line is streamed with it so a failure names
  // its case.
  for (const Case& c : cases) {
    const StormLabel label = BuildStormLabel(c.line);
    EXPECT_EQ(label.text, c.text) << c.line;
    EXPECT_EQ(label.has_wind, c.has_wind) << c.line;
    EXPECT_EQ(label.wind, c.wind) << c.line;
    EXPECT_EQ(label.fix_time, c.fix_time) << c.line;
  }
  // A wind no storm has, or none at all, still gives a colour of 0..255.
  EXPECT_EQ(LabelColour(35), "255,220,0");
  EXPECT_EQ(LabelColour(0), "255,255,0");
  EXPECT_EQ(LabelColour(255), "255,0,0");
  EXPECT_EQ(LabelColour(300), "255,0,0");
  EXPECT_EQ(LabelColour(-20), "255,255,0");
  EXPECT_EQ(LabelColour(INT_MIN), "255,255,0");
  EXPECT_EQ(LabelColour(INT_MAX), "255,0,0");
  // A wind token too large for an int saturates to INT_MAX instead of wrapping.
  EXPECT_EQ(BuildStormLabel("WP01 W 202309150600 1 1 99999999999999 1000 TS ").wind, INT_MAX);
}

// "XXXX" stands only for a name the line does not reach; an empty name token stays empty.
TEST(AutoUpdateLabels, AnEmptyNameTokenGivesAnEmptyName) {
  // Two blanks around the name field give an empty token, so the text has a double space after
  // WP01 where XXXX would otherwise go.
  EXPECT_EQ(BuildStormLabel("WP01 W 202309150600 12.3 140.5 35 1000 TS  45 ").text,
            "WP01  12.3N 140.5E 35kts 1000mb TS");
}

// The result counts hours since 1970010100. For 1970010223 that is one whole day plus 23 hours,
// giving 47. A text of the wrong length, a hour of 24, 30 February, letters or a leading blank
// give no value.
TEST(AutoUpdateForecasts, SixWholeHoursEitherSideOfTheLastFix) {
  EXPECT_EQ(TenDigitHours("1970010100"), 0);
  EXPECT_EQ(TenDigitHours("1970010223"), 47);
  for (const char* bad : {"", "202309150", "20230915066", "2023091524", "2023023000", "20230915aa", " 2023091506"}) {
    EXPECT_FALSE(TenDigitHours(bad).has_value()) << bad;
  }
  // A forecast is drawn only when it lies at most six hours from the fix in either direction.
  // 2023093020 to 2023100100 is 4 hours across the month's end, and 48 hours is refused. Either
  // text empty means no drawing.
  struct Case {
    const char* forecast;
    const char* fix;
    bool drawn;
  } cases[] = {
      {"2023091512", "2023091506", true},                                       // 6 hours after the last fix
      {"2023091513", "2023091506", false},                                      // 7 hours
      {"2023091500", "2023091506", true},                                       // 6 hours before
      {"2023091423", "2023091506", false}, {"2023100100", "2023093020", true},  // over the month's end
      {"2023091506", "", false},                                                // a storm without a fix time
      {"", "2023091506", false},           {"2014011800", "2014012000", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ForecastNearFix(c.forecast, c.fix), c.drawn) << c.forecast << " " << c.fix;
}

TEST(AutoUpdateTimer, IntervalsTheTimerCanCountAndCountedRuns) {
  struct Case {
    const char* text;
    std::optional<int> milliseconds;
  } cases[] = {
      {"5", 300000},
      {"0", 0},
      {"", 0},
      {"abc", 0},  // reads as 0: the window stays started without a timer
      {"1.5", 90000},
      {"0.00001", 0},
      {"35791", 2147460000},
      {"35791.4", std::nullopt},
      {"35792", std::nullopt},
      {"1e300", std::nullopt},
      {"-1", std::nullopt},
      {"-0.5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(IntervalMilliseconds(c.text), c.milliseconds) << c.text;
  // The run number is compared with the count after the count is truncated to an integer. 2.9 acts
  // as 2, so run 1 continues and run 2 stops. A true third argument continues even with a count of
  // 0.
  EXPECT_TRUE(MoreRunsToGo(1, "3", false));
  EXPECT_FALSE(MoreRunsToGo(3, "3", false));
  EXPECT_FALSE(MoreRunsToGo(1, "1", false));  // the defaults: one cycle
  EXPECT_FALSE(MoreRunsToGo(1, "0", false));
  EXPECT_FALSE(MoreRunsToGo(1, "x", false));
  EXPECT_TRUE(MoreRunsToGo(0, "0", true));
  EXPECT_TRUE(MoreRunsToGo(1, "2.9", false));
  EXPECT_FALSE(MoreRunsToGo(2, "2.9", false));
}

class AutoUpdateFilesTest : public TempProgramFolderTest {
 protected:
  std::string Present(const std::string& section, const std::string& key) const {
    return IniRead(RemarksFilePath("Present.ini"), section, key, "<none>");
  }
};

// Clearing a label empties its text and paints it black but leaves its position key as it was.
TEST_F(AutoUpdateFilesTest, PresentLabelsTimeAndTheirColours) {
  Put("Remarks/Present.ini", "[T]\r\nDraw=\"Time,Time1,\"\r\n[Time1]\r\nText=\"old\"\r\nPosition=\"222,109\"\r\n");
  ASSERT_TRUE(ClearPresentLabel(1));
  EXPECT_EQ(Present("Time1", "Text"), "");
  EXPECT_EQ(Present("Time1", "Color"), "0,0,0");
  EXPECT_EQ(Present("Time1", "Position"), "222,109");  // the layout stays

  StormLabel label = BuildStormLabel("WP01 W 202309150600 12.3 140.5 35 1000 TS NAME 45 ");
  ASSERT_TRUE(WritePresentLabel(1, label));
  EXPECT_EQ(Present("Time1", "Text"), "WP01 NAME 12.3N 140.5E 35kts 1000mb TS");
  EXPECT_EQ(Present("Time1", "Color"), "255,220,0");
  // The raw file shows the value written inside quotes.
  EXPECT_NE(ReadWholeFile(Path("Remarks/Present.ini"))->find("Text=\"WP01 NAME"), std::string::npos);

  // A name from a hostile b-deck: no new key, no value the file cannot give back whole.
  label.text = "EVIL\r\nColor=9,9,9\r\n\"" + std::string(20000, 'x');
  // A wind of 900 clamps to the top of the scale, which is red.
  label.wind = 900;
  ASSERT_TRUE(WritePresentLabel(2, label));
  const std::string text = Present("Time2", "Text");
  // Each CR and LF becomes a blank, so no new key line appears. The value is cut to kIniValueCap
  // so that it reads back whole.
  EXPECT_EQ(text.rfind("EVIL  Color=9,9,9  \"xxx", 0), 0u) << text.substr(0, 40);
  EXPECT_LE(text.size(), kIniValueCap);
  EXPECT_EQ(Present("Time2", "Color"), "255,0,0");

  // The time label takes its colour from the same wind scale, so 120 gives a green of 255 − 120 =
  // 135.
  ASSERT_TRUE(WritePresentTime("Sun, 17 Sep 2023 04:05:06 GMT", 120));
  EXPECT_EQ(Present("Time", "Text"), "Sun, 17 Sep 2023 04:05:06 GMT");
  EXPECT_EQ(Present("Time", "Color"), "255,135,0");
}

// A missing or empty file gives no value. Otherwise the result is the last line with CR LF removed
// and any trailing blank kept.
TEST_F(AutoUpdateFilesTest, LastTrackLineAndForecastBaseTime) {
  EXPECT_FALSE(LastTrackLine(Path("T2.tcl")).has_value());
  Put("T2.tcl", "");
  EXPECT_FALSE(LastTrackLine(Path("T2.tcl")).has_value());
  Put("T2.tcl", "@ TCL 1.1\r\n");
  EXPECT_EQ(LastTrackLine(Path("T2.tcl")), "@ TCL 1.1");
  Put("T2.tcl", "@ TCL 1.1 WP01\r\nWP01  2023091500 1.0 1.0 \r\nWP01  2023091506 2.0 2.0 \r\n");
  EXPECT_EQ(LastTrackLine(Path("T2.tcl")), "WP01  2023091506 2.0 2.0 ");

  EXPECT_EQ(ForecastBaseTime(Path("none.log")), "");
  Put("a.log", "WP11 2014080400 P+0 20.0 140.0 45 990 TS\r\nWP11 2014080400 P+12 21.0 139.0 50 985 TS\r\n");
  EXPECT_EQ(ForecastBaseTime(Path("a.log")), "2014080400");
  Put("b.log", "WP11 2014080400");
  // A file holding only a storm and a time gives an empty base time.
  EXPECT_EQ(ForecastBaseTime(Path("b.log")), "");
}

// View mode 0 is never anti-aliased. Mode 1 reads NoSawtooth under [VKSRMode] and mode 2 reads it
// under [WikipediaMode]. Values 1 and 2 count, while 0, -1 and a missing key do not.
TEST_F(AutoUpdateFilesTest, TheAntiAliasedLookFollowsTheViewModeAndItsSwitch) {
  struct Case {
    int view_mode;
    const char* settings;
    bool anti_aliased;
  } cases[] = {
      {0, "[VKSRMode]\r\nNoSawtooth=1\r\n[WikipediaMode]\r\nNoSawtooth=1\r\n", false},
      {1, "[VKSRMode]\r\nNoSawtooth=1\r\n", true},
      {1, "[WikipediaMode]\r\nNoSawtooth=1\r\n", false},
      {2, "[WikipediaMode]\r\nNoSawtooth=2\r\n", true},
      {2, "[WikipediaMode]\r\nNoSawtooth=0\r\n", false},
      {2, "[WikipediaMode]\r\nNoSawtooth=-1\r\n", false},
      {1, "", false},
  };
  for (const Case& c : cases) {
    Put("Settings.ini", c.settings);
    // Settings.ini and the global view mode are both rewritten before each case, so no case
    // inherits the one before it.
    AppOptions().view_mode = static_cast<ViewMode>(c.view_mode);
    EXPECT_EQ(AutoCycleAntiAliased(), c.anti_aliased) << c.view_mode << " " << c.settings;
  }
}

// The loaded list is shared global state, so it is cleared before and after the test.
TEST_F(AutoUpdateFilesTest, EachLoadedStormKeepsItsOwnFixTime) {
  ClearLoadedBdeckIds();
  AppendLoadedBdeckId("wp012023");
  AppendLoadedBdeckId("wp022023");
  // The index is zero-based: 1 names the second storm, and 2 is past the end, which returns false
  // and changes nothing.
  EXPECT_TRUE(SetLoadedBdeckFixTime(1, "2023091506"));
  EXPECT_FALSE(SetLoadedBdeckFixTime(2, "2023091506"));
  const std::vector<LoadedBdeck> loaded = LoadedBdecks();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].id, "wp012023");
  EXPECT_EQ(loaded[0].fix_time, "");
  EXPECT_EQ(loaded[1].fix_time, "2023091506");
  // The ids are kept in the order they were appended.
  EXPECT_EQ(LoadedBdeckIds(), (std::vector<std::string>{"wp012023", "wp022023"}));
  ClearLoadedBdeckIds();
  EXPECT_TRUE(LoadedBdecks().empty());
}

}  // namespace
}  // namespace vantorel
