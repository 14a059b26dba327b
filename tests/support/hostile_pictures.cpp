#include "tests/support/hostile_pictures.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "mapview/bmp_image.h"
#include "platform/input_limits.h"
#include "platform/png_writer.h"
#include "tests/support/test_jpeg.h"

namespace vantorel::testing {

namespace {

std::vector<std::uint32_t> Pixels(int width, int height) {
  std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  }
  return words;
}

// A baseline JPEG with a restart marker at every row of MCUs, as the build's map pictures have.
std::string Jpeg(int width, int height) { return MakeJpeg(JpegShape{width, height}); }

std::string Png(int width, int height) {
  const std::vector<std::uint32_t> words = Pixels(width, height);
  return EncodePng({words.data(), width, width, height}, PngLayout::kRgb24);
}

std::string Bmp(int width, int height) {
  const std::vector<std::uint32_t> words = Pixels(width, height);
  return EncodeBmp24({words.data(), width, width, height});
}

// Only a PNG's signature and header chunk (its checksum left zero: no reader of the size
// looks at it).
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  for (const std::uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((side >> shift) & 0xFF));
  }
  return bytes + std::string("\x08\x02\0\0\0\0\0\0\0", 9);
}

std::size_t FrameAt(const std::string& jpeg) { return jpeg.find("\xFF\xC0"); }

// A BMP of 2 x 1 pixels run-length coded (RLE8): two pixels of colour 1, then the end of the bitmap.
std::string RleBmp() {
  std::string b = "BM";
  const auto u32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto u16 = [&b](std::uint32_t v) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const std::string data("\x02\x01\x00\x01", 4);
  u32(54 + 8 + static_cast<std::uint32_t>(data.size()));
  u32(0);
  u32(54 + 8);
  u32(40);
  u32(2);
  u32(1);
  u16(1);
  u16(8);
  u32(1);  // BI_RLE8
  u32(static_cast<std::uint32_t>(data.size()));
  u32(2835);
  u32(2835);
  u32(2);
  u32(0);
  b += std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8);  // palette: red, green
  return b + data;
}

}  // namespace

std::vector<HostilePicture> HostilePictures() {
  const int cap = kMaxPictureSide;
  const std::string jpeg = Jpeg(640, 320);
  std::string filled = jpeg;
  filled.insert(FrameAt(filled), 1, '\xFF');  // a fill byte before the frame marker
  const std::string png = Png(8, 4);
  const std::string bmp = Bmp(8, 4);
  return {
      {"PNG header of 100000 x 100000", PngHeader(100000, 100000), {}, true, false, false},
      {"JPEG with a fill byte before its frame marker", filled, {640, 320}, true, true, false},
      {"JPEG cut in its frame header", jpeg.substr(0, FrameAt(jpeg) + 6), {}, false, false, false},
      {"PNG cut in its header chunk", png.substr(0, 20), {}, true, false, false},
      {"BMP cut after its header", bmp.substr(0, 54), {8, 4}, true, false, false},
      {"PNG at the side cap", Png(cap, 1), {cap, 1}, true, true, false},
      {"PNG one past the side cap", Png(cap + 1, 1), {}, true, false, false},
      {"JPEG at the side cap", Jpeg(cap, 16), {cap, 16}, true, true, false},
      {"JPEG one past the side cap", Jpeg(cap + 1, 16), {}, true, false, false},
      {"BMP at the side cap", Bmp(1, cap), {1, cap}, true, true, false},
      {"BMP one past the side cap", Bmp(1, cap + 1), {}, true, false, false},
      {"run-length coded BMP", RleBmp(), {2, 1}, false, false, true},
  };
}

}  // namespace vantorel::testing
