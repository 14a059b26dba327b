// The arithmetic of the cyclone information charts: times, the movement points, the peak
// values and scale, the intensity chart's widths and lines, grid labels and readouts.
#include "windows/cyclone_info_charts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mapview/canvas.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "state/language.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// "YYYYMMDDHHMM" of a time `hours` after 2014-07-03 00:00.
std::string TimeAfter(double hours, int year = 2014) {
  using namespace std::chrono;
  const sys_days start = sys_days{std::chrono::year{year} / July / 3};
  const auto minutes_total = static_cast<long long>(std::llround(hours * 60));
  const sys_time<minutes> t = start + minutes{minutes_total};
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<minutes> clock{t - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u%02ld%02ld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()));
  return text;
}

struct Fix {
  std::string time;
  double lat = 15.0;
  double lon = 130.0;
  int wind = 50;
  int pressure = 990;
};

// A track file's text as the converter writes it: header, one line per fix, CR LF.
std::string Track(const std::vector<Fix>& fixes, const std::string& name = "NEOGURI") {
  std::string text = "@ TCL 1.1 WP08 " + name + " 201407030000 201407101800 140 918 25.4925\r\n";
  for (const Fix& f : fixes) {
    char line[200];
    std::snprintf(line, sizeof line, "WP08 W %s %g %g %d %d TY %s 0 \r\n", f.time.c_str(), f.lat, f.lon, f.wind,
                  f.pressure, name.c_str());
    text += line;
  }
  return text;
}

std::vector<Fix> SixHourly(int count) {
  std::vector<Fix> fixes;
  for (int i = 0; i < count; ++i) fixes.push_back(Fix{TimeAfter(6.0 * i)});
  return fixes;
}

constexpr double kKmPerDegree = kEarthCircumferenceKm / 360.0;

using CycloneInfoChartsTest = TempProgramFolderTest;

TEST_F(CycloneInfoChartsTest, TimesReadAsDatesIn64Bits) {
  struct Case {
    const char* text;
    bool valid;
  };
  for (const Case& c : {Case{"201407030000", true}, Case{"202002290600", true}, Case{"202102290600", false},
                        Case{"201413010000", false}, Case{"201407000000", false}, Case{"201407032400", false},
                        Case{"201407031260", false}, Case{"20140703000", false}, Case{"2014070300000", false},
                        Case{"2014070300 0", false}, Case{"", false}, Case{"-01407030000", false}}) {
    EXPECT_EQ(ReadTrackTimeMinutes(c.text).has_value(), c.valid) << c.text;
  }
  EXPECT_EQ(*ReadTrackTimeMinutes("197001010001"), 1);
  EXPECT_EQ(*ReadTrackTimeMinutes("201407030600") - *ReadTrackTimeMinutes("201407030000"), 360);
  // Ten thousand years apart: far beyond 32 bits of minutes.
  const std::int64_t span = *ReadTrackTimeMinutes("999912312359") - *ReadTrackTimeMinutes("000101010000");
  EXPECT_EQ(span, (std::int64_t{3652059} * 24 * 60) - 1);
  EXPECT_EQ(DateAxisLabel("201407030000"), "0703");
  EXPECT_EQ(DateAxisLabel("20140"), "0");
  EXPECT_EQ(DateAxisLabel("2014"), "");
}

// 6-hourly fixes are 12 pixels apart: 27 fit into 320 pixels, 28 need the scroll bar.
TEST_F(CycloneInfoChartsTest, IntensityChartWidthAndScrollMaximum) {
  const IntensityChartPlan fits = PlanIntensityChart(Track(SixHourly(27)), 2);
  EXPECT_EQ(fits.final_x, 312);
  EXPECT_EQ(fits.chart_width, 320);
  EXPECT_EQ(fits.axis_width, 312 + 26);  // the date axis grows from 295 on
  EXPECT_EQ(fits.scroll_maximum, 0);

  const IntensityChartPlan scrolls = PlanIntensityChart(Track(SixHourly(28)), 2);
  EXPECT_EQ(scrolls.final_x, 324);
  EXPECT_EQ(scrolls.chart_width, 325);
  EXPECT_EQ(scrolls.axis_width, 350);
  EXPECT_EQ(scrolls.scroll_maximum, 5);
  // The grey end line at the last fix closes the drawing.
  const ChartLine end = scrolls.lines.back();
  EXPECT_EQ(end.x1, 324);
  EXPECT_EQ(end.x2, 324);
  EXPECT_EQ(end.y2, kIntensityChartHeight);
  EXPECT_EQ(end.colour, Rgb(128, 128, 128));
}

