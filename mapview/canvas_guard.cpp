/*
 * Keeps drawing coordinates within a canvas's reach before they go to the drawers. Each public
 * routine first runs a cheap test: a shape wholly within the reach passes untouched, and a shape
 * off the surface is refused. Only the rest is cut: lines through ClipLineToBox, polygons through
 * four Sutherland-Hodgman passes, and boxes by clamping each side. Cut results are clamped back
 * into the reach and rounded to whole pixels, so they fit an int. ClipCopy clips a rectangle copy
 * to the source surface first and the target second, shifting the other corner by the same amount.
 */
#include "mapview/canvas_guard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "mapview/line_clip.h"

namespace vantorel {

namespace {

// Inclusive on every side, so a point on the reach's edge counts as within.
bool Within(const CanvasReach& r, std::int64_t x, std::int64_t y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Rounded to a whole pixel; the value lies within a reach, so it fits an int.
int Pixel(double v) { return static_cast<int>(std::llround(v)); }

// Whether the box [left - margin, right + margin] x [top - margin, bottom + margin] (sides
// in order) misses the surface [0, width] x [0, height].
bool Off(int width, int height, std::int64_t margin, std::int64_t left, std::int64_t top, std::int64_t right,
         std::int64_t bottom) {
  // With margin 2 on a 100 x 100 surface, a box with right = -3 is off (-3 + 2 < 0), while one
  // with right = -2 touches x = 0 and is kept.
  return right + margin < 0 || bottom + margin < 0 || left - margin > width || top - margin > height;
}

struct PointF {
  double x, y;
};

// One Sutherland-Hodgman pass: keeps the side of the edge where inside(p) holds.
template <typename Inside, typename Cross>
std::vector<PointF> ClipPass(const std::vector<PointF>& in, Inside inside, Cross cross) {
  std::vector<PointF> out;
  if (in.empty()) return out;
  out.reserve(in.size() + 4);
  // Starting from the last vertex makes the first step handle the closing edge, from the last
  // point back to the first.
  PointF previous = in.back();
  bool previous_in = inside(previous);
  for (const PointF& p : in) {
    const bool now_in = inside(p);
    // The crossing is emitted before the inside point, so entry and exit points keep the polygon's
    // order around its outline.
    if (now_in != previous_in) out.push_back(cross(previous, p));
    if (now_in) out.push_back(p);
    previous = p;
    previous_in = now_in;
  }
  return out;
}

}  // namespace

CanvasReach ReachOf(int width, int height) {
  const std::int64_t w = std::max(width, 1), h = std::max(height, 1);
  // A zero or negative size counts as 1, so the reach never collapses; 800 x 600 gives [-800,
  // 1600] x [-600, 1200].
  return {-w, -h, 2 * w, 2 * h};
}

bool GuardLine(int width, int height, int& x1, int& y1, int& x2, int& y2) {
  const CanvasReach r = ReachOf(width, height);
  // The common case returns before any floating-point work and leaves the ints exactly as they
  // were.
  if (Within(r, x1, y1) && Within(r, x2, y2)) return true;
  // Cut at the reach. An end within it comes back as its own whole value, which the
  // rounding keeps exactly where it is.
  const double l = static_cast<double>(r.left), t = static_cast<double>(r.top);
  const double rr = static_cast<double>(r.right), b = static_cast<double>(r.bottom);
  double nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;
  if (!ClipLineToBox(nx1, ny1, nx2, ny2, l, t, rr, b)) return false;
  // The clamp absorbs any drift of the clip's arithmetic, so the rounded ends stay within the
  // reach and fit an int.
  x1 = Pixel(std::clamp(nx1, l, rr));
  y1 = Pixel(std::clamp(ny1, t, b));
  x2 = Pixel(std::clamp(nx2, l, rr));
  y2 = Pixel(std::clamp(ny2, t, b));
  return true;
}

bool GuardBox(int width, int height, int margin, std::int64_t left, std::int64_t top, std::int64_t right,
              std::int64_t bottom, int* out_left, int* out_top, int* out_right, int* out_bottom) {
  // Corners are sorted only for this test, and a negative margin counts as 0.
  if (Off(width, height, std::max(margin, 0), std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom))) {
    return false;
  }
  // Sides are clamped as given rather than sorted, so a box passed with reversed corners comes
  // back reversed.
  const CanvasReach r = ReachOf(width, height);
  *out_left = static_cast<int>(std::clamp(left, r.left, r.right));
  *out_right = static_cast<int>(std::clamp(right, r.left, r.right));
  *out_top = static_cast<int>(std::clamp(top, r.top, r.bottom));
  *out_bottom = static_cast<int>(std::clamp(bottom, r.top, r.bottom));
  return true;
}

bool TextReachesCanvas(int width, int height, std::int64_t x, std::int64_t y, std::int64_t text_width,
                       std::int64_t text_height) {
  // Negative text sizes count as 0, and the tests are strict, so a text ending exactly at x = 0 or
  // starting at x = width is off.
  return x < width && y < height && x + std::max<std::int64_t>(text_width, 0) > 0 &&
         y + std::max<std::int64_t>(text_height, 0) > 0;
}

bool GuardPolygon(int width, int height, int margin, std::vector<CanvasPoint>& points) {
  if (points.empty()) return false;
  std::int64_t left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
  for (const CanvasPoint& p : points) {
    left = std::min<std::int64_t>(left, p.x);
    right = std::max<std::int64_t>(right, p.x);
    top = std::min<std::int64_t>(top, p.y);
    bottom = std::max<std::int64_t>(bottom, p.y);
  }
  if (Off(width, height, std::max(margin, 0), left, top, right, bottom)) return false;
  const CanvasReach r = ReachOf(width, height);
  // When the bounding box lies within the reach, every point does too, so the points are left
  // unchanged.
  if (Within(r, left, top) && Within(r, right, bottom)) return true;

  std::vector<PointF> shape;
  shape.reserve(points.size());
  for (const CanvasPoint& p : points) shape.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  const double l = static_cast<double>(r.left), t = static_cast<double>(r.top);
  const double rr = static_cast<double>(r.right), b = static_cast<double>(r.bottom);
  // A crossing is only computed for an edge whose ends lie on opposite sides of the edge line, so
  // c.x differs from a.x and the division is defined; the same holds for y in at_y.
  const auto at_x = [](double edge) {
    return [edge](PointF a, PointF c) { return PointF{edge, a.y + (c.y - a.y) * (edge - a.x) / (c.x - a.x)}; };
  };
  const auto at_y = [](double edge) {
    return [edge](PointF a, PointF c) { return PointF{a.x + (c.x - a.x) * (edge - a.y) / (c.y - a.y), edge}; };
  };
  shape = ClipPass(
      shape, [l](PointF p) { return p.x >= l; }, at_x(l));
  shape = ClipPass(
      shape, [rr](PointF p) { return p.x <= rr; }, at_x(rr));
  shape = ClipPass(
      shape, [t](PointF p) { return p.y >= t; }, at_y(t));
  shape = ClipPass(
      shape, [b](PointF p) { return p.y <= b; }, at_y(b));
  // This can happen when the bounding box overlaps the surface while the polygon's area passes
  // beside the reach, for example a thin slanted shape.
  if (shape.empty()) return false;
  points.clear();
  for (const PointF& p : shape) points.push_back({Pixel(std::clamp(p.x, l, rr)), Pixel(std::clamp(p.y, t, b))});
  return true;
}

std::optional<CopyPlan> ClipCopy(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                                 std::int64_t target_x, std::int64_t target_y, int source_width, int source_height,
                                 int target_width, int target_height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // To the source surface first, moving the target corner along.
  std::int64_t sx0 = std::max<std::int64_t>(x, 0), sy0 = std::max<std::int64_t>(y, 0);
  std::int64_t sx1 = std::min<std::int64_t>(x + width, source_width);
  std::int64_t sy1 = std::min<std::int64_t>(y + height, source_height);
  if (sx1 <= sx0 || sy1 <= sy0) return std::nullopt;
  // The target corner moves as far as the source corner did: x = -5 and target_x = -8 give sx0 = 0
  // and dx0 = -3.
  std::int64_t dx0 = target_x + (sx0 - x), dy0 = target_y + (sy0 - y);
  // Then to the target surface, moving the source corner along.
  const std::int64_t cx0 = std::max<std::int64_t>(dx0, 0), cy0 = std::max<std::int64_t>(dy0, 0);
  const std::int64_t cx1 = std::min<std::int64_t>(dx0 + (sx1 - sx0), target_width);
  const std::int64_t cy1 = std::min<std::int64_t>(dy0 + (sy1 - sy0), target_height);
  if (cx1 <= cx0 || cy1 <= cy0) return std::nullopt;
  // Continuing the example with source_width 10 and a wide target: cx0 = 0, so sx0 becomes 3, and
  // 7 pixels are copied from source x 3 to target x 0, the same pairing as in the unclipped copy.
  sx0 += cx0 - dx0;
  sy0 += cy0 - dy0;
  return CopyPlan{static_cast<int>(sx0),       static_cast<int>(sy0), static_cast<int>(cx1 - cx0),
                  static_cast<int>(cy1 - cy0), static_cast<int>(cx0), static_cast<int>(cy0)};
}

}  // namespace vantorel
