/*
 * Checks ConvertImageToPng by writing 24- and 32-bit BMP and RGBA PNG inputs built in memory, each
 * pixel holding ColourAt's colour, converting them to 24-bit RGB PNG both to another file and in
 * place, and comparing every pixel. A second test walks the failure codes and shows the target
 * keeps its old bytes through each of them.
 */
#include "windows/image_converter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/png_writer.h"
#include "tests/support/png_probe.h"

namespace vantorel {
namespace {

using testing::ProbePngFile;

// Seven columns make a 24-bit BMP row 21 bytes, so MakeBmp has to pad it to 24.
constexpr int kWidth = 7, kHeight = 5;

// Every channel stays within a byte for 7 by 5: red x * 30 up to 180, green y * 50 up to 200, blue
// 200 - x - y down to 190; (2, 1) gives 0x3C32C5.
std::uint32_t ColourAt(int x, int y) {  // 0x00RRGGBB
  return static_cast<std::uint32_t>(x * 30) << 16 | static_cast<std::uint32_t>(y * 50) << 8 |
         static_cast<std::uint32_t>(200 - x - y);
}

// Both helpers write little-endian, the byte order of BMP header fields.
void Put16(std::string& s, std::uint16_t v) { s.append({char(v & 0xFF), char(v >> 8)}); }
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// An uncompressed bottom-up BMP of 24 or 32 bits a pixel (32-bit with alpha 0x80).
std::string MakeBmp(int bits) {
  // Rows are padded to a multiple of four bytes: 7 * 24 / 8 = 21 rounds up to 24, while 32 bits
  // give 28 and need none.
  const int row = ((kWidth * bits / 8) + 3) & ~3;
  std::string s = "BM";
  // File size, then a reserved zero and the pixel offset 54: a 14-byte file header plus the
  // 40-byte info header written next.
  Put32(s, 54 + row * kHeight);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, kWidth);
  // A positive height means rows are stored bottom-up, hence the loop from kHeight - 1 below.
  Put32(s, kHeight);
  Put16(s, 1);
  Put16(s, static_cast<std::uint16_t>(bits));
  // Compression 0 means uncompressed, followed by the pixel data size, the resolution in pixels
  // per metre, and zero colours used and important.
  Put32(s, 0);
  Put32(s, row * kHeight);
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  for (int y = kHeight - 1; y >= 0; --y) {
    std::string line;
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t c = ColourAt(x, y);
      // Pixels are stored blue, green, red; ExpectRgb24 still expects ColourAt exactly, so the
      // 32-bit fourth byte 0x80 must leave the colours as they are.
      line.append({char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF)});
      if (bits == 32) line.push_back(char(0x80));
    }
    line.resize(row, '\0');
    s += line;
  }
  return s;
}

std::string MakeRgbaPng() {
  std::vector<std::uint32_t> words;
  for (int y = 0; y < kHeight; ++y) {
    // Alpha x * 36 changes across each row, yet ExpectRgb24 expects ColourAt unchanged, so the
    // colours are kept without blending.
    for (int x = 0; x < kWidth; ++x) words.push_back(static_cast<std::uint32_t>(x * 36) << 24 | ColourAt(x, y));
  }
  return EncodePng({words.data(), kWidth, kWidth, kHeight}, PngLayout::kRgba32);
}

class ImageConverterTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return PrivateTempFolder() + "/conv_" + name; }
  // With opaque_colours false only the format and size are checked.
  void ExpectRgb24(const std::string& path, bool opaque_colours = true) {
    const auto probe = ProbePngFile(path);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->bit_depth, 8);
    EXPECT_EQ(probe->colour_type, PNG_COLOR_TYPE_RGB);
    ASSERT_EQ(probe->width, kWidth);
    ASSERT_EQ(probe->height, kHeight);
    if (!opaque_colours) return;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) EXPECT_EQ(probe->Rgb(x, y), ColourAt(x, y)) << x << "," << y;
    }
  }
};

TEST_F(ImageConverterTest, BmpAndPngInputsBecome24BitRgb) {
  const struct {
    const char* name;
    std::string bytes;
  } inputs[] = {{"bmp24", MakeBmp(24)}, {"bmp32", MakeBmp(32)}, {"rgba.png", MakeRgbaPng()}};
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.name);
    const std::string source = Path(input.name), target = Path(std::string(input.name) + ".out.png");
    ASSERT_TRUE(WriteFileAtomic(source, input.bytes));
    EXPECT_EQ(ConvertImageToPng(source, target, 24), kConvertOk);
    ExpectRgb24(target);
    // In place: the source is read whole before it is replaced.
    EXPECT_EQ(ConvertImageToPng(source, source, 24), kConvertOk);
    ExpectRgb24(source);
    RemoveFile(source);
    RemoveFile(target);
  }
}

TEST_F(ImageConverterTest, FailuresLeaveTheTargetAlone) {
  const std::string target = Path("kept.png");
  // A target with known bytes, so every failure below can be shown to leave it untouched.
  ASSERT_TRUE(WriteFileAtomic(target, "old"));
  EXPECT_EQ(ConvertImageToPng(Path("missing.bmp"), target), kConvertUnreadable);
  const std::string text = Path("text.bmp");
  ASSERT_TRUE(WriteFileAtomic(text, "just some text"));
  EXPECT_EQ(ConvertImageToPng(text, target), kConvertUnknownFormat);
  std::string cut = MakeRgbaPng();
  cut.resize(cut.size() / 2);
  ASSERT_TRUE(WriteFileAtomic(text, cut));
  EXPECT_EQ(ConvertImageToPng(text, target), kConvertUnknownFormat);
  std::string short_bmp = MakeBmp(24);
  // 60 bytes keep the 54-byte header but far fewer than the 5 * 24 pixel bytes it announces.
  short_bmp.resize(60);
  ASSERT_TRUE(WriteFileAtomic(text, short_bmp));
  EXPECT_EQ(ConvertImageToPng(text, target), kConvertUnknownFormat);
  ASSERT_TRUE(WriteFileAtomic(text, MakeBmp(24)));
  EXPECT_EQ(ConvertImageToPng(text, target, 8), kConvertBadDepth);
  EXPECT_EQ(ConvertImageToPng(text, Path("no/such/folder.png")), kConvertWriteFailed);
  EXPECT_EQ(*ReadWholeFile(target), "old");
  // Depth 32 gives an RGBA file even from this 24-bit BMP.
  EXPECT_EQ(ConvertImageToPng(text, target, 32), kConvertOk);
  const auto probe = ProbePngFile(target);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->colour_type, PNG_COLOR_TYPE_RGB_ALPHA);
  RemoveFile(text);
  RemoveFile(target);
}

}  // namespace
}  // namespace vantorel