TEST_F(CycloneInfoChartsTest, ScaleSwitchesAtHundredKnotsOrNineHundredFifty) {
  struct Case {
    int wind;
    int pressure;
    int k;
  };
  for (const Case& c :
       {Case{95, 960, 2}, Case{100, 960, 1}, Case{95, 950, 1}, Case{100, 950, 1}, Case{99, 951, 2}, Case{40, 0, 2}}) {
    std::vector<Fix> fixes = SixHourly(3);
    fixes[1].wind = c.wind;
    fixes[1].pressure = c.pressure;
    const MovementChartPlan plan = PlanMovementChart(Track(fixes), 4);
    const IntensityScale scale = ChooseIntensityScale(plan.peaks.highest_wind, plan.peaks.lowest_pressure);
    EXPECT_EQ(scale.k, c.k) << c.wind << " kt " << c.pressure << " hPa";
  }
  const IntensityScale weak = ChooseIntensityScale(95, 960);
  EXPECT_EQ(weak.wind_labels, (std::array<std::string, 5>{"100", "75", "50", "25", ""}));
  EXPECT_EQ(weak.pressure_labels, (std::array<std::string, 5>{"1050", "1025", "1000", "975", "950"}));
  const IntensityScale strong = ChooseIntensityScale(100, 950);
  EXPECT_EQ(strong.wind_labels, (std::array<std::string, 5>{"200", "150", "100", "50", ""}));
  EXPECT_EQ(strong.pressure_labels, (std::array<std::string, 5>{"1050", "1000", "950", "900", "850"}));
  // The lines follow the scale: 100 kt and 950 hPa lie at the same height on both.
  EXPECT_EQ(IntensityWindY(100, 1), 99);
  EXPECT_EQ(IntensityWindY(50, 2), 99);
  EXPECT_EQ(IntensityPressureY(950, 1), 99);
  EXPECT_EQ(IntensityPressureY(1000, 2), 98);
  EXPECT_EQ(IntensityWindY(2000000000, 1), -100000);  // a wild wind stays a canvas coordinate
}

