#pragma once
// The program's own PNG writer: large pictures it writes for itself (the map cache, the
// anti-aliased map's temporary file) and the 24-bit captures a user keeps are encoded here
// straight from a 32-bit pixel buffer, without a round trip through another encoder.
#include <cstdint>
#include <string>

namespace vantorel {

// A picture as 32-bit words 0xAARRGGBB (bytes B, G, R, A in memory), rows top to bottom;
// stride counts words per row. The layout of the canvases and of 32bpp ARGB bitmaps.
struct PngPixels {
  const std::uint32_t* data = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
};

enum class PngLayout {
  kRgb24,   // 8-bit RGB, alpha dropped
  kRgba32,  // 8-bit RGBA
};

// zlib levels: a fast one for caches the program reads back, the default for captures.
inline constexpr int kPngFastCompression = 1;
inline constexpr int kPngDefaultCompression = 6;

// Pictures larger than this in either direction are refused (PNG allows 2^31 - 1, but
// nothing this program writes comes near it and a wild size must not allocate gigabytes).
inline constexpr int kPngMaxSide = 65535;

// The PNG file's bytes; empty when the pixels are empty, too large or libpng fails.
std::string EncodePng(const PngPixels& pixels, PngLayout layout, int compression_level = kPngDefaultCompression);

enum class PngWriteResult {
  kOk,
  kEncodeFailed,  // no pixels, too large, or libpng refused
  kWriteFailed,   // the file could not be written; the old file is untouched
};

// Encodes and replaces `path` atomically (temporary file in the same folder, then rename).
// An existing file without write permission is left as it is (kWriteFailed).
PngWriteResult WritePngFile(const std::string& path, const PngPixels& pixels, PngLayout layout,
                            int compression_level = kPngDefaultCompression);

}  // namespace vantorel
