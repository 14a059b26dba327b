// Map pictures are the user's own files: the JPEG, PNG and BMP headers and decoders must
// read any bytes without reading out of bounds, give the header's size to the caller before
// anything large is reserved, and never write past the rows the caller handed over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "mapview/bmp_image.h"
#include "mapview/map_picture.h"
#include "platform/input_limits.h"

namespace {
// The target's own pixel budget, far below kMaxPictureSide squared (4 GB of pixels): larger
// pictures are refused, as the map view refuses oversized headers, so each run stays fast and
// within the fuzzer's 2 GB memory limit.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vantorel::PictureSize header = vantorel::ReadPictureSize(bytes);
  if (header.Valid() && (header.width > vantorel::kMaxPictureSide || header.height > vantorel::kMaxPictureSide)) {
    std::abort();
  }

  for (int scale = 0; scale <= 10; ++scale) {
    if (vantorel::MapPictureSizeAccepted(header, scale) && !header.Valid()) std::abort();
  }
  const bool ours = vantorel::DecoderReadsPictureKind(bytes);
  std::vector<std::uint32_t> pixels;
  int calls = 0;
  bool over_budget = false;
  const bool ok = vantorel::DecodePictureInto(bytes, [&](int width, int height, int* stride) -> std::uint32_t* {
    ++calls;
    // The decoders report the size the header gave.
    if (width != header.width || height != header.height) std::abort();
    if (std::int64_t{width} * height > kMaxPixels) {
      over_budget = true;
      return nullptr;
    }
    // One spare word a row, so a decoder that ignores the stride is caught.
    *stride = width + 1;
    pixels.assign(static_cast<std::size_t>(*stride) * static_cast<std::size_t>(height), 0);
    return pixels.data();
  });
  if (calls > 1 || (ok && calls != 1) || (ok && !ours)) std::abort();
  // Found without a buffer for the picture (as the recording canvas finds it), the verdict is
  // the decoders' own.
  if (!over_budget && vantorel::PictureDecodes(bytes) != ok) std::abort();
  if (ok) {
    // Every pixel is opaque: the canvas has no transparency.
    for (int y = 0; y < header.height; ++y) {
      for (int x = 0; x < header.width; ++x) {
        if ((pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(header.width + 1) + x] >> 24) != 0xFF) {
          std::abort();
        }
      }
    }
  }
  if (const auto raster = vantorel::DecodeBmp(bytes, kMaxPixels)) {
    if (raster->colours.size() != static_cast<std::size_t>(raster->width) * static_cast<std::size_t>(raster->height)) {
      std::abort();
    }
  }
  return 0;
}