TEST_F(CycloneInfoChartsTest, PeakValuesAndTheirLabels) {
  std::vector<Fix> fixes = SixHourly(4);
  fixes[0].pressure = 1000;
  fixes[1] = Fix{fixes[1].time, 15, 130, 140, 0};  // a missing pressure is no lowest pressure
  fixes[2].pressure = 918;
  fixes[3].wind = 140;  // the same wind again does not move the label
  const PeakValues peaks = PlanMovementChart(Track(fixes), 4).peaks;
  EXPECT_EQ(peaks.highest_wind, 140);
  EXPECT_EQ(peaks.lowest_pressure, 918);
  EXPECT_EQ(peaks.wind_label, "VMAX=140kts (TY)");
  EXPECT_EQ(peaks.pressure_label, "MSLP=918mb (TY)");

  const PeakValues none = PlanMovementChart("", 4).peaks;
  EXPECT_EQ(none.highest_wind, 0);
  EXPECT_FALSE(none.lowest_pressure);
  EXPECT_EQ(none.wind_label, "");

  // A language file's format is filled, never used as a format itself.
  Put("Language/English.lang", "[language]\r\ninfo.vmax=Peak %d kt\r\ninfo.mslp=Low %s%s%n\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  const PeakValues english = PlanMovementChart(Track(fixes), 4).peaks;
  EXPECT_EQ(english.wind_label, "Peak 140 kt (TY)");
  EXPECT_EQ(english.pressure_label, "MSLP=918mb (TY)");
}

TEST_F(CycloneInfoChartsTest, OneDegreeEastAtTheEquatorOverSixHours) {
  const std::vector<Fix> fixes = {Fix{TimeAfter(0), 0.0, 100.0}, Fix{TimeAfter(6), 0.0, 101.0}};
  for (const double scale : {1.0, 4.0, 10.0}) {
    const MovementChartPlan plan = PlanMovementChart(Track(fixes), scale);
    EXPECT_NEAR(plan.current_point.x - 132, kKmPerDegree / 6 * scale, 1e-9) << scale;
    EXPECT_NEAR(kKmPerDegree / 6, 18.53, 0.01);
    EXPECT_DOUBLE_EQ(plan.current_point.y, 132);
    // The first point only: no segment yet, but both marks.
    EXPECT_TRUE(plan.segments.empty());
    EXPECT_DOUBLE_EQ(plan.first_point.x, plan.current_point.x);
  }
  // North at 60 degrees: a degree of longitude is half as long, latitude counts in full.
  const ChartPointF p = MovementPoint(1.0, -1.0, 60.0, 6.0, 1.0, 264, 264);
  EXPECT_NEAR(p.x - 132, kKmPerDegree / 12, 1e-6);
  EXPECT_NEAR(p.y - 132, -kKmPerDegree / 6, 1e-9);
  // Across the date line the short way round: 179.5 E to 179.5 W is 1 degree east.
  const MovementChartPlan dateline =
      PlanMovementChart(Track({Fix{TimeAfter(0), 0.0, 179.5}, Fix{TimeAfter(6), 0.0, -179.5}}), 1);
  EXPECT_NEAR(dateline.current_point.x - 132, kKmPerDegree / 6, 1e-6);
}

// A fix 1, 0 or -1 hours from the reference adds no point and does not become the reference;
// the next fix is measured from the earlier one. Fixes out of order by a multiple of 3 hours
// count, with the right velocity.
TEST_F(CycloneInfoChartsTest, HoursBetweenFixes) {
  struct Case {
    double second_hours;
    double second_lon;
    double third_lon_from_first;  // the third fix is 6 h after the first
    double expected_dlon_per_6h;  // of the last point
    std::size_t segments;
  };
  for (const Case& c : {Case{1, 150, 1, 1, 0}, Case{0, 150, 1, 1, 0}, Case{-1, 150, 1, 1, 0},
                        // 6 hours before the first and 1 degree west: moving east at 1 degree in 6 h.
                        Case{-6, 99, 1, 2, 1}}) {
    const std::vector<Fix> fixes = {Fix{TimeAfter(10), 0.0, 100.0},
                                    Fix{TimeAfter(10 + c.second_hours), 0.0, c.second_lon},
                                    Fix{TimeAfter(16), 0.0, 100.0 + c.third_lon_from_first}};
    const MovementChartPlan plan = PlanMovementChart(Track(fixes), 1);
    for (const MovementSegment& s : plan.segments) {
      EXPECT_TRUE(std::isfinite(s.to.x) && std::isfinite(s.to.y));
    }
    EXPECT_EQ(plan.segments.size(), c.segments) << c.second_hours;
    if (c.second_hours == -6) {
      // The out-of-order fix: 1 degree west 6 h earlier is 1 degree east per 6 h.
      EXPECT_NEAR(plan.first_point.x - 132, kKmPerDegree / 6, 1e-6);
      // The third is measured from it: 2 degrees in 12 h.
      EXPECT_NEAR(plan.current_point.x - 132, 2 * kKmPerDegree / 12, 1e-6);
    } else {
      EXPECT_NEAR(plan.current_point.x - 132, c.expected_dlon_per_6h * kKmPerDegree / 6, 1e-6) << c.second_hours;
      EXPECT_DOUBLE_EQ(plan.first_point.x, plan.current_point.x);
    }
  }
}

TEST_F(CycloneInfoChartsTest, SegmentsAndTheirColour) {
  std::vector<Fix> fixes;
  for (int i = 0; i < 4; ++i) fixes.push_back(Fix{TimeAfter(6.0 * i), 10.0 + i, 130.0 - i});
  const MovementChartPlan plan = PlanMovementChart(Track(fixes), 4);
  ASSERT_EQ(plan.segments.size(), 2u);
  EXPECT_EQ(plan.segments[0].argb, kMovementPathArgb);
  EXPECT_DOUBLE_EQ(plan.segments[0].from.x, plan.first_point.x);
  EXPECT_DOUBLE_EQ(plan.segments[1].to.x, plan.current_point.x);
  // North-west: left of and above the centre.
  EXPECT_LT(plan.current_point.x, 132);
  EXPECT_LT(plan.current_point.y, 132);

  // Fixes whose time is no date or whose position is not finite are passed over.
  std::string text = Track(fixes);
  text += "WP08 W 2014XX030000 14 126 50 990 TY X 0 \r\nWP08 W " + TimeAfter(24) + " 1e999 126 50 990 TY X 0 \r\n";
  EXPECT_EQ(PlanMovementChart(text, 4).segments.size(), 2u);
}

TEST_F(CycloneInfoChartsTest, IntensityLinesDatesAndTitle) {
  std::vector<Fix> fixes = SixHourly(6);  // 3 July 00 UTC to 4 July 06 UTC
  fixes[2].pressure = 0;
  std::string text = Track(fixes, "NEOGURI");
  text += "WP08 W bad 15 130 50 990 TY NEOGURI 0 \r\n";  // no date: the axis does not move
  const IntensityChartPlan plan = PlanIntensityChart(text, 2);
  EXPECT_EQ(plan.title, "WP08 - NEOGURI");
  EXPECT_TRUE(plan.open_enabled);
  EXPECT_EQ(plan.final_x, 60);
  ASSERT_EQ(plan.dates.size(), 3u);
  EXPECT_EQ(plan.dates[0].x, 0);
  EXPECT_EQ(plan.dates[0].label, "0703");
  EXPECT_EQ(plan.dates[1].x, 48);
  EXPECT_EQ(plan.dates[1].label, "0704");
  EXPECT_EQ(plan.dates[2].label, "");  // characters 5 to 8 of "bad"
  int red = 0, blue = 0;
  for (const ChartLine& line : plan.lines) {
    red += line.colour == Rgb(255, 0, 0) ? 1 : 0;
    blue += line.colour == Rgb(0, 0, 255) ? 1 : 0;
  }
  EXPECT_EQ(red, 7);   // the first from the wind to itself
  EXPECT_EQ(blue, 4);  // the zero pressure leaves a gap of two fixes
  const ChartLine first_wind = plan.lines[1];
  EXPECT_EQ(first_wind.y1, IntensityWindY(50, 2));
  EXPECT_EQ(first_wind.x1, 0);

  const IntensityChartPlan empty = PlanIntensityChart("", 2);
  EXPECT_EQ(empty.title, "");
  EXPECT_FALSE(empty.open_enabled);
  ASSERT_EQ(empty.lines.size(), 1u);  // the grey end line at x 0
  EXPECT_EQ(empty.lines[0].x1, 0);
  EXPECT_EQ(PlanIntensityChart(" \r\n", 2).title, "");
}

// A later line with an empty name token keeps the name in the title.
TEST_F(CycloneInfoChartsTest, AnEmptyNameTokenKeepsTheTitlesName) {
  std::string text = Track(SixHourly(2), "NEOGURI");
  text += "WP08 W " + TimeAfter(12) + " 15 130 50 990 TY  0 \r\n";
  EXPECT_EQ(PlanIntensityChart(text, 2).title, "WP08 - NEOGURI");
}

// Ten years between two fixes: minutes in 64 bits, and the chart stops at its cap.
TEST_F(CycloneInfoChartsTest, TenYearGapIsCapped) {
  const std::vector<Fix> fixes = {Fix{TimeAfter(0, 2004)}, Fix{TimeAfter(0, 2014)}, Fix{TimeAfter(6, 2014)}};
  const IntensityChartPlan plan = PlanIntensityChart(Track(fixes), 2);
  EXPECT_EQ(plan.final_x, kIntensityChartMaxX);
  EXPECT_EQ(plan.chart_width, kIntensityChartMaxX + 1);
  EXPECT_EQ(plan.axis_width, kIntensityChartMaxX + 26);
  EXPECT_LE(plan.axis_width, kMaxCanvasSide);
  EXPECT_EQ(plan.scroll_maximum, kIntensityChartMaxX + 1 - 320);
  // The movement chart measures the ten years as they are: almost no speed.
  const MovementChartPlan movement = PlanMovementChart(Track(fixes), 10);
  EXPECT_NEAR(movement.first_point.x, 132, 0.01);
  // Back in time by ten years: the chart's x stops at the other end.
  const IntensityChartPlan back = PlanIntensityChart(Track({fixes[1], fixes[0]}), 2);
  EXPECT_EQ(back.final_x, -kIntensityChartMaxX);
  EXPECT_EQ(back.chart_width, 320);
}

TEST_F(CycloneInfoChartsTest, GridLabelsAtScaleFour) {
  const std::vector<GridLabel> labels = MovementGridLabels(4);
  std::vector<std::string> texts;
  for (const GridLabel& l : labels) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"25", "25", "20", "20", "15", "15", "10", "10", "10", "10", "15", "15",
                                             "20", "20", "25", "25"}));
  EXPECT_FLOAT_EQ(labels[0].x, 32 - 7);
  EXPECT_FLOAT_EQ(labels[0].y, 132 - 7);
  EXPECT_FLOAT_EQ(labels[1].x, 132 - 7);
  EXPECT_FLOAT_EQ(labels[1].y, 32 - 7);
  EXPECT_EQ(MovementGridLabels(1).front().text, "100");
  EXPECT_EQ(MovementGridLabels(10).size(), 4u);  // 10 km/h at 100 pixels only
}

