#pragma once
// Test helper: decodes a PNG with libpng exactly as written (no transformations), so tests
// can check the colour type and bit depth as well as the pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorel::testing {

struct PngProbe {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colour_type = 0;  // PNG_COLOR_TYPE_*
  int channels = 0;
  std::vector<std::uint8_t> bytes;  // rows top to bottom, channels bytes a pixel

  // 0x00RRGGBB of the pixel (the first three channels).
  std::uint32_t Rgb(int x, int y) const;
};

std::optional<PngProbe> ProbePng(const std::string& file_bytes);
std::optional<PngProbe> ProbePngFile(const std::string& path);

}  // namespace vantorel::testing
