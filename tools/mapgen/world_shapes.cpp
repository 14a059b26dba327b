/*
 * Turns the decoded topology into drawable shapes. Each land ring is joined from its arcs,
 * unwrapped to continuous longitudes, closed through a pole when it circles one, oriented by
 * signed area and boxed. Every arc of a land ring becomes coast lines, and every arc used by two
 * different countries becomes border lines. ShiftsCovering gives each shape the 360-degree copies
 * needed to cover 0 to 360 degrees.
 */
#include "tools/mapgen/world_shapes.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vantorel::mapgen {
namespace {

Box BoxOf(const std::vector<Point>& points) {
  // points must not be empty, because the first point seeds the box.
  Box b{points[0].x, points[0].x, points[0].y, points[0].y};
  for (const Point& p : points) {
    b.min_x = std::min(b.min_x, p.x);
    b.max_x = std::max(b.max_x, p.x);
    b.min_y = std::min(b.min_y, p.y);
    b.max_y = std::max(b.max_y, p.y);
  }
  return b;
}

double SignedArea(const std::vector<Point>& p) {
  double sum = 0;
  // Shoelace sum over all edges, with the last point joined back to the first. A positive result
  // means counter-clockwise, with x east and y north.
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2;
}

// A ring that goes once around a pole (Antarctica) ends 360 degrees east or west of where
// it began; closing it along the pole's latitude line makes it an ordinary polygon.
void CloseThroughPole(std::vector<Point>* ring) {
  const Point first = ring->front();
  const Point last = ring->back();
  // A gap under 180 degrees leaves the ring unchanged. Otherwise the mean latitude picks the pole,
  // and the two added points join the ends along it.
  if (std::fabs(last.x - first.x) < 180) return;
  double mean_lat = 0;
  for (const Point& p : *ring) mean_lat += p.y;
  const double pole = mean_lat < 0 ? -90.0 : 90.0;
  ring->push_back({last.x, pole});
  ring->push_back({first.x, pole});
}

// The tolerance lets a longitude of ±180 that carries rounding error still count as on the
// meridian.
bool OnCutMeridian(const LonLat& p) { return std::fabs(p.lon) >= 180.0 - 1e-9; }

// Splits an arc into drawable lines, leaving out the edges along 180 degrees where the
// data cuts polygons that cross it: they are not coastlines.
void AddLines(const std::vector<LonLat>& arc, std::vector<Polyline>* out) {
  if (arc.size() < 2) return;
  const std::vector<Point> unwrapped = Unwrap(arc);
  std::vector<Point> current{unwrapped[0]};
  auto flush = [&] {
    if (current.size() >= 2) {
      Polyline line;
      line.points = std::move(current);
      line.box = BoxOf(line.points);
      // The half-degree margin widens the box used to choose shifts.
      line.shifts = ShiftsCovering(line.box.min_x - 0.5, line.box.max_x + 0.5);
      out->push_back(std::move(line));
    }
    current.clear();
  };
  for (std::size_t i = 1; i < arc.size(); ++i) {
    // A step whose two ends both lie on ±180 ends the line built so far, and flush drops any line
    // with fewer than two points.
    if (OnCutMeridian(arc[i - 1]) && OnCutMeridian(arc[i])) {
      flush();
    }
    if (current.empty()) current.push_back(unwrapped[i - 1]);
    current.push_back(unwrapped[i]);
  }
  flush();
}

}  // namespace

std::vector<Point> Unwrap(const std::vector<LonLat>& points) {
  std::vector<Point> out;
  out.reserve(points.size());
  if (points.empty()) return out;
  double x = points[0].lon;
  out.push_back({x, points[0].lat});
  for (std::size_t i = 1; i < points.size(); ++i) {
    double d = points[i].lon - points[i - 1].lon;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    x += d;
    out.push_back({x, points[i].lat});
  }
  return out;
}

std::vector<int> ShiftsCovering(double min_x, double max_x) {
  std::vector<int> shifts;
  // The loop spans every candidate shift, and the test keeps those that overlap. For [-10, 20] it
  // keeps k = 0 and k = 1 (350..380), but not k = -1.
  for (int k = static_cast<int>(std::floor(-max_x / 360.0)) - 1; k <= static_cast<int>(std::ceil((360 - min_x) / 360.0)) + 1;
       ++k) {
    if (min_x + 360.0 * k < 360.0 && max_x + 360.0 * k > 0.0) shifts.push_back(k);
  }
  return shifts;
}

WorldShapes BuildWorldShapes(const Topology& topology) {
  WorldShapes shapes;
  std::set<int> land_arcs;
  for (const TopoGeometry& g : topology.land) {
    for (const ArcPolygon& polygon : g.polygons) {
      LandPolygon land;
      for (std::size_t r = 0; r < polygon.size(); ++r) {
        // Arcs are recorded even for rings dropped below; the ordered set yields each coast arc
        // once, in index order.
        for (const int a : polygon[r]) land_arcs.insert(a >= 0 ? a : ~a);
        const std::vector<LonLat> points = RingPoints(topology, polygon[r]);
        if (points.size() < 3) continue;
        Ring ring;
        ring.points = Unwrap(points);
        CloseThroughPole(&ring.points);
        // The first ring kept becomes the outer one, even when ring 0 was dropped. Outer rings end
        // up counter-clockwise and holes clockwise.
        const bool outer = land.rings.empty();
        if ((SignedArea(ring.points) > 0) != outer) std::reverse(ring.points.begin(), ring.points.end());
        ring.box = BoxOf(ring.points);
        if (!outer) {
          // A hole unwrapped from a different start may sit 360 degrees off its outer ring.
          const Box& o = land.rings.front().box;
          const double centre = (ring.box.min_x + ring.box.max_x) / 2 - (o.min_x + o.max_x) / 2;
          // With the outer ring centred at 170 and the hole at -190, centre = -360 and off = -360,
          // so the hole moves to 170.
          const double off = 360.0 * std::round(centre / 360.0);
          for (Point& p : ring.points) p.x -= off;
          ring.box.min_x -= off;
          ring.box.max_x -= off;
        }
        land.rings.push_back(std::move(ring));
      }
      if (land.rings.empty()) continue;
      // Shifts come from the outer ring's box alone; holes share them.
      land.shifts = ShiftsCovering(land.rings.front().box.min_x, land.rings.front().box.max_x);
      shapes.land.push_back(std::move(land));
    }
  }
  for (const int a : land_arcs) AddLines(topology.arcs[a], &shapes.coasts);

  // An arc used by two different countries is a land border.
  std::vector<int> first_user(topology.arcs.size(), -1);
  std::vector<bool> shared(topology.arcs.size(), false);
  for (std::size_t c = 0; c < topology.countries.size(); ++c) {
    for (const ArcPolygon& polygon : topology.countries[c].polygons) {
      for (const ArcRing& ring : polygon) {
        for (const int signed_arc : ring) {
          const int a = signed_arc >= 0 ? signed_arc : ~signed_arc;
          // A later use of an arc by the same country, such as by another of its rings, does not
          // mark it shared.
          if (first_user[a] < 0) {
            first_user[a] = static_cast<int>(c);
          } else if (first_user[a] != static_cast<int>(c)) {
            shared[a] = true;
          }
        }
      }
    }
  }
  for (std::size_t a = 0; a < topology.arcs.size(); ++a) {
    if (shared[a]) AddLines(topology.arcs[a], &shapes.borders);
  }
  return shapes;
}

}  // namespace vantorel::mapgen
