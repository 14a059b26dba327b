#pragma once
// The built-in land/sea mask: a 360 x 180 raster of one-degree cells, generated at build
// time from the same land data as the map pictures. Column 0 covers 0..1 degrees E,
// row 0 covers 90..89 degrees N.
#include <cstdint>

namespace vantorel {

inline constexpr int kOceanMaskWidth = 360;
inline constexpr int kOceanMaskHeight = 180;

// True for an ocean cell; false for land and for cells outside the raster.
bool OceanMaskIsOcean(int column, int row);

// The mask as the 24-bit picture the ACE painter reads: ocean exactly RGB(0,0,64), land
// another colour; row-major, 3 bytes a pixel (R, G, B), kOceanMaskWidth * kOceanMaskHeight pixels.
const std::uint8_t* OceanMaskRgb();

}  // namespace vantorel
