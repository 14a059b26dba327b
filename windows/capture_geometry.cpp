#include "windows/capture_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/ini_quoting.h"
#include "platform/text.h"
#include "state/language.h"
#include "state/settings.h"

namespace vantorel {
namespace {

constexpr std::string_view kStormPlaceholder = "%BriefLabel%";
constexpr std::string_view kAcePlaceholder = "%ACELabel%";

int ReadClamped(const CaptureNumberKey& key) {
  const double value = ReadNumber(ReadCaptureNumberText(key));
  return std::clamp(TruncToInt(value), key.low, key.high);
}

// Beyond this distance in pixels every sum below saturates alike, so a damaged file's fix
// at any distance, even at infinity, gives the plan of a fix that far off and no sum overflows.
constexpr long long kFarOffPixels = 1LL << 40;

}  // namespace

CaptureSettings ReadCaptureSettings() {
  CaptureSettings s;
  s.width_space = ReadClamped(kWidthSpaceKey);
  s.height_space = ReadClamped(kHeightSpaceKey);
  s.min_width = ReadClamped(kMinWidthKey);
  s.min_height = ReadClamped(kMinHeightKey);
  s.draw_text_a = ReadCaptureSwitch(kDrawTextAKey);
  if (s.draw_text_a) s.text_a = ReadSetting(kCaptureSection, kTextAKey, DefaultTrackTextTemplate());
  s.c_width = ReadClamped(kPositionWidthKey);
  s.c_height = ReadClamped(kPositionHeightKey);
  s.draw_text_b = ReadCaptureSwitch(kDrawTextBKey);
  if (s.draw_text_b) s.text_b = ReadSetting(kCaptureSection, kTextBKey, DefaultPositionTextTemplate());
  return s;
}

std::string ReadCaptureNumberText(const CaptureNumberKey& key) {
  return ReadSetting(kCaptureSection, key.key, key.DefaultText());
}

bool ReadCaptureSwitch(std::string_view key) {
  return ReadSetting(kCaptureSection, key, kCaptureSwitchDefault ? "1" : "0") == "1";
}

std::string CaptureTemplateText(std::string_view heading, std::string_view line_break) {
  std::string text(heading);
  text.append(line_break).append(Translate("general.left_quote", "“")).append(kStormPlaceholder);
  text.append(Translate("general.right_quote", "”")).append(line_break).append(kAcePlaceholder);
  return text;
}

std::string DefaultTrackTextTemplate() { return CaptureTemplateText(kTrackTemplateHeading, kCaptureTemplateLineBreak); }
std::string DefaultPositionTextTemplate() {
  return CaptureTemplateText(kPositionTemplateHeading, kCaptureTemplateLineBreak);
}

std::vector<std::string> ExpandCaptureTemplate(std::string_view text, std::string_view storm_label,
                                               std::string_view ace_label) {
  std::vector<std::string> lines;
  for (const std::string_view line : SplitView(text, kCaptureTemplateLineBreak)) {
    // One pass, so a label's own text is never expanded again.
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
      const std::string_view rest = line.substr(i);
      if (rest.starts_with(kCaptureTemplateQuote)) {
        out += '"';
        i += kCaptureTemplateQuote.size();
      } else if (rest.starts_with(kStormPlaceholder)) {
        out += storm_label;
        i += kStormPlaceholder.size();
      } else if (rest.starts_with(kAcePlaceholder)) {
        out += ace_label;
        i += kAcePlaceholder.size();
      } else {
        out += line[i++];
      }
    }
    lines.push_back(std::move(out));
  }
  return lines;
}

CapturePiece ClipCapturePiece(const CapturePiece& piece, int map_width, int map_height, int picture_width,
                              int picture_height) {
  long long sx = piece.source_x, sy = piece.source_y, w = piece.width, h = piece.height;
  long long tx = piece.target_x, ty = piece.target_y;
  // Left and top edges: of the map first, then of the picture; each cut moves both ends.
  auto cut_low = [](long long& from, long long& other, long long& size, long long low) {
    if (from < low) {
      const long long d = low - from;
      from += d;
      other += d;
      size -= d;
    }
  };
  cut_low(sx, tx, w, 0);
  cut_low(tx, sx, w, 0);
  cut_low(sy, ty, h, 0);
  cut_low(ty, sy, h, 0);
  w = std::min({w, map_width - sx, picture_width - tx});
  h = std::min({h, map_height - sy, picture_height - ty});
  if (w <= 0 || h <= 0) return {};
  return {ClampToPlanRange(sx), ClampToPlanRange(sy), ClampToPlanRange(w),
          ClampToPlanRange(h),  ClampToPlanRange(tx), ClampToPlanRange(ty)};
}

int ClampToPlanRange(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN / 2, INT32_MAX / 2));
}

void AddClippedPiece(CapturePlan& plan, const CapturePiece& piece, int map_width, int map_height) {
  const CapturePiece clipped = ClipCapturePiece(piece, map_width, map_height, plan.width, plan.height);
  if (clipped.width > 0 && clipped.height > 0) plan.pieces.push_back(clipped);
}

