#pragma once
// "Map.png" as the map surface writes it: the program's own PNG writer (platform/png_writer.h)
// for 24-bit RGB straight from 32-bit pixels, replaced atomically so a crash or a full disk
// never leaves half a file.
#include <cstdint>
#include <string>

namespace vantorel {

// 0xAARRGGBB words (bytes B, G, R, A in memory), rows top to bottom; alpha is dropped.
struct PixelView {
  const std::uint32_t* data = nullptr;
  int stride_words = 0;
  int width = 0;
  int height = 0;
};

// zlib levels: 1 for caches written often, 6 (the library's default) for pictures users keep.
inline constexpr int kPngFastLevel = 1;
inline constexpr int kPngDefaultLevel = 6;

// False when the pixels are empty, the folder cannot take a new file, the existing file is
// read-only, or writing fails; the old file is then left as it was.
bool WritePngFile(const std::string& path, const PixelView& pixels, int compression_level);

}  // namespace vantorel
