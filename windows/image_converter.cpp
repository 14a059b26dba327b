/*
 * Turns a BMP or PNG file into a 24-bit or 32-bit PNG. The source is read whole under a byte cap,
 * and its format is picked by its leading signature bytes. It is then decoded into one 0xAARRGGBB
 * word per pixel, and those words are handed to the shared PNG writer. Each failure maps to one of
 * the kConvert codes.
 */
#include "windows/image_converter.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "mapview/bmp_image.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/png_writer.h"

namespace vantorel {
namespace {

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint32_t> words;  // 0xAARRGGBB
};

// The header is read first so the size caps apply before the pixel buffer is allocated. The pixel
// product is computed in long long so that two sides below kPngMaxSide cannot overflow.
bool DecodePngBytes(const std::string& bytes, Decoded& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kPngMaxSide) ||
      image.height > static_cast<png_uint_32>(kPngMaxSide) ||
      static_cast<long long>(image.width) * image.height > kMaxConvertPixels) {
    png_image_free(&image);
    return false;
  }
  // B, G, R, A bytes in memory: the native pixel word 0xAARRGGBB.
  image.format = PNG_FORMAT_BGRA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.words.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  // A row stride of 0 lets libpng use packed rows of width × 4 bytes, which matches the words
  // buffer.
  if (!png_image_finish_read(&image, nullptr, out.words.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// DecodeBmp takes the same pixel cap, and an empty raster is refused. Each colour becomes a pixel
// word through ColourToPixel.
bool DecodeBmpBytes(const std::string& bytes, Decoded& out) {
  auto raster = DecodeBmp(bytes, kMaxConvertPixels);
  if (!raster || raster->Empty()) return false;
  out.width = raster->width;
  out.height = raster->height;
  out.words.resize(raster->colours.size());
  for (std::size_t i = 0; i < raster->colours.size(); ++i) out.words[i] = ColourToPixel(raster->colours[i]);
  return true;
}

}  // namespace

int ConvertImageToPng(const std::string& source, const std::string& target, int bits_per_pixel) {
  if (bits_per_pixel != 24 && bits_per_pixel != 32) return kConvertBadDepth;
  const auto bytes = ReadWholeFile(source, kMaxConvertSourceBytes);
  if (!bytes) return kConvertUnreadable;
  Decoded picture;
  // The PNG signature is checked first and "BM" only otherwise. Files shorter than either
  // signature fail the length test instead of being compared past their end.
  const bool is_png = bytes->size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes->data()), 0, 8) == 0;
  const bool is_bmp = bytes->size() >= 2 && bytes->compare(0, 2, "BM") == 0;
  if (!(is_png ? DecodePngBytes(*bytes, picture) : is_bmp && DecodeBmpBytes(*bytes, picture))) {
    return kConvertUnknownFormat;
  }
  const PngPixels pixels{picture.words.data(), picture.width, picture.width, picture.height};
  // An encode failure counts as an unusable source. A write failure, or any other result, falls
  // through to kConvertWriteFailed.
  switch (WritePngFile(target, pixels, bits_per_pixel == 24 ? PngLayout::kRgb24 : PngLayout::kRgba32)) {
    case PngWriteResult::kOk:
      return kConvertOk;
    case PngWriteResult::kEncodeFailed:
      return kConvertUnknownFormat;
    case PngWriteResult::kWriteFailed:
      break;
  }
  return kConvertWriteFailed;
}

}  // namespace vantorel
