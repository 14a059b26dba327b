#pragma once
// Reading and writing of BMP files in memory: the colour ramp "ACEColor.bmp" and the
// canvas snapshots. Input is hostile: sizes are bounded and every row is checked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapview/canvas.h"

namespace vantorel {

// A decoded picture, top row first, colours 0x00BBGGRR.
struct ColourRaster {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> colours;

  bool Empty() const { return width <= 0 || height <= 0; }
  // Black (0) outside the raster, as an empty picture reads.
  std::uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// Uncompressed BMP of 1, 4, 8, 24 or 32 bits a pixel (and 16-bit 5-5-5), bottom-up or
// top-down. nullopt for anything else or for a damaged file. Pictures above max_pixels
// are refused.
std::optional<ColourRaster> DecodeBmp(std::string_view bytes, std::int64_t max_pixels = 200'000'000);

// Encodes pixels (0xAARRGGBB words) as a bottom-up 24-bit BMP file.
std::string EncodeBmp24(const CanvasPixelsView& pixels);

}  // namespace vantorel