bool StagingSizeAllowed(int width, int height) {
  return width >= 1 && height >= 1 && width <= kStagingMaxSide && height <= kStagingMaxSide;
}

std::optional<CapturePlan> PlanTrackArea(const CanvasRect& extent, int map_width, int map_height,
                                         const CaptureSettings& settings) {
  if (extent.left == 0 && extent.top == 0 && extent.right == 0 && extent.bottom == 0) return std::nullopt;
  long long left = extent.left, top = extent.top, right = extent.right, bottom = extent.bottom;
  const long long w = std::clamp(settings.width_space, 0, kCaptureMaxMargin);
  const long long h = std::clamp(settings.height_space, 0, kCaptureMaxMargin);
  const long long min_width = std::clamp(settings.min_width, kCaptureMinSize, kCaptureMaxSize);
  const long long min_height = std::clamp(settings.min_height, kCaptureMinSize, kCaptureMaxSize);

  // Minimum size: centre a box that the margins then widen to exactly the minimum. Its side is
  // the nearest whole pixel, halves up: truncation toward zero would leave a box reaching west
  // of the map one pixel short of its minimum width.
  if ((right - left) + 2 * w < min_width) {
    const double c = (static_cast<double>(left) + static_cast<double>(right)) / 2;
    left = RoundHalfUpToInt64(c - static_cast<double>(min_width) / 2 + static_cast<double>(w));
    right = left + min_width - 2 * w;
  }
  if ((bottom - top) + 2 * h < min_height) {
    const double c = (static_cast<double>(top) + static_cast<double>(bottom)) / 2;
    top = RoundHalfUpToInt64(c - static_cast<double>(min_height) / 2 + static_cast<double>(h));
    bottom = top + min_height - 2 * h;
  }
  left -= w;
  top -= h;
  right += w;
  bottom += h;
  // Vertical fit: up until the last row is the map's last row, then down until the top is
  // the map's top; a box taller than the map keeps its height and reaches below it.
  if (bottom > map_height) {
    top -= bottom - map_height;
    bottom = map_height;
  }
  if (top < 0) {
    bottom -= top;
    top = 0;
  }

  CapturePlan plan;
  plan.left = ClampToPlanRange(left);
  plan.top = ClampToPlanRange(top);
  plan.width = ClampToPlanRange(right - left);
  plan.height = ClampToPlanRange(bottom - top);
  if (!StagingSizeAllowed(plan.width, plan.height)) return plan;  // refused by the caller
  const int rows = plan.height;
  AddClippedPiece(plan, {plan.left, plan.top, plan.width, rows, 0, 0}, map_width, map_height);
  if (left < 0) {
    // West of longitude 0: the map's east end, exactly the missing columns.
    AddClippedPiece(plan, {ClampToPlanRange(map_width + left), plan.top, ClampToPlanRange(-left), rows, 0, 0},
                    map_width, map_height);
  } else if (right > map_width) {
    // East of longitude 360: the map's west end.
    AddClippedPiece(plan,
                    {0, plan.top, ClampToPlanRange(right - map_width), rows, ClampToPlanRange(map_width - left), 0},
                    map_width, map_height);
  }
  return plan;
}

std::optional<CapturePlan> PlanLatestPosition(const CanvasPointF& fix, int map_width, int map_height,
                                              const CaptureSettings& settings) {
  if (IsZero(fix.x) || IsZero(fix.y)) return std::nullopt;
  const int cw = std::clamp(settings.c_width, kCaptureMinSize, kCaptureMaxSize);
  const int ch = std::clamp(settings.c_height, kCaptureMinSize, kCaptureMaxSize);
  // Nearest whole pixel, halves up: truncation toward zero would put a box west of the map
  // one pixel off its fix.
  const long long x0 =
      std::clamp<long long>(RoundHalfUpToInt64(static_cast<double>(fix.x) - cw / 2), -kFarOffPixels, kFarOffPixels);
  const long long y0 = RoundHalfUpToInt64(static_cast<double>(fix.y) - ch / 2);

  CapturePlan plan;
  plan.left = ClampToPlanRange(x0);
  plan.top = ClampToPlanRange(y0);
  plan.width = cw;
  plan.height = ch;
  AddClippedPiece(plan, {plan.left, plan.top, cw, ch, 0, 0}, map_width, map_height);
  if (x0 < 0) {
    AddClippedPiece(plan, {ClampToPlanRange(map_width + x0), plan.top, ClampToPlanRange(-x0), ch, 0, 0}, map_width,
                    map_height);
  }
  if (x0 + cw > map_width) {
    AddClippedPiece(plan, {0, plan.top, ClampToPlanRange(x0 + cw - map_width), ch, ClampToPlanRange(map_width - x0), 0},
                    map_width, map_height);
  }
  return plan;
}

}  // namespace vantorel
