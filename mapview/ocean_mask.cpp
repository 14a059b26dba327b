#include "mapview/ocean_mask.h"

#include <array>

namespace vantorel {
namespace {

// The build's map generator writes one text row per degree of latitude, north first:
// '#' land, '.' ocean; tools/CMakeLists.txt defines VANTOREL_HAVE_OCEAN_MASK_DATA with it.
#ifdef VANTOREL_HAVE_OCEAN_MASK_DATA
#include "ocean_mask_data.inc"
#endif

constexpr std::uint8_t kOceanRgb[3] = {0, 0, 64};
constexpr std::uint8_t kLandRgb[3] = {160, 160, 160};

bool IsLandCell(int column, int row) {
#ifdef VANTOREL_HAVE_OCEAN_MASK_DATA
  return kOceanMaskRows[row][column] == '#';
#else
  // Without generated data every cell reads as ocean, so the ACE painter still works.
  (void)column;
  (void)row;
  return false;
#endif
}

using RgbRaster = std::array<std::uint8_t, kOceanMaskWidth * kOceanMaskHeight * 3>;

const RgbRaster& Raster() {
  static const RgbRaster raster = [] {
    RgbRaster r{};
    for (int row = 0; row < kOceanMaskHeight; ++row) {
      for (int column = 0; column < kOceanMaskWidth; ++column) {
        const std::uint8_t* rgb = IsLandCell(column, row) ? kLandRgb : kOceanRgb;
        const int at = (row * kOceanMaskWidth + column) * 3;
        r[at] = rgb[0];
        r[at + 1] = rgb[1];
        r[at + 2] = rgb[2];
      }
    }
    return r;
  }();
  return raster;
}

}  // namespace

bool OceanMaskIsOcean(int column, int row) {
  if (column < 0 || column >= kOceanMaskWidth || row < 0 || row >= kOceanMaskHeight) return false;
  return !IsLandCell(column, row);
}

const std::uint8_t* OceanMaskRgb() { return Raster().data(); }

}  // namespace vantorel
