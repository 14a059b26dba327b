/*
 * Computes the cyclone information window's two charts from a track file's text. PlanMovementChart
 * walks the data lines once. It turns each accepted fix's position change since the previous
 * accepted fix into a velocity point through MovementPoint, and it collects the peak wind and
 * pressure. PlanIntensityChart walks the lines again, advancing x by 2 pixels an hour and emitting
 * date, wind and pressure lines at a scale k. ChooseIntensityScale picks that k from a highest
 * wind and lowest pressure. The readout, grid-label and stepping helpers turn pointer positions
 * and slider moves into text and positions.
 */
#include "windows/cyclone_info_charts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mapview/canvas.h"
#include "platform/civil_date.h"
#include "platform/text.h"
#include "state/language.h"
#include "tracks/track_file_line.h"

namespace vantorel {

namespace {

// The chart's own value of pi, as the movement chart has always used it.
constexpr double kChartPi = 3.1415926535;

// Coordinates handed to a canvas stay within this many pixels of its origin: lines beyond
// it are off every chart anyway, and no integer conversion can overflow.
constexpr std::int64_t kCanvasCoordinateLimit = 100000;

// ChartLine colours in the 0x00BBGGRR form: light grey for each new day, darker grey for the end
// line, red for wind, blue for pressure.
constexpr std::uint32_t kDateLineColour = Rgb(192, 192, 192);
constexpr std::uint32_t kEndLineColour = Rgb(128, 128, 128);
constexpr std::uint32_t kWindColour = Rgb(255, 0, 0);
constexpr std::uint32_t kPressureColour = Rgb(0, 0, 255);

// -6 hours gives -0 and counts; 4.5 hours leaves 1.5 and does not.
bool IsWholeMultipleOfThree(double hours) { return IsZero(std::fmod(hours, 3.0)); }

// A far-off value, such as a wind of 2000000 kt at k 2, would give a y far below the canvas; the
// clamp holds it at -100000.
int ClampToCanvas(std::int64_t value) {
  return static_cast<int>(std::clamp(value, -kCanvasCoordinateLimit, kCanvasCoordinateLimit));
}

// A label with the storm type after it: "VMAX=140kts (HU)".
std::string WithType(std::string label, const TrackFileLine& line) {
  if (line.Has(TrackColumn::kType)) label += " (" + std::string(line.Text(TrackColumn::kType)) + ")";
  return label;
}

}  // namespace

std::optional<std::int64_t> ReadTrackTimeMinutes(std::string_view text) {
  // "202309151800" reads as 2023-09-15 18:00. "20230229…" fails the DaysInMonth test, and an hour
  // of 24 or a minute of 60 fails too.
  if (text.size() != 12 || !AllDigits(text)) return std::nullopt;
  const int year = Digits(text, 0, 4), month = Digits(text, 4, 2), day = Digits(text, 6, 2);
  const int hour = Digits(text, 8, 2), minute = Digits(text, 10, 2);
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59) {
    return std::nullopt;
  }
  return (DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute;
}

std::string DateAxisLabel(std::string_view time) {
  // "202309151800" gives "0915". A 6-character text gives only the 2 characters after the year,
  // because substr stops at the end.
  if (time.size() <= 4) return {};
  return std::string(time.substr(4, 4));
}

ChartPointF MovementPoint(double dlon, double dcolat, double latitude, double hours, double scale, int width,
                          int height) {
  const double km_per_degree = kEarthCircumferenceKm / 360.0;
  ChartPointF p;
  // A degree of longitude shrinks by cos(latitude). One degree east at latitude 60 over 6 hours is
  // 111.2 * 0.5 / 6 ≈ 9.27 km/h, drawn at scale 4 about 37 pixels right of the centre 132.
  p.x = width / 2.0 + dlon * std::cos(std::fabs(latitude) * kChartPi / 180.0) * km_per_degree * scale / hours;
  p.y = height / 2.0 + dcolat * km_per_degree * scale / hours;
  // A wild position in the file gives a wild point: keep it far off the chart, but finite.
  const double limit = static_cast<double>(kCanvasCoordinateLimit);
  p.x = std::clamp(p.x, -limit, limit);
  p.y = std::clamp(p.y, -limit, limit);
  return p;
}

MovementChartPlan PlanMovementChart(std::string_view track_text, double scale, int width, int height) {
  MovementChartPlan plan;
  std::optional<std::int64_t> accepted_time;
  double accepted_lon = 0, accepted_colat = 0;
  ChartPointF previous;
  std::uint32_t segment_argb = 0;
  PeakValues& peaks = plan.peaks;

  for (std::string_view text : SplitTrackLines(track_text)) {
    const TrackFileLine line(text);
    if (!line.IsDataLine()) continue;

    bool accept = false;
    double lon = 0, colat = 0;
    std::optional<std::int64_t> time;
    if (line.Has(TrackColumn::kLongitude)) {
      time = ReadTrackTimeMinutes(line.Text(TrackColumn::kTime));
      const double latitude = line.Number(TrackColumn::kLatitude);
      const double longitude = line.Number(TrackColumn::kLongitude);
      if (time && std::isfinite(latitude) && std::isfinite(longitude)) {
        // The first fix counts as 6 hours after a missing reference, so it is accepted. It plots
        // nothing because accepted_lon is still 0.
        const double hours = accepted_time ? static_cast<double>(*time - *accepted_time) / 60.0 : 6.0;
        // Longitudes at or below 0 shift by 360 (-170 becomes 190). Longitude 0 becomes 360, so it
        // never reads as the unset 0.
        lon = IsGreater(longitude, 0.0) ? longitude : longitude + 360.0;
        colat = 90.0 - latitude;
        // Two fixes at one time have no velocity: no point, and the reference stays.
        accept = !IsZero(hours) && IsWholeMultipleOfThree(hours);
        // A zero in any of the four marks an unset reference or position.
        if (accept && !IsZero(accepted_lon) && !IsZero(accepted_colat) && !IsZero(lon) && !IsZero(colat)) {
          double dlon = lon - accepted_lon;
          // This takes the short way across 180°: from 350 to 10, dlon -340 becomes +20.
          if (IsGreater(dlon, 180.0)) {
            dlon -= 360.0;
          } else if (dlon < -180.0 - kTolerance) {
            dlon += 360.0;
          }
          const ChartPointF point = MovementPoint(dlon, colat - accepted_colat, latitude, hours, scale, width, height);
          plan.current_point = point;
          // A point with x or y exactly 0 is kept as current_point but neither drawn nor used to
          // start the path.
          if (!IsZero(point.x) && !IsZero(point.y)) {
            if (!IsZero(previous.x) && !IsZero(previous.y)) {
              plan.segments.push_back(MovementSegment{previous, point, segment_argb});
            } else {
              plan.first_point = point;
            }
          }
        }
      }
    }
    // The segment above was already pushed, so the segment ending at the first line with a wind
    // keeps colour 0 (alpha 0). Later segments are green.
    if (line.Has(TrackColumn::kWind)) segment_argb = kMovementPathArgb;
    if (accept) {
      accepted_lon = lon;
      accepted_colat = colat;
      // previous takes the latest computed point, even when this fix computed none, as with the
      // first fix, where it stays (0, 0).
      previous = plan.current_point;
      accepted_time = time;
    }

    // Peaks read every data line that has the column, accepted fix or not. On a tie, the first
    // line's label stays.
    if (line.Has(TrackColumn::kWind)) {
      const int wind = TruncToInt(line.Number(TrackColumn::kWind));
      if (wind > peaks.highest_wind) {
        peaks.highest_wind = wind;
        peaks.wind_label = WithType(TranslateFormat("info.vmax", "VMAX=%dkts", {std::int64_t{wind}}), line);
      }
    }
    if (line.Has(TrackColumn::kPressure)) {
      const int pressure = TruncToInt(line.Number(TrackColumn::kPressure));
      // Pressures of 0 or less are ignored, so 0 never becomes the lowest.
      if (pressure > 0 && (!peaks.lowest_pressure || pressure < *peaks.lowest_pressure)) {
        peaks.lowest_pressure = pressure;
        peaks.pressure_label = WithType(TranslateFormat("info.mslp", "MSLP=%dmb", {std::int64_t{pressure}}), line);
      }
    }
  }
  return plan;
}

IntensityScale ChooseIntensityScale(int highest_wind, std::optional<int> lowest_pressure) {
  // A 90 kt storm at 945 hPa is strong through its pressure alone. With no pressure, or one
  // outside 1..950, only the wind test decides.
  const bool strong = highest_wind >= 100 || (lowest_pressure && *lowest_pressure >= 1 && *lowest_pressure <= 950);
  if (strong) return IntensityScale{1, {"200", "150", "100", "50", ""}, {"1050", "1000", "950", "900", "850"}};
  return IntensityScale{2, {"100", "75", "50", "25", ""}, {"1050", "1025", "1000", "975", "950"}};
}

int IntensityWindY(int wind, int k) {
  // At k 2, 50 kt gives 200 - 100 - 1 = 99; at k 1, 150 kt gives 49.
  return ClampToCanvas(kIntensityChartHeight - static_cast<std::int64_t>(wind) * k - 1);
}

int IntensityPressureY(int pressure, int k) {
  const std::int64_t p = pressure;
  // At k 1, 1000 hPa gives 200 + 849 - 1000 = 49; at k 2 it gives 200 + 2 * (-51) = 98, and 950
  // hPa gives 198.
  return ClampToCanvas(k == 1 ? kIntensityChartHeight + 849 - p : kIntensityChartHeight + 2 * (949 - p));
}

IntensityChartPlan PlanIntensityChart(std::string_view track_text, int k) {
  IntensityChartPlan plan;
  int x = 0, previous_x = 0, max_x = 0;
  std::optional<std::int64_t> previous_time;
  std::optional<int> previous_wind;
  int previous_pressure = 0;
  std::string last_date_label, name;
  constexpr int kHeight = kIntensityChartHeight;

  for (std::string_view text : SplitTrackLines(track_text)) {
    const TrackFileLine line(text);
    if (!line.IsDataLine()) continue;
    // Each data line overwrites the title, so the last line's storm id wins.
    plan.title = std::string(line.Text(TrackColumn::kStormId));

    std::optional<std::int64_t> time;
    if (line.Has(TrackColumn::kTime)) {
      time = ReadTrackTimeMinutes(line.Text(TrackColumn::kTime));
      if (time && previous_time) {
        // 2 pixels an hour; minutes are 64-bit, and a gap of years stops at the cap.
        const double moved = x + 2.0 * static_cast<double>(*time - *previous_time) / 60.0;
        x = static_cast<int>(std::clamp<std::int64_t>(TruncToInt64(moved), -kIntensityChartMaxX, kIntensityChartMaxX));
      }
      max_x = std::max(max_x, x);
      // x = 330 widens the chart to 331 and the date axis to 356, so the last label has 25 pixels
      // beyond its line.
      if (x >= kIntensityChartWidth) plan.chart_width = std::max(plan.chart_width, x + 1);
      if (x >= kIntensityChartWidth - 25) plan.axis_width = std::max(plan.axis_width, x + 26);
      std::string label = DateAxisLabel(line.Text(TrackColumn::kTime));
      // A label and a grey line are added at each change of month and day, even when the time did
      // not read as a date.
      if (label != last_date_label) {
        plan.dates.push_back(DateMark{x, label});
        last_date_label = std::move(label);
        plan.lines.push_back(ChartLine{x, 0, x, kHeight, kDateLineColour});
      }
    }
    if (line.Has(TrackColumn::kWind)) {
      const int wind = TruncToInt(line.Number(TrackColumn::kWind));
      // The first wind draws a zero-length line at its own height. Later lines start from the last
      // wind at the previous line's x, whether or not that line had a wind.
      const int from = previous_wind.value_or(wind);
      plan.lines.push_back(ChartLine{previous_x, IntensityWindY(from, k), x, IntensityWindY(wind, k), kWindColour});
      previous_wind = wind;
    }
    if (line.Has(TrackColumn::kPressure)) {
      const int pressure = TruncToInt(line.Number(TrackColumn::kPressure));
      // A 0 at either end breaks the blue line; the next nonzero pressure starts it again.
      if (previous_pressure != 0 && pressure != 0) {
        plan.lines.push_back(ChartLine{previous_x, IntensityPressureY(previous_pressure, k), x,
                                       IntensityPressureY(pressure, k), kPressureColour});
      }
      previous_pressure = pressure;
    }
    // An empty name token keeps the name read before.
    if (!line.Text(TrackColumn::kName).empty()) name = std::string(line.Text(TrackColumn::kName));
    previous_x = x;
    previous_time = time;
  }

  // Open is enabled by the storm id alone; the name only extends the title.
  plan.open_enabled = !plan.title.empty();
  if (!name.empty()) plan.title += " - " + name;
  plan.final_x = x;
  plan.lines.push_back(ChartLine{x, 0, x, kHeight, kEndLineColour});
  // max_x 500 gives a chart 501 wide and a scroll maximum of 181.
  if (max_x > kIntensityChartWidth) plan.scroll_maximum = plan.chart_width - kIntensityChartWidth;
  return plan;
}

std::vector<GridLabel> MovementGridLabels(double scale, int width, int height) {
  std::vector<GridLabel> labels;
  for (int i = 1; i <= 11; ++i) {
    // Offsets (6 - i) * 20 run from 100 to -100 pixels, and the speed is the absolute offset
    // divided by scale, truncated. At scale 4, 20 pixels read 5 and are skipped, while 40 read 10.
    // Each speed is labelled on both axes, 7 pixels up and left of its pixel c.
    const int v = TruncToInt(std::abs(6 - i) * 20 / scale);
    if (v < 10) continue;
    const float c = static_cast<float>(TruncToInt(width / 2.0 - (6 - i) * 20));
    const std::string text = std::to_string(v);
    labels.push_back(GridLabel{c - 7, static_cast<float>(height / 2.0 - 7), text});
    labels.push_back(GridLabel{static_cast<float>(width / 2.0 - 7), c - 7, text});
  }
  return labels;
}

std::string IntensityReadoutText(int x, int y, int k) {
  (void)x;  // the readout depends on the height only
  float wind, pressure;
  // At k 1, y 49 reads 150 kts and 1000 mb. At k 2, y 99 reads 100 - 50 = 50 kts and 1049 - 49.5 =
  // 999.5 mb.
  if (k == 1) {
    wind = static_cast<float>(199 - y);
    pressure = static_cast<float>(1049 - y);
  } else {
    wind = static_cast<float>(100 - (y + 1) / 2.0);
    pressure = static_cast<float>(1049 - y / 2.0);
  }
  return TranslateFormat("info.coordinate", "坐标：%gkts %gmb",
                         {static_cast<double>(wind), static_cast<double>(pressure)});
}

MovementReadout MovementReadoutAt(int x, int y, double scale, int width, int height) {
  // dx is east and dy north of the centre. With dx = dy = 10 at scale 4, the speed is √200 / 4 ≈
  // 3.54, rounded to 4, and the direction is -45 + 90 = 45. With dx -10 and dy 10, it is 45 + 270
  // = 315.
  const double dx = x - width / 2.0, dy = height / 2.0 - y;
  MovementReadout readout;
  readout.speed_kph = TruncToInt(RoundHalfAway(std::sqrt(dx * dx + dy * dy) / scale, 0));
  double direction = 0;  // the centre has no direction: it reads north
  if (dx == 0) {
    direction = dy < 0 ? 180 : 0;
  } else {
    direction = -std::atan(dy / dx) * 180.0 / std::numbers::pi + (dx >= -kTolerance ? 90.0 : 270.0);
  }
  readout.direction_degrees = TruncToInt(RoundHalfAway(direction, 0));
  readout.text = TranslateFormat("info.moving", "移动速度：%dkph 移动方向：%d°",
                                 {std::int64_t{readout.speed_kph}, std::int64_t{readout.direction_degrees}});
  return readout;
}

int StepPosition(int position, int delta, int minimum, int maximum) {
  // The sum is taken in 64 bits so that int extremes cannot overflow, and a maximum below the
  // minimum collapses the range to the minimum.
  const std::int64_t moved = static_cast<std::int64_t>(position) + delta;
  return static_cast<int>(std::clamp<std::int64_t>(moved, minimum, std::max(minimum, maximum)));
}

}  // namespace vantorel
