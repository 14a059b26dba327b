#pragma once
// The arithmetic of the cyclone information window's two charts, read from a track file's
// text: the movement chart (a hodograph, one point per fix for the storm's velocity, in
// pixels per km/h from the chart's centre), the peak values, the intensity chart (wind and
// pressure against time, 2 pixels an hour) with its date axis, the grid labels of the
// movement chart and the hover readouts. Everything here is a pure function of its inputs;
// windows/draw/cyclone_info_drawing.h puts the results on the canvases.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// Chart sizes, pixels.
inline constexpr int kIntensityChartWidth = 320;
inline constexpr int kIntensityChartHeight = 200;
inline constexpr int kDateAxisHeight = 20;
inline constexpr int kMovementChartSide = 264;

// A gap of years between two fixes would make the intensity chart millions of pixels wide:
// its x stays within +-30000 pixels (625 days at 2 pixels an hour), so the chart is at most
// 30001 and the date axis 30026 pixels wide.
inline constexpr int kIntensityChartMaxX = 30000;

// The scale slider of the movement chart: pixels per km/h, a whole number.
inline constexpr int kMovementScaleMin = 1;
inline constexpr int kMovementScaleMax = 10;
inline constexpr int kMovementScaleDefault = 4;

// How long a hover mark and its readout stay, milliseconds.
inline constexpr int kHoverMilliseconds = 2500;

// The earth's circumference used for the movement chart, km (a degree is a 360th of it).
inline constexpr double kEarthCircumferenceKm = 40032.642882722655;

// Minutes since 1970-01-01 00:00 of a time "YYYYMMDDHHMM" (exactly 12 digits, a real date,
// hour 0-23, minute 0-59), in 64 bits; nullopt when it does not read as a date and time.
std::optional<std::int64_t> ReadTrackTimeMinutes(std::string_view text);

// Characters 5 to 8 of a time text (month and day), as far as the text reaches.
std::string DateAxisLabel(std::string_view time);

struct ChartPointF {
  double x = 0;
  double y = 0;
};

// The movement chart point of a fix `hours` after the reference fix, `dlon` degrees east
// and `dcolat` degrees south of it, at `latitude`: the centre plus the velocity in km/h
// times `scale` pixels (x east, y south). `hours` must not be 0.
ChartPointF MovementPoint(double dlon, double dcolat, double latitude, double hours, double scale, int width,
                          int height);

struct MovementSegment {
  ChartPointF from;
  ChartPointF to;
  std::uint32_t argb = 0;  // pen colour, 0xAARRGGBB
};

// The highest wind and lowest pressure of the track, with the label texts they give
// ("info.vmax", "info.mslp"; empty while there is none).
struct PeakValues {
  int highest_wind = 0;                // kt; 0 while no wind above 0 was read
  std::optional<int> lowest_pressure;  // hPa, above 0
  std::string wind_label;
  std::string pressure_label;
};

struct MovementChartPlan {
  std::vector<MovementSegment> segments;  // in drawing order, pen width 2
  ChartPointF first_point;                // (0, 0) when no point was plotted
  ChartPointF current_point;              // the last point computed; (0, 0) when none
  PeakValues peaks;
};

// The segment colour once a line has a wind: green RGB(0, 128, 0) at alpha 191.
inline constexpr std::uint32_t kMovementPathArgb = 0xBF008000u;

// The first pass over the track's lines. A fix only counts when its time reads as a date
// and its position is finite. A fix at the same time as the reference fix (0 hours apart)
// has no velocity: it adds no point and does not replace the reference, so the next fix is
// measured from the earlier one. Fixes out of order (negative hours) are measured as they
// are: both differences change sign, the velocity is right.
MovementChartPlan PlanMovementChart(std::string_view track_text, double scale, int width = kMovementChartSide,
                                    int height = kMovementChartSide);

// The intensity chart's vertical scale: k pixels per kt and per hPa, and the axis labels
// (rows from the top; the pressure column's top label is always "1050").
struct IntensityScale {
  int k = 2;
  std::array<std::string, 5> wind_labels;
  std::array<std::string, 5> pressure_labels;
};

// Strong (k 1) when the highest wind is 100 kt or more or the lowest pressure lies in 1 to
// 950 hPa; otherwise k 2.
IntensityScale ChooseIntensityScale(int highest_wind, std::optional<int> lowest_pressure);

// A line on a plain canvas; colour 0x00BBGGRR.
struct ChartLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint32_t colour = 0;
};

// A text written on the date axis at (x, 0).
struct DateMark {
  int x = 0;
  std::string label;
};

struct IntensityChartPlan {
  std::vector<ChartLine> lines;  // on the chart, in drawing order, the grey end line last
  std::vector<DateMark> dates;   // on the date axis
  int final_x = 0;
  int chart_width = kIntensityChartWidth;  // the chart canvas's width afterwards
  int axis_width = kIntensityChartWidth;   // the date axis canvas's width afterwards
  std::string title;                       // the title label: storm number, " - " and name
  bool open_enabled = false;               // a storm number was found
  int scroll_maximum = 0;                  // 0: the chart fits, the scroll bar stays off
};

// The second pass: 2 pixels an hour between fixes whose times read as dates, a grey line
// and a date label at each new day, red wind and blue pressure lines at scale k.
IntensityChartPlan PlanIntensityChart(std::string_view track_text, int k);

// The y of a wind (kt) and of a pressure (hPa) on the intensity chart at scale k.
int IntensityWindY(int wind, int k);
int IntensityPressureY(int pressure, int k);

// A speed label of the movement chart's axes.
struct GridLabel {
  float x = 0;
  float y = 0;
  std::string text;
};

// The speeds of the distances 20 to 100 pixels from the centre along both axes, those of
// 10 km/h or more, at `scale` pixels per km/h.
std::vector<GridLabel> MovementGridLabels(double scale, int width = kMovementChartSide,
                                          int height = kMovementChartSide);

// The intensity chart's readout under the pointer at (x, y), scale k: wind and pressure as
// single-precision numbers ("info.coordinate").
std::string IntensityReadoutText(int x, int y, int k);

// The movement chart's readout under the pointer: speed in km/h and direction in degrees
// (0 north, 90 east, clockwise), both rounded; the centre itself reads 0 km/h towards 0.
struct MovementReadout {
  int speed_kph = 0;
  int direction_degrees = 0;
  std::string text;  // "info.moving"
};
MovementReadout MovementReadoutAt(int x, int y, double scale, int width = kMovementChartSide,
                                  int height = kMovementChartSide);

// A slider or scroll position moved by `delta`, kept within minimum and maximum.
int StepPosition(int position, int delta, int minimum, int maximum);

}  // namespace vantorel
