/*
 * Cuts a line to an axis-aligned box by the Liang-Barsky method: ClipSegmentToBox narrows the
 * segment's parameter range [0, 1] edge by edge, and ClipLineToBox moves both ends to that range's
 * bounds.
 */
#include "mapview/line_clip.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

bool ClipSegmentToBox(double x, double y, double dx, double dy, double left, double top, double right, double bottom,
                      double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x - left, right - x, y - top, bottom - y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    // Where the line crosses this edge; for example x = -5, dx = 10, left = 0 gives -5 / -10 =
    // 0.5, so t0 rises to 0.5.
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  return true;
}

bool ClipLineToBox(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                   double bottom) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  double t0 = 0, t1 = 1;
  if (!ClipSegmentToBox(x1, y1, dx, dy, left, top, right, bottom, t0, t1)) return false;
  // Both new ends come from the old x1, y1, so they are computed before either is overwritten.
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  const double nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  x2 = nx2;
  y2 = ny2;
  return true;
}

}  // namespace vantorel
