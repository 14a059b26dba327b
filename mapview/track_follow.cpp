/*
 * Pure helpers for drawing a best track: a canvas offset that keeps a point centred in the window,
 * a pixel box that the track's fixes widen, and the test for which fixes count toward ACE.
 * StartTrackExtent seeds the box, then each drawn fix passes it to GrowTrackExtent or
 * GrowTrackExtentAt.
 */
#include "mapview/track_follow.h"

#include "platform/text.h"

namespace vantorel {

CanvasPoint FollowPosition(float px, float py, int current_left, int current_top, const MapGeometry& g) {
  CanvasPoint p{current_left, current_top};
  const int hw = g.client_width / 2;
  const int hh = g.client_height / 2;
  const double x = px;
  const double y = py;
  // Example: a client area 800 wide gives hw 400, so on a 2000-wide map a fix at x 1000 gives left
  // -600, and a fix at x 100 clamps to 0.
  if (x - hw >= -kTolerance && x - (g.map_width - hw) <= kTolerance) p.x = TruncToInt(hw - x);
  if (y - hh >= -kTolerance && y - (g.map_height - hh) <= kTolerance) p.y = TruncToInt(hh - y);
  if (x - hw < -kTolerance) p.x = 0;
  if (x - (g.map_width - hw) > kTolerance) p.x = g.client_width - g.map_width;
  if (y - hh < -kTolerance) p.y = 0;
  if (y - (g.map_height - hh) > kTolerance) p.y = g.client_height - g.map_height;
  return p;
}

void StartTrackExtent(CanvasRect& extent, float x, float y) {
  extent.left = extent.right = TruncToInt(static_cast<double>(x) + 0.5);
  extent.top = extent.bottom = TruncToInt(static_cast<double>(y) + 0.5);
}

void GrowTrackExtent(CanvasRect& e, float px, float py, int map_width) {
  GrowTrackExtentAt(e, TruncToInt(static_cast<double>(px) + 0.5), TruncToInt(static_cast<double>(py) + 0.5), map_width);
}

void GrowTrackExtentAt(CanvasRect& e, int bx, int by, int map_width) {
  if (e.left == 0 && e.right == 0 && e.top == 0 && e.bottom == 0) {
    e.left = e.right = bx;
    e.top = e.bottom = by;
    return;
  }
  const int half = map_width / 2;
  // 64-bit sums: a damaged file can put a fix near the int range.
  const long long w = map_width;
  if (bx < e.left) {
    // Example: on a 2000-pixel map, a box starting at 1900 and a fix at 100 are 1800 apart, at
    // least half a map (1000), so the fix counts as 2100 and Right grows instead of Left.
    if (static_cast<long long>(e.left) - bx - half >= 0) {
      if (e.right < bx + w) e.right = TruncToInt(static_cast<double>(bx + w));
    } else {
      e.left = bx;
    }
  }
  if (by < e.top) e.top = by;
  if (e.right < bx) {
    if (static_cast<long long>(bx) - e.right - half >= 0) {
      if (e.left > bx - w) e.left = TruncToInt(static_cast<double>(bx - w));
    } else {
      e.right = bx;
    }
  }
  if (e.bottom < by) e.bottom = by;
}

bool CountsForAce(const TrackFix& fix) {
  if (!IsTropicalFix(fix) || !IsSynopticFix(fix) || fix.wind < 34) return false;
  if (fix.token_count >= 8 && (fix.type == "SS" || fix.type == "SD" || fix.type == "MD")) return false;
  return true;
}

}  // namespace vantorel
