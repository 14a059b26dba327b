/*
 * Builds the colour ramp picture. AceRampColour interpolates linearly between neighbouring stops.
 * WriteAceRamp samples it once per column into identical rows. EncodeBmp24 turns that pixel grid
 * into the bytes of an uncompressed 24-bit BMP, which are then written in one go.
 */
#include "tools/mapgen/ace_ramp.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace vantorel::mapgen {
namespace {

// inferno at 0.25, 0.375, ..., 1.0: it starts well away from the ocean blue it is painted on.
constexpr RampColour kStops[] = {
    {0x55, 0x0f, 0x6d}, {0x88, 0x22, 0x6a}, {0xba, 0x36, 0x55}, {0xe3, 0x59, 0x33},
    {0xf9, 0x8c, 0x0a}, {0xf9, 0xc9, 0x32}, {0xfc, 0xff, 0xa4},
};

// Emits the low `bytes` bytes of value, least significant first.
void PutLe(std::vector<std::uint8_t>* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

RampColour AceRampColour(double t) {
  // Written as !(t > 0) so that NaN, like any value at or below zero, maps to the first stop.
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  constexpr int kLast = static_cast<int>(std::size(kStops)) - 1;
  const double at = t * kLast;
  // Clamping i to kLast - 1 keeps kStops[i + 1] in range at t = 1. There at = 6 gives i = 5 and f
  // = 1, which is exactly the last stop; t = 0.5 gives at = 3, i = 3 and f = 0, which is stop 3
  // unchanged.
  const int i = std::min(static_cast<int>(at), kLast - 1);
  const double f = at - i;
  auto mix = [f](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * f)); };
  return {mix(kStops[i].r, kStops[i + 1].r), mix(kStops[i].g, kStops[i + 1].g), mix(kStops[i].b, kStops[i + 1].b)};
}

std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::vector<RampColour>& pixels) {
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes, and (15 + 3) & ~3 =
  // 16.
  const std::uint32_t row_bytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t image_bytes = row_bytes * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> out;
  out.reserve(54 + image_bytes);
  out.push_back('B');
  out.push_back('M');
  PutLe(&out, 54 + image_bytes, 4);  // file size
  PutLe(&out, 0, 4);                 // reserved
  PutLe(&out, 54, 4);                // offset of the pixels
  PutLe(&out, 40, 4);                // BITMAPINFOHEADER
  PutLe(&out, static_cast<std::uint32_t>(width), 4);
  PutLe(&out, static_cast<std::uint32_t>(height), 4);  // positive: bottom row first
  PutLe(&out, 1, 2);                                   // planes
  PutLe(&out, 24, 2);                                  // bits per pixel
  PutLe(&out, 0, 4);                                   // BI_RGB
  PutLe(&out, image_bytes, 4);
  PutLe(&out, 2835, 4);  // 72 dpi
  PutLe(&out, 2835, 4);
  PutLe(&out, 0, 4);
  PutLe(&out, 0, 4);
  // Running y from the last row to the first stores the bottom row first; pixels must hold width *
  // height entries.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const RampColour& c = pixels[static_cast<std::size_t>(y) * width + x];
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < row_bytes; ++pad) out.push_back(0);
  }
  return out;
}

bool WriteAceRamp(const std::string& path, std::string* error) {
  std::vector<RampColour> pixels;
  pixels.reserve(kRampWidth * kRampHeight);
  for (int y = 0; y < kRampHeight; ++y)
    for (int x = 0; x < kRampWidth; ++x) pixels.push_back(AceRampColour(x / double(kRampWidth - 1)));
  const std::vector<std::uint8_t> bytes = EncodeBmp24(kRampWidth, kRampHeight, pixels);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, so a failed open, write or flush all land here; *error is set only on
  // failure.
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace vantorel::mapgen
