#pragma once
// The land and border shapes prepared for drawing on a map whose seam is at 0/360 degrees:
// longitudes unwrapped so nothing jumps across 180, rings around a pole closed through it,
// rings oriented so the non-zero fill rule holds, and the 360-degree shifts at which each
// shape must be drawn to cover the picture from 0 to 360 degrees east.
#include <vector>

#include "tools/mapgen/topojson.h"

namespace vantorel::mapgen {

struct Point {
  double x = 0;  // degrees east, unwrapped (may lie outside 0..360 before the shift)
  double y = 0;  // degrees north
};

struct Box {
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

struct Ring {
  std::vector<Point> points;
  Box box;
};

struct LandPolygon {
  std::vector<Ring> rings;  // outer boundary counter-clockwise first, holes clockwise
  std::vector<int> shifts;  // multiples of 360 degrees to draw at
};

struct Polyline {
  std::vector<Point> points;
  Box box;
  std::vector<int> shifts;
};

struct WorldShapes {
  std::vector<LandPolygon> land;
  std::vector<Polyline> coasts;   // outlines of the land, without the cuts along 180 degrees
  std::vector<Polyline> borders;  // arcs shared by two countries
};

WorldShapes BuildWorldShapes(const Topology& topology);

// Shifts k (multiples of 360 degrees) at which [min_x, max_x] + 360k overlaps (0, 360).
std::vector<int> ShiftsCovering(double min_x, double max_x);

// Longitudes made continuous along a sequence: no step is longer than 180 degrees.
std::vector<Point> Unwrap(const std::vector<LonLat>& points);

}  // namespace vantorel::mapgen
