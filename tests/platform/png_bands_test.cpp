// The banded PNG writer: whatever the bands, threads and levels, a PNG reader gets exactly
// the pixels the single-stream writer writes; a cancel or a failed write leaves the old file.
#include "platform/png_bands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <png.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "platform/file_io.h"
#include "tests/support/png_probe.h"

namespace vantorel {
namespace {

using testing::ProbePng;

struct Picture {
  std::vector<std::uint32_t> words;
  PngPixels pixels;
};

// Map-like content: flat runs that compress across rows and bands, and noisy spots that do not.
// The stride is wider than the picture, so both writers must honour it.
Picture MakePicture(int width, int height) {
  Picture p;
  const int stride = width + 5;
  p.words.assign(static_cast<std::size_t>(stride) * height, 0xDEADBEEFu);
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const bool flat = ((x / 9) + (y / 5)) % 3 != 0;
      p.words[static_cast<std::size_t>(y) * stride + x] =
          flat ? 0xFF0C234Cu + static_cast<std::uint32_t>((y / 40) << 8) : (noise >> 3) | 0x40000000u;
    }
  }
  p.pixels = {p.words.data(), stride, width, height};
  return p;
}

void ExpectSamePixels(const std::string& banded, const std::string& single, PngLayout layout) {
  const auto a = ProbePng(banded);
  const auto b = ProbePng(single);
  ASSERT_TRUE(a) << "the banded file must read";
  ASSERT_TRUE(b);
  EXPECT_EQ(a->width, b->width);
  EXPECT_EQ(a->height, b->height);
  EXPECT_EQ(a->colour_type, layout == PngLayout::kRgb24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
  EXPECT_EQ(a->bit_depth, 8);
  EXPECT_TRUE(a->bytes == b->bytes) << "the pixels differ";
}

TEST(PngBandsTest, EveryBandingGivesTheSinglePassPixels) {
  struct Case {
    int width, height, rows_per_band, threads, level;
    PngLayout layout;
  };
  // One row a band (every band primed from the one before), bands that do not divide the
  // height, more threads than bands, the levels that pick filters differently, both layouts.
  const Case cases[] = {
      {37, 11, 1, 3, 1, PngLayout::kRgb24},   {37, 11, 4, 2, 6, PngLayout::kRgb24},
      {300, 97, 7, 4, 1, PngLayout::kRgb24},  {300, 97, 7, 4, 9, PngLayout::kRgba32},
      {1, 1, 0, 8, 1, PngLayout::kRgb24},     {5, 300, 3, 16, 0, PngLayout::kRgba32},
      {2000, 40, 2, 3, 1, PngLayout::kRgb24},  // rows longer than the 32 KiB window
      {700, 900, 0, 1, 1, PngLayout::kRgb24},  // the default band size, one thread
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " band " + std::to_string(c.rows_per_band) +
                 " threads " + std::to_string(c.threads) + " level " + std::to_string(c.level));
    const Picture p = MakePicture(c.width, c.height);
    const std::string banded = EncodePngInBands(p.pixels, c.layout, c.level, {c.threads, nullptr, c.rows_per_band});
    ExpectSamePixels(banded, EncodePng(p.pixels, c.layout, c.level), c.layout);
  }
}

TEST(PngBandsTest, BandsPrimedWithTheirPastCompressAboutAsWellAsOneStream) {
  const Picture p = MakePicture(1000, 400);
  const std::string single = EncodePng(p.pixels, PngLayout::kRgb24, 1);
  const std::string banded = EncodePngInBands(p.pixels, PngLayout::kRgb24, 1, {4, nullptr, 8});
  ASSERT_FALSE(banded.empty());
  EXPECT_LT(banded.size(), single.size() * 11 / 10);
}

TEST(PngBandsTest, RefusesWhatTheSingleStreamWriterRefuses) {
  std::uint32_t one = 0;
  for (const PngPixels& bad : {PngPixels{nullptr, 1, 1, 1}, PngPixels{&one, 1, 0, 1}, PngPixels{&one, 1, 1, 0},
                               PngPixels{&one, 0, 1, 1}, PngPixels{&one, kPngMaxSide + 1, kPngMaxSide + 1, 1}}) {
    EXPECT_TRUE(EncodePngInBands(bad, PngLayout::kRgb24, 1, {2, nullptr, 0}).empty());
  }
}

class PngBandsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = PrivateTempFolder() + "/png_bands";
    std::filesystem::remove_all(folder_);
    ASSERT_TRUE(MakeDirectoryPath(folder_));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::size_t Entries() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_)) ++n;
    return n;
  }
  std::string folder_;
};

TEST_F(PngBandsFileTest, CancelledOrUnwritableSavesLeaveTheOldFile) {
  const std::string path = folder_ + "/Map.png";
  ASSERT_TRUE(WriteFileAtomic(path, "older"));
  const Picture p = MakePicture(200, 300);
  std::atomic<bool> cancel{true};
  EXPECT_EQ(WritePngFileInBands(path, p.pixels, PngLayout::kRgb24, 1, {3, &cancel, 5}), PngWriteResult::kEncodeFailed);
  EXPECT_EQ(ReadWholeFile(path), "older");
  EXPECT_EQ(WritePngFileInBands(folder_ + "/missing/Map.png", p.pixels, PngLayout::kRgb24, 1, {3, nullptr, 5}),
            PngWriteResult::kWriteFailed);
  EXPECT_EQ(Entries(), 1u);

  cancel = false;
  ASSERT_EQ(WritePngFileInBands(path, p.pixels, PngLayout::kRgb24, 1, {3, &cancel, 5}), PngWriteResult::kOk);
  ExpectSamePixels(ReadWholeFile(path).value_or(""), EncodePng(p.pixels, PngLayout::kRgb24, 1), PngLayout::kRgb24);
  EXPECT_EQ(Entries(), 1u);

  ASSERT_TRUE(WriteFileAtomic(path, "read-only"));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(WritePngFileInBands(path, p.pixels, PngLayout::kRgb24, 1, {3, nullptr, 5}), PngWriteResult::kWriteFailed);
  EXPECT_EQ(ReadWholeFile(path), "read-only");
  EXPECT_EQ(Entries(), 1u);
}

}  // namespace
}  // namespace vantorel
