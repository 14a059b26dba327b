/*
 * Turns the four text boxes of a custom capture into a CapturePlan. PlanCustomCapture reports
 * "nothing" when every box is empty. Otherwise it reads each box as a float and passes the four
 * values to PlanPixels or PlanDegrees, depending on the unit. Both planners check the boxes in
 * order and stop at the first failure with Invalid(index). If all boxes pass, they round the area
 * to whole pixels and add map pieces through AddClippedPiece. The degree planner adds a second
 * piece when the area runs past the map's east end.
 */
#include "windows/custom_capture.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "state/language.h"

namespace vantorel {

namespace {

// The boxes are single-precision numbers, and so is the arithmetic on them.
float BoxValue(const std::string& text) { return static_cast<float>(ReadNumber(TrimView(text))); }

// A failed plan carries only the index of the failing box; nothing stays false and plan keeps its
// default.
CustomCapturePlan Invalid(int box) {
  CustomCapturePlan out;
  out.invalid_box = box;
  return out;
}

CustomCapturePlan PlanPixels(const std::array<float, 4>& v, int map_width, int map_height) {
  const double x = v[0], y = v[1], w = v[2], h = v[3];
  const double width = map_width, height = map_height;
  // x must lie in [0, width): x equal to width gives 0 > -kTolerance and fails, while an x just
  // below 0, within the tolerance, passes.
  if (x < -kTolerance || x - width > -kTolerance) return Invalid(0);
  if (y < -kTolerance || y - height > -kTolerance) return Invalid(1);
  // The width must fit east of x: on a 1000-pixel map, x 990 with width 20 exceeds 1000 - 990 by
  // 10 and fails as box 2.
  if (w <= kTolerance || w - (width - x) > kTolerance) return Invalid(2);
  if (h <= kTolerance || h - (height - y) > kTolerance) return Invalid(3);
  CustomCapturePlan out;
  CapturePlan& plan = out.plan;
  // Nearest whole pixels, halves up (trunc(v + 0.5) for the positive values that occur here).
  plan.left = ClampToPlanRange(RoundHalfUpToInt64(x));
  plan.top = ClampToPlanRange(RoundHalfUpToInt64(y));
  plan.width = ClampToPlanRange(RoundHalfUpToInt64(w));
  plan.height = ClampToPlanRange(RoundHalfUpToInt64(h));
  // One piece, placed at offset (0, 0) of the picture and clipped to the map.
  AddClippedPiece(plan, {plan.left, plan.top, plan.width, plan.height, 0, 0}, map_width, map_height);
  return out;
}

CustomCapturePlan PlanDegrees(const std::array<float, 4>& v, int map_width, int map_height) {
  if (std::fabs(v[0]) - 180 > kTolerance) return Invalid(0);
  if (std::fabs(v[1]) - 90 > kTolerance) return Invalid(1);
  if (std::fabs(v[2]) - 180 > kTolerance) return Invalid(2);
  if (std::fabs(v[3]) - 90 > kTolerance) return Invalid(3);
  const float w = static_cast<float>(map_width), h = static_cast<float>(map_height);
  // Western longitudes move into 0..360: -110 becomes 250, so on a 3600-pixel map x1 = 250 * 3600
  // / 360 = 2500.
  const float left = v[0] < -kTolerance ? v[0] + 360 : v[0];
  // A right edge at 0 degrees is the map's east end, 360 degrees.
  const float right = v[2] <= kTolerance ? v[2] + 360 : v[2];
  const float x1 = left * w / 360;
  float x2 = right * w / 360;
  // y grows southward: with h = 1800, latitude 60 gives (90 - 60) * 10 = 300 and latitude -40
  // gives 1300.
  const float y1 = (90 - v[1]) * h / 180;
  const float y2 = (90 - v[3]) * h / 180;
  if (x1 >= x2) x2 += w;  // the area crosses longitude 0
  // Equal latitudes fail too; any latitude failure here is reported as the bottom box.
  if (y1 >= y2) return Invalid(3);
  CustomCapturePlan out;
  CapturePlan& plan = out.plan;
  plan.left = ClampToPlanRange(RoundHalfUpToInt64(x1));
  plan.top = ClampToPlanRange(RoundHalfUpToInt64(y1));
  // The whole area: the old staging canvas lost its last two columns and rows to its border.
  plan.width = ClampToPlanRange(static_cast<long long>(static_cast<double>(x2) - x1 + 0.5));
  // Height, like width, is rounded from the float span itself rather than from the two rounded
  // edges.
  plan.height = ClampToPlanRange(static_cast<long long>(static_cast<double>(y2) - y1 + 0.5));
  AddClippedPiece(plan, {plan.left, plan.top, plan.width, plan.height, 0, 0}, map_width, map_height);
  // Example with w = 3600 and the area 10°W to 50°E: x1 = 3500 and x2 = 500 + 3600 = 4100. The
  // first piece clips at the east end. This second piece takes map columns 0..499 and places them
  // 100 pixels into the picture.
  if (static_cast<double>(x2) - w > kTolerance) {
    // East of the map's end: its west part continues the picture.
    AddClippedPiece(plan,
                    {0, plan.top, ClampToPlanRange(RoundHalfUpToInt64(static_cast<double>(x2) - w)), plan.height,
                     ClampToPlanRange(RoundHalfUpToInt64(static_cast<double>(w) - x1)), 0},
                    map_width, map_height);
  }
  return out;
}

}  // namespace

// Built once, on the first call. Item 0 has four null box texts, so it supplies no values.
const std::array<CapturePreset, kCapturePresetCount>& CapturePresets() {
  static const std::array<CapturePreset, kCapturePresetCount> presets = {{
      {"选择预置方案 ..", {nullptr, nullptr, nullptr, nullptr}},
      {"北大西洋（110°W-0°，0°-60°N）", {"-110", "60", "0", "0"}},
      {"中东太平洋（170°E-90°W，0°-50°N）", {"170", "50", "-90", "0"}},
      {"西北太平洋（90°E-170°W，0°-60°N）", {"90", "60", "-170", "0"}},
      {"北印度洋（40°E-110°E，0°-40°N）", {"40", "40", "110", "0"}},
      {"西南印度洋（20°E-100°E，0°-40°S）", {"20", "0", "100", "-40"}},
      {"澳洲区（80°E-170°E，0°-40°S）", {"80", "0", "170", "-40"}},
      {"西南太平洋（150°E-140°W，0°-50°S）", {"150", "0", "-140", "-50"}},
      {"东南太平洋（150°W-60°W，0°-50°S）", {"-150", "0", "-60", "-50"}},
      {"南大西洋（60°W-10°W，0°-40°S）", {"-60", "0", "-10", "-40"}},
      // The bottom is 30 degrees north, although the item names 20.
      {"地中海（10°W-50°E，20°N-60°N）", {"-10", "60", "50", "30"}},
      {"中国东部南部海域（100°E-140°E，0°-40°N）", {"100", "40", "140", "0"}},
  }};
  return presets;
}

std::array<std::string, 4> CustomCaptureCaptions(CaptureUnit unit) {
  if (unit == CaptureUnit::kPixels) {
    return {Translate("catch.left_pixel", "左上角横坐标："), Translate("catch.top_pixel", "左上角纵坐标："),
            Translate("catch.width_pixel", "截取宽度："), Translate("catch.height_pixel", "截取高度：")};
  }
  return {Translate("catch.left_lat", "左上角经度："), Translate("catch.top_lat", "左上角纬度："),
          Translate("catch.width_lat", "右下角经度："), Translate("catch.height_lat", "右下角纬度：")};
}

// Pixel boxes allow 5 characters and degree boxes 6, enough for a value such as "-110.5".
int CustomCaptureMaxLength(CaptureUnit unit) { return unit == CaptureUnit::kPixels ? 5 : 6; }

CustomCapturePlan PlanCustomCapture(CaptureUnit unit, const std::array<std::string, 4>& boxes, int map_width,
                                    int map_height) {
  // Only an all-empty set means nothing. A single filled box makes the empty ones read as numbers
  // and be checked like any other.
  if (std::all_of(boxes.begin(), boxes.end(), [](const std::string& b) { return b.empty(); })) {
    CustomCapturePlan out;
    out.nothing = true;
    return out;
  }
  std::array<float, 4> values{};
  for (std::size_t i = 0; i < 4; ++i) values[i] = BoxValue(boxes[i]);
  return unit == CaptureUnit::kPixels ? PlanPixels(values, map_width, map_height)
                                      : PlanDegrees(values, map_width, map_height);
}

}  // namespace vantorel
