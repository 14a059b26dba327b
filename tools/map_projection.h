#pragma once
// Where a longitude/latitude lands on the program's world map pictures. The picture of
// display scale n (1..10) is 1800*n x 900*n pixels, 5*n pixels a degree, longitude 0 at
// the left edge and 360 at the right, 90 N at the top; the minimap picture (scale 0) is
// 360 x 180, one pixel a degree. Shared by the map generator and its tests.
#include <cmath>

namespace vantorel::mapgen {

inline constexpr int kMaxMapScale = 10;

struct PictureSize {
  int width = 0;
  int height = 0;
};

// Pixels per degree of the picture of a scale; 0 is the minimap.
constexpr double PixelsPerDegree(int scale) { return scale <= 0 ? 1.0 : 5.0 * scale; }

// Also written in mapview/map_picture.cpp (MapPictureDesignSize), which judges the pictures
// this makes; there scale 0 counts as scale 1, on purpose, here it is the minimap's size.
constexpr PictureSize MapPictureSize(int scale) {
  return scale <= 0 ? PictureSize{360, 180} : PictureSize{1800 * scale, 900 * scale};
}

// Longitude east of 0 in [0, 360); western (negative) longitudes wrap to the right half.
inline double WrapLongitudeEast(double longitude_deg) {
  double l = std::fmod(longitude_deg, 360.0);
  if (l < 0) l += 360.0;
  return l;
}

// Continuous pixel coordinates: pixel (i, j) covers [i, i+1) x [j, j+1).
inline double LongitudeToX(double longitude_deg, double pixels_per_degree) {
  return WrapLongitudeEast(longitude_deg) * pixels_per_degree;
}
inline double LatitudeToY(double latitude_deg, double pixels_per_degree) {
  return (90.0 - latitude_deg) * pixels_per_degree;
}

// The pixel that holds a point, clamped into the picture.
struct Pixel {
  int x = 0;
  int y = 0;
};
inline Pixel PixelOf(double longitude_deg, double latitude_deg, int scale) {
  const PictureSize size = MapPictureSize(scale);
  const double ppd = PixelsPerDegree(scale);
  int x = static_cast<int>(std::floor(LongitudeToX(longitude_deg, ppd)));
  int y = static_cast<int>(std::floor(LatitudeToY(latitude_deg, ppd)));
  if (x < 0) x = 0;
  if (x >= size.width) x = size.width - 1;
  if (y < 0) y = 0;
  if (y >= size.height) y = size.height - 1;
  return {x, y};
}

}  // namespace vantorel::mapgen
