/*
 * Reads BMP bytes into a top-row-first ColourRaster and writes canvas pixels as a 24-bit BMP. The
 * decoder reads the header with little-endian helpers, rejects unsupported or oversized pictures,
 * builds the palette for indexed formats, and checks that every row fits in the buffer before
 * reading any pixel. The encoder writes a fixed 54-byte header and then the rows from the bottom
 * up, each padded to four bytes.
 */
#include "mapview/bmp_image.h"

#include <cstring>
#include <limits>

#include "platform/input_limits.h"

namespace vantorel {

namespace {

// Little-endian read with no bounds check; callers keep at + 1 inside the buffer.
std::uint32_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8);
}
std::uint32_t U32(std::string_view b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }
std::int32_t I32(std::string_view b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

void PutU16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void PutU32(std::string& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace

std::optional<ColourRaster> DecodeBmp(std::string_view b, std::int64_t max_pixels) {
  // 26 bytes cover every header field the 12-byte core branch reads; the 40-byte branch checks for
  // 54 itself.
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const std::uint32_t data_offset = U32(b, 10);
  const std::uint32_t header_size = U32(b, 14);
  std::int64_t width = 0, height = 0;
  int bits = 0;
  std::uint32_t compression = 0, palette_count = 0;
  std::size_t palette_entry = 4;
  if (header_size == 12) {  // OS/2 core header
    width = U16(b, 18);
    // The core header's height is signed so it can be negative; its width is unsigned.
    height = static_cast<std::int16_t>(U16(b, 20));
    bits = static_cast<int>(U16(b, 24));
    palette_entry = 3;
  } else if (header_size >= 40 && b.size() >= 14 + 40) {
    width = I32(b, 18);
    height = I32(b, 22);
    bits = static_cast<int>(U16(b, 28));
    compression = U32(b, 30);
    palette_count = U32(b, 46);
  } else {
    return std::nullopt;
  }
  // BI_RGB, or BI_BITFIELDS for 32-bit pictures in the common X8R8G8B8 layout.
  if (compression != 0 && !(compression == 3 && bits == 32)) return std::nullopt;
  // A negative height marks rows stored top first.
  const bool top_down = height < 0;
  if (top_down) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxCanvasSide * 4 || height > kMaxCanvasSide * 4) return std::nullopt;
  // Both sides are capped above, so the product cannot overflow 64 bits.
  if (width * height > max_pixels) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;

  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    // A count of 0 or above 2^bits means the full palette: 256 entries at 8 bits.
    std::uint32_t count = palette_count == 0 || palette_count > (1u << bits) ? (1u << bits) : palette_count;
    const std::size_t at = 14 + header_size;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t p = at + i * palette_entry;
      // A palette cut short by the file end stops here; pixel values past its end read as black.
      if (p + 3 > b.size()) break;
      palette.push_back(Rgb(static_cast<std::uint8_t>(b[p + 2]), static_cast<std::uint8_t>(b[p + 1]),
                            static_cast<std::uint8_t>(b[p])));
    }
  }
  // Rows are padded to 32 bits: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words, 12 bytes.
  const std::size_t row_bytes = ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
  // Written as a subtraction so the sum cannot overflow; once it passes, every byte read below
  // lies inside the buffer.
  if (data_offset > b.size() || row_bytes * static_cast<std::size_t>(height) > b.size() - data_offset) {
    return std::nullopt;
  }
  ColourRaster raster;
  raster.width = static_cast<int>(width);
  raster.height = static_cast<int>(height);
  raster.colours.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int64_t row = 0; row < height; ++row) {
    const std::size_t src = data_offset + static_cast<std::size_t>(row) * row_bytes;
    const std::int64_t y = top_down ? row : height - 1 - row;
    std::uint32_t* dst = raster.colours.data() + static_cast<std::size_t>(y * width);
    for (std::int64_t x = 0; x < width; ++x) {
      std::uint32_t colour = 0;
      const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(b[src + at]); };
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
          // Pixels pack from the high bit: at 4 bits, x = 3 is bit 12, byte 1, shift 8 - 4 - 4 =
          // 0, the low nibble.
          const std::uint32_t value = (byte(bit / 8) >> (8 - bits - static_cast<int>(bit % 8))) & ((1u << bits) - 1);
          colour = value < palette.size() ? palette[value] : 0;
          break;
        }
        case 16: {
          const std::uint32_t v = byte(x * 2) | (static_cast<std::uint32_t>(byte(x * 2 + 1)) << 8);
          // Each 5-bit channel is scaled to 0..255: 31 gives 255, 16 gives 131.
          colour = Rgb(static_cast<int>(((v >> 10) & 31) * 255 / 31), static_cast<int>(((v >> 5) & 31) * 255 / 31),
                       static_cast<int>((v & 31) * 255 / 31));
          break;
        }
        case 24:
          // The file holds blue, green, red; Rgb puts them into 0x00BBGGRR.
          colour = Rgb(byte(x * 3 + 2), byte(x * 3 + 1), byte(x * 3));
          break;
        case 32:
          colour = Rgb(byte(x * 4 + 2), byte(x * 4 + 1), byte(x * 4));
          break;
      }
      dst[x] = colour;
    }
  }
  return raster;
}

std::string EncodeBmp24(const CanvasPixelsView& pixels) {
  // A view with no data encodes as a 0 x 0 picture, the bare 54-byte header.
  const int width = pixels.data ? pixels.width : 0;
  const int height = pixels.data ? pixels.height : 0;
  // Three bytes a pixel, rounded up to four: width 3 gives 9, padded to 12.
  const std::size_t row_bytes = ((static_cast<std::size_t>(width) * 3 + 3) / 4) * 4;
  const std::size_t image_bytes = row_bytes * static_cast<std::size_t>(height);
  std::string out;
  out.reserve(54 + image_bytes);
  out += "BM";
  PutU32(out, static_cast<std::uint32_t>(54 + image_bytes));
  PutU32(out, 0);
  // Pixel data starts right after the 14-byte file header and the 40-byte info header.
  PutU32(out, 54);
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(width));
  // A positive height means bottom-up rows, so the loop below starts at the last row.
  PutU32(out, static_cast<std::uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(image_bytes));
  PutU32(out, 3780);  // 96 dpi in pixels per metre
  PutU32(out, 3780);
  PutU32(out, 0);
  PutU32(out, 0);
  // Only the first width x 3 bytes are rewritten for each row, so the padding stays zero.
  std::string row(row_bytes, '\0');
  for (int y = height - 1; y >= 0; --y) {
    const std::uint32_t* src = pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride;
    for (int x = 0; x < width; ++x) {
      // The low byte of the 0xAARRGGBB word is blue, written first; alpha is dropped.
      row[static_cast<std::size_t>(x) * 3] = static_cast<char>(src[x] & 0xFF);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>((src[x] >> 8) & 0xFF);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>((src[x] >> 16) & 0xFF);
    }
    out += row;
  }
  return out;
}

}  // namespace vantorel
