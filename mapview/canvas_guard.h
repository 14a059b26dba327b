#pragma once
// What the picture canvas does with coordinates before it draws: a damaged file can put a
// fix or a "Line.set" end at 4.3e9 degrees, which the drawers saturate to the int range.
// Such values must neither overflow the canvas's own arithmetic nor make it stroke millions
// of pixels off the surface. Coordinates within the canvas's reach (its surface widened by
// its own width and height on every side) pass unchanged, so every real drawing stays
// exactly as it was; lines beyond it are cut at the reach (keeping their slope), shapes
// and texts wholly off the surface are skipped, and the sides of the rest are limited to
// the reach.
#include <cstdint>
#include <optional>
#include <vector>

#include "mapview/canvas.h"

namespace vantorel {

// The reach of a canvas of this size, in pixels: [-width, 2 width] x [-height, 2 height].
struct CanvasReach {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};
CanvasReach ReachOf(int width, int height);

// A line: unchanged when both ends lie within the reach; otherwise cut to the reach.
// False when no part of it is within the reach.
bool GuardLine(int width, int height, int& x1, int& y1, int& x2, int& y2);

// The box of an ellipse, rectangle, arc or picture (corners in any order): false when the
// box, widened by `margin` (the pen) on every side, lies wholly off the surface. Otherwise
// its sides, limited to the reach, come back in the int outputs in the order given.
bool GuardBox(int width, int height, int margin, std::int64_t left, std::int64_t top, std::int64_t right,
              std::int64_t bottom, int* out_left, int* out_top, int* out_right, int* out_bottom);

// A text whose box is text_width x text_height at (x, y): false when it lies wholly off.
bool TextReachesCanvas(int width, int height, std::int64_t x, std::int64_t y, std::int64_t text_width,
                       std::int64_t text_height);

// A polygon: false when its bounding box, widened by `margin`, lies wholly off the surface.
// Points beyond the reach are cut away along the reach's edges (the part within it keeps its
// shape and its fill).
bool GuardPolygon(int width, int height, int margin, std::vector<CanvasPoint>& points);

// A copy of source (x, y, width, height) to (target_x, target_y), clipped to both surfaces.
struct CopyPlan {
  int source_x = 0, source_y = 0, width = 0, height = 0, target_x = 0, target_y = 0;
};
std::optional<CopyPlan> ClipCopy(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                                 std::int64_t target_x, std::int64_t target_y, int source_width, int source_height,
                                 int target_width, int target_height);

}  // namespace vantorel
