#pragma once
// The custom capture of the capture settings window: a rectangle of the map given in map
// pixels or in longitude and latitude (east and north positive), checked box by box and
// turned into the pieces of the map it copies, continuing across longitude 0, plus the
// eleven preset regions. Pure arithmetic; the capture itself is CaptureCustomArea.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "windows/capture_geometry.h"

namespace vantorel {

enum class CaptureUnit { kPixels = 0, kDegrees = 1 };

// A preset region: left longitude, top latitude, right longitude, bottom latitude as the four
// boxes get them. Item 0 ("选择预置方案 ..") has none.
struct CapturePreset {
  const char* caption;  // built-in text of the list item
  std::array<const char*, 4> boxes;
};
inline constexpr int kCapturePresetCount = 12;  // item 0 and eleven regions
const std::array<CapturePreset, kCapturePresetCount>& CapturePresets();

// The captions of the four boxes for a unit (through their text keys).
std::array<std::string, 4> CustomCaptureCaptions(CaptureUnit unit);
// The boxes' input rules: whole numbers of at most 5 characters, or decimal numbers of at most 6.
int CustomCaptureMaxLength(CaptureUnit unit);

struct CustomCapturePlan {
  bool nothing = false;  // all four boxes empty: nothing happens
  int invalid_box = -1;  // 0..3: the first box that failed its check
  CapturePlan plan;      // valid only when neither of the above
};

// Checks the four boxes (read as single-precision numbers; text that is no number reads 0)
// against a map of map_width x map_height pixels, and plans the picture.
// Pixels: x, y, width, height; 0 <= x < W, 0 <= y < H, 0 < width <= W - x, 0 < height <= H - y.
// Degrees: left longitude, top latitude, right longitude, bottom latitude, each within
// +-180 / +-90; a right edge at 0 degrees means 360; a right edge west of the left edge
// crosses longitude 0; the bottom must lie south of the top.
CustomCapturePlan PlanCustomCapture(CaptureUnit unit, const std::array<std::string, 4>& boxes, int map_width,
                                    int map_height);

}  // namespace vantorel
