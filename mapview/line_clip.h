#pragma once
// Cutting a line to a box (Liang-Barsky), shared by the canvas guard and the drawers that keep
// a damaged file's far-off line near the map. No Qt.

namespace vantorel {

// The part [t0, t1] of the segment from (x, y) along (dx, dy) that lies in the box
// [left, right] x [top, bottom], edges included. False when no part does; t0 and t1 are then
// unspecified.
bool ClipSegmentToBox(double x, double y, double dx, double dy, double left, double top, double right, double bottom,
                      double& t0, double& t1);

// The segment from (x1, y1) to (x2, y2) cut to the box: each end becomes x1 + t dx, y1 + t dy
// at its t of ClipSegmentToBox, so an end inside the box keeps its value. False, with the ends
// unchanged, when no part lies in the box or a coordinate or a difference is not finite.
bool ClipLineToBox(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                   double bottom);

}  // namespace vantorel