TEST_F(CycloneInfoChartsTest, Readouts) {
  EXPECT_EQ(IntensityReadoutText(5, 0, 1), "坐标：199kts 1049mb");
  EXPECT_EQ(IntensityReadoutText(5, 100, 1), "坐标：99kts 949mb");
  EXPECT_EQ(IntensityReadoutText(5, 0, 2), "坐标：99.5kts 1049mb");
  EXPECT_EQ(IntensityReadoutText(5, 99, 2), "坐标：50kts 999.5mb");

  struct Case {
    int x, y, speed, direction;
  };
  for (const Case& c : {Case{132, 132, 0, 0}, Case{132, 32, 25, 0}, Case{232, 132, 25, 90}, Case{132, 232, 25, 180},
                        Case{32, 132, 25, 270}, Case{182, 82, 18, 45}, Case{82, 182, 18, 225}, Case{133, 132, 0, 90}}) {
    const MovementReadout r = MovementReadoutAt(c.x, c.y, 4);
    EXPECT_EQ(r.speed_kph, c.speed) << c.x << "," << c.y;
    EXPECT_EQ(r.direction_degrees, c.direction) << c.x << "," << c.y;
  }
  EXPECT_EQ(MovementReadoutAt(132, 132, 4).text, "移动速度：0kph 移动方向：0°");
}

TEST_F(CycloneInfoChartsTest, StepPositionKeepsWithinTheRange) {
  EXPECT_EQ(StepPosition(4, 1, 1, 10), 5);
  EXPECT_EQ(StepPosition(10, 1, 1, 10), 10);
  EXPECT_EQ(StepPosition(1, -1, 1, 10), 1);
  EXPECT_EQ(StepPosition(3, -2000000000, 0, 5), 0);
  EXPECT_EQ(StepPosition(2147483647, 2147483647, 0, 2147483647), 2147483647);
}

}  // namespace
}  // namespace vantorel
