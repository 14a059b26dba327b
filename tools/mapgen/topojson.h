#pragma once
// A small TopoJSON reader for the Natural Earth topology the map generator draws from:
// quantized, delta-encoded arcs and the "land" and "countries" objects.
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::mapgen {

struct LonLat {
  double lon = 0;  // degrees, -180..180 as stored
  double lat = 0;  // degrees
};

// A polygon: ring 0 is the outer boundary, the others are holes. Each ring lists signed
// arc indices as TopoJSON does (~i is arc i reversed).
using ArcRing = std::vector<int>;
using ArcPolygon = std::vector<ArcRing>;

struct TopoGeometry {
  std::vector<ArcPolygon> polygons;
};

struct Topology {
  std::vector<std::vector<LonLat>> arcs;  // decoded to degrees
  std::vector<TopoGeometry> land;
  std::vector<TopoGeometry> countries;
};

// Parses the topology text; on failure returns false and says why in *error.
bool ParseTopology(std::string_view text, Topology* topology, std::string* error);

// The points of a ring: its arcs joined, shared end points once, closed (first == last).
std::vector<LonLat> RingPoints(const Topology& topology, const ArcRing& ring);

}  // namespace vantorel::mapgen
