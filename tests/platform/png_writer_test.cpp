/*
 * Checks the single-stream PNG encoder and its file writer. Pictures whose stride is wider than
 * their width are encoded in both layouts at several compression levels, then read back through a
 * PNG probe and compared pixel by pixel. Invalid pictures encode to an empty string. WritePngFile
 * either replaces the target whole or leaves the earlier bytes in place, and its result says
 * whether encoding or writing failed.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <png.h>
#include <unistd.h>

#include <vector>

#include "platform/file_io.h"
#include "tests/support/png_probe.h"

namespace vantorel {
namespace {

using testing::ProbePng;
using testing::ProbePngFile;

// The pixels view points into words, so the two travel together and the view is only good while
// this struct's vector keeps its buffer.
struct TestPicture {
  std::vector<std::uint32_t> words;
  PngPixels pixels;
};

// Every pixel different; stride wider than the picture so the writer must honour it.
TestPicture MakePicture(int width, int height) {
  TestPicture p;
  // Each row has three padding words past the width. The checks below index rows by stride, so an
  // encoder that stepped by width would read the wrong words from the second row on.
  const int stride = width + 3;
  p.words.assign(static_cast<std::size_t>(stride) * height, 0xDEADBEEFu);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Bits 24–31 hold (7x+y) mod 256, which becomes alpha. Bits 16–23 hold x, 8–15 hold y, and
      // 0–7 hold (x+y) mod 256. At 37×11 no two pixels share a word; for example x=2, y=1 gives
      // 0x0F020103.
      p.words[static_cast<std::size_t>(y) * stride + x] =
          (static_cast<std::uint32_t>(x * 7 + y) & 0xFF) << 24 | static_cast<std::uint32_t>(x) << 16 |
          static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>((x + y) & 0xFF);
    }
  }
  p.pixels = {p.words.data(), stride, width, height};
  return p;
}

TEST(PngWriterTest, RgbAndRgbaKeepEveryPixel) {
  const TestPicture p = MakePicture(37, 11);
  for (const PngLayout layout : {PngLayout::kRgb24, PngLayout::kRgba32}) {
    // Levels 0 and 9 bracket the named fast and default levels, so every level range the encoder
    // may treat differently is covered.
    for (const int level : {0, kPngFastCompression, kPngDefaultCompression, 9}) {
      const auto probe = ProbePng(EncodePng(p.pixels, layout, level));
      ASSERT_TRUE(probe);
      EXPECT_EQ(probe->width, 37);
      EXPECT_EQ(probe->height, 11);
      EXPECT_EQ(probe->bit_depth, 8);
      EXPECT_EQ(probe->colour_type, layout == PngLayout::kRgb24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
      for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 37; ++x) {
          const std::uint32_t word = p.words[static_cast<std::size_t>(y) * p.pixels.stride + x];
          // RGB must come from the low three bytes of each word, matching word & 0xFFFFFF.
          ASSERT_EQ(probe->Rgb(x, y), word & 0xFFFFFFu) << x << "," << y;
          if (layout == PngLayout::kRgba32) {
            // Alpha is the word's top byte, stored as the fourth byte of each RGBA pixel; for x=1,
            // y=1 that is byte (1·37+1)·4+3 = 155.
            ASSERT_EQ(probe->bytes[(static_cast<std::size_t>(y) * 37 + x) * 4 + 3], word >> 24);
          }
        }
      }
    }
  }
}

// Each call breaks exactly one precondition: null data, zero width, zero height, a stride shorter
// than the width, or sides above kPngMaxSide.
TEST(PngWriterTest, RefusesEmptyOrWildPictures) {
  std::uint32_t one = 0;
  EXPECT_TRUE(EncodePng({nullptr, 1, 1, 1}, PngLayout::kRgb24).empty());
  EXPECT_TRUE(EncodePng({&one, 1, 0, 1}, PngLayout::kRgb24).empty());
  EXPECT_TRUE(EncodePng({&one, 1, 1, 0}, PngLayout::kRgb24).empty());
  EXPECT_TRUE(EncodePng({&one, 0, 1, 1}, PngLayout::kRgb24).empty());  // stride shorter than a row
  EXPECT_TRUE(EncodePng({&one, kPngMaxSide + 1, kPngMaxSide + 1, 1}, PngLayout::kRgb24).empty());
}

TEST(PngWriterTest, FileIsReplacedWholeOrNotAtAll) {
  const std::string folder = PrivateTempFolder() + "/pngw";
  ASSERT_TRUE(MakeDirectoryPath(folder));
  const std::string path = folder + "/out.png";
  ASSERT_TRUE(WriteFileAtomic(path, "old"));
  const TestPicture p = MakePicture(5, 4);
  // Encoding fails before anything is written, so the old bytes remain and the result names
  // encoding rather than writing.
  EXPECT_EQ(WritePngFile(path, {nullptr, 0, 0, 0}, PngLayout::kRgb24), PngWriteResult::kEncodeFailed);
  EXPECT_EQ(*ReadWholeFile(path), "old");
  // Here the picture encodes but the parent folder does not exist, so the result is kWriteFailed.
  EXPECT_EQ(WritePngFile(folder + "/missing/out.png", p.pixels, PngLayout::kRgb24), PngWriteResult::kWriteFailed);
  EXPECT_EQ(WritePngFile(path, p.pixels, PngLayout::kRgb24), PngWriteResult::kOk);
  const auto probe = ProbePngFile(path);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->width, 5);
  // A picture the user made read-only is not replaced by the rename.
  ASSERT_TRUE(WriteFileAtomic(path, "kept"));
  // Mode 0444 removes write permission from the existing target.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(WritePngFile(path, p.pixels, PngLayout::kRgb24), PngWriteResult::kWriteFailed);
  EXPECT_EQ(*ReadWholeFile(path), "kept");
  // Only the file is removed; the folder under the private temporary folder is left.
  RemoveFile(path);
}

}  // namespace
}  // namespace vantorel
