#pragma once
// Drawing the world shapes with Cairo, band by band, so a picture of any size needs only
// one band of pixels in memory; the bands go straight to the JPEG encoder.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mapgen/world_shapes.h"

namespace vantorel::mapgen {

// Writes the map picture of a scale (0 = minimap) as a JPEG file; false on a write error.
bool WriteMapPicture(const WorldShapes& shapes, int scale, const std::string& path, std::string* error);

// Land fraction of every one-degree cell, 360 x 180, row 0 at 90 N, column 0 at 0 E.
std::vector<double> LandFractions(const WorldShapes& shapes);

}  // namespace vantorel::mapgen
