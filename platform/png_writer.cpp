#include "platform/png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "platform/file_io.h"

namespace vantorel {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// Fills one output row from one row of pixel words.
void PackRow(const std::uint32_t* in, int width, bool alpha, png_byte* out) {
  if (alpha) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = in[x];
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
      out[3] = static_cast<png_byte>(p >> 24);
      out += 4;
    }
  } else {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = in[x];
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
      out += 3;
    }
  }
}

// The libpng part, kept free of objects with destructors between setjmp and longjmp.
bool EncodeInto(const PngPixels& pixels, bool alpha, int level, png_byte* row, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, FlushNothing);
  png_set_compression_level(png, std::clamp(level, 0, 9));
  // Map pictures are large, flat areas with sharp edges: the "sub" and "up" filters catch
  // nearly all of what the adaptive choice of all five would, at a fraction of the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, level <= 3 ? PNG_FILTER_SUB : (PNG_FILTER_SUB | PNG_FILTER_UP));
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < pixels.height; ++y) {
    PackRow(pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride, pixels.width, alpha, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodePng(const PngPixels& pixels, PngLayout layout, int compression_level) {
  if (pixels.data == nullptr || pixels.width <= 0 || pixels.height <= 0 || pixels.width > kPngMaxSide ||
      pixels.height > kPngMaxSide || pixels.stride < pixels.width) {
    return {};
  }
  const bool alpha = layout == PngLayout::kRgba32;
  std::vector<png_byte> row(static_cast<std::size_t>(pixels.width) * (alpha ? 4 : 3));
  std::string out;
  // A rough guess at the compressed size saves most of the reallocations.
  out.reserve(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) / 8 + 1024);
  if (!EncodeInto(pixels, alpha, compression_level, row.data(), &out)) return {};
  return out;
}

PngWriteResult WritePngFile(const std::string& path, const PngPixels& pixels, PngLayout layout, int compression_level) {
  // The rename would replace a picture the user made read-only, which a write must not.
  if (!MayReplaceFile(path)) return PngWriteResult::kWriteFailed;
  const std::string bytes = EncodePng(pixels, layout, compression_level);
  if (bytes.empty()) return PngWriteResult::kEncodeFailed;
  return WriteFileAtomic(path, bytes) ? PngWriteResult::kOk : PngWriteResult::kWriteFailed;
}

}  // namespace vantorel
