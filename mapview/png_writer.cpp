/*
 * Checks the pixel view, then hands it to the platform PNG writer as 24-bit RGB, reporting success
 * only when that writer returns kOk.
 */
#include "mapview/png_writer.h"

#include "platform/png_writer.h"

namespace vantorel {

bool WritePngFile(const std::string& path, const PixelView& pixels, int compression_level) {
  if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 || pixels.stride_words < pixels.width) return false;
  const PngPixels source{pixels.data, pixels.stride_words, pixels.width, pixels.height};
  return WritePngFile(path, source, PngLayout::kRgb24, compression_level) == PngWriteResult::kOk;
}

}  // namespace vantorel
