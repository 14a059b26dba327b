// Saving and loading through the library's codecs, and moving pixels to and from a buffer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "gdip_test_support.h"
#include "platform/file_io.h"

namespace vantorel {
namespace {

using testing_gdip::MakeCanvas;
using testing_gdip::ReadAll;
using testing_gdip::ScratchFolder;

// Each char is cast to uint8_t before comparing, so prefix bytes above 0x7F, such as the PNG
// signature's first byte, match the file's bytes. An input shorter than the prefix never matches.
bool StartsWith(const std::vector<uint8_t>& bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                                                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// A file that cannot be read gives an empty vector, so StartsWith on it fails instead of
// dereferencing an empty optional.
std::vector<uint8_t> FileBytes(const std::string& path) {
  auto text = ReadWholeFile(path);
  if (!text) return {};
  return std::vector<uint8_t>(text->begin(), text->end());
}

// A 40 x 30 picture with a red block.
void Picture(GdipImage& image) {
  GdipGraphics graphics;
  MakeCanvas(image, graphics, 40, 30);
  GdipSolidBrush red;
  ASSERT_TRUE(red.Create(0xFFFF0000));
  // An ASSERT here returns only from this helper, and the calling test goes on.
  ASSERT_TRUE(graphics.FillRectangle(red, 10, 10, 10, 10));
}

TEST(GdipEncoders, ListedWithTheirFormatGuidsAndFoundExactly) {
  std::vector<GdipEncoderInfo> encoders;
  // More than one encoder is required, not just PNG.
  ASSERT_GT(ListImageEncoders(encoders), 1);
  bool png = false;
  for (const GdipEncoderInfo& e : encoders) {
    // A braced GUID text is 38 characters: 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(e.clsid.size(), 38u);
    if (e.format_id == kGdipPngFormat) {
      png = true;
      EXPECT_EQ(e.mime_type, "image/png");
      // The patterns are stored flat, count times size bytes.
      EXPECT_EQ(e.signature_patterns.size(), e.signature_count * e.signature_size);
    }
  }
  EXPECT_TRUE(png);
  EXPECT_FALSE(FindEncoderClsid(kGdipPngFormat).empty());
  EXPECT_EQ(FindEncoderClsid("{b96b3caf-0728-11d3-9d7b-0000f81ef32e}"), "");  // exact comparison
}

TEST(GdipEncoders, GuidTextsRoundTrip) {
  // The round trip only holds if GuidToText writes the same case and braces as kGdipPngFormat.
  EXPECT_EQ(GuidToText(TextToClsid(kGdipPngFormat)), kGdipPngFormat);
  std::array<uint8_t, 16> zero{};
  EXPECT_EQ(TextToClsid("not a guid"), zero);
  // A single non-hex digit anywhere makes the whole text parse to the zero-filled array.
  EXPECT_EQ(TextToClsid("{B96B3CAF-0728-11D3-9D7B-0000F81EF32G}"), zero);
}

TEST(GdipImageFiles, SavesPngAndBmpByEncoderAndLoadsThemBack) {
  GdipImage image;
  Picture(image);
  std::string png = ScratchFolder() + "/picture.png";
  std::string bmp = ScratchFolder() + "/picture.bmp";
  ASSERT_TRUE(image.SaveToFile(png, kGdipPngFormat)) << GdipStatusText();
  ASSERT_TRUE(image.SaveToFile(bmp)) << GdipStatusText();  // BMP by default
  // The PNG file signature is eight bytes.
  EXPECT_TRUE(StartsWith(FileBytes(png), "\x89PNG\r\n\x1a\n"));
  EXPECT_TRUE(StartsWith(FileBytes(bmp), "BM"));

  for (const std::string& path : {png, bmp}) {
    GdipImage loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path)) << path << " " << GdipStatusText();
    EXPECT_EQ(loaded.GetWidth(), 40);
    EXPECT_EQ(loaded.GetHeight(), 30);
    auto p = ReadAll(loaded);
    // Only the colour bits are compared, so whatever alpha a codec round trip gives does not
    // matter.
    EXPECT_EQ(p.At(15, 15) & 0xFFFFFF, 0xFF0000u) << path;
    EXPECT_EQ(p.At(5, 5) & 0xFFFFFF, 0xFFFFFFu) << path;
  }
  GdipImage from_bmp;
  ASSERT_TRUE(from_bmp.LoadFromFile(bmp));
  EXPECT_EQ(from_bmp.GetRawFormat(), kGdipBmpFormat);
  // The loaded image remembers BMP as its raw format, and that is what SaveToBytes uses without an
  // argument.
  EXPECT_TRUE(StartsWith(from_bmp.SaveToBytes(), "BM"));  // its own format when none is given
}

TEST(GdipImageFiles, FailuresLeaveStatusAndNoFile) {
  GdipImage image;
  EXPECT_FALSE(image.LoadFromFile(ScratchFolder() + "/missing.png"));
  EXPECT_NE(GdipStatus, 0);
  // A failed load leaves the wrapper empty.
  EXPECT_TRUE(image.IsEmpty());
  Picture(image);
  std::string target = ScratchFolder() + "/lower.png";
  // No encoder has this CLSID text, so the save fails before any file appears.
  EXPECT_FALSE(image.SaveToFile(target, "{b96b3caf-0728-11d3-9d7b-0000f81ef32e}"));
  EXPECT_NE(GdipStatus, 0);
  EXPECT_FALSE(FileExists(target));
  EXPECT_FALSE(image.SaveToFile(ScratchFolder() + "/no/such/folder/x.png", kGdipPngFormat));
  EXPECT_NE(GdipStatus, 0);
}

// The library answers a missing file and bytes that are no picture both with "out of
// memory"; the layer gives each its own status and text instead.
TEST(GdipImageFiles, MissingFilesAndNonPicturesGiveTheirOwnStatus) {
  const std::string text_file = ScratchFolder() + "/notes.png";
  // The contents are plain text under a .png name, so only decoding can reject them.
  ASSERT_TRUE(WriteFileAtomic(text_file, "these are notes, not a picture"));
  const std::string fifo = ScratchFolder() + "/pipe.png";
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    int status;
    const char* text;
  } cases[] = {{ScratchFolder() + "/missing.png", 10, "未找到文件"},
               {ScratchFolder(), 10, "未找到文件"},  // a folder
               {fifo, 10, "未找到文件"},             // never waited on
               {text_file, 13, "未知图像格式"}};
  // Each case starts from a loaded picture, so a failed load is seen to clear it. Anything that is
  // not a regular file gives 10, and an unrecognised regular file gives 13.
  for (const Case& c : cases) {
    GdipImage image;
    Picture(image);  // what it held goes
    EXPECT_FALSE(image.LoadFromFile(c.path)) << c.path;
    EXPECT_EQ(GdipStatus, c.status) << c.path;
    EXPECT_EQ(GdipStatusText(), c.text) << c.path;
    EXPECT_TRUE(image.IsEmpty());
  }
  ::unlink(fifo.c_str());
  GdipImage bytes;
  EXPECT_FALSE(bytes.LoadFromBytes({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
  EXPECT_EQ(GdipStatus, 13);
  // Empty bytes count as an unknown format, not a bad parameter.
  EXPECT_FALSE(bytes.LoadFromBytes({}));
  EXPECT_EQ(GdipStatus, 13);
}

TEST(GdipImageBytes, SaveToBytesAndLoadFromBytes) {
  GdipImage image;
  Picture(image);
  std::vector<uint8_t> png = image.SaveToBytes(kGdipPngFormat);
  ASSERT_TRUE(StartsWith(png, "\x89PNG\r\n\x1a\n"));
  // Exactly the encoder's bytes: the stream ends with the IEND chunk.
  ASSERT_GE(png.size(), 12u);
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");

  GdipImage loaded;
  {
    // The copy is destroyed before the image is read, so LoadFromBytes must not keep pointing into
    // it.
    std::vector<uint8_t> copy = png;
    ASSERT_TRUE(loaded.LoadFromBytes(copy)) << GdipStatusText();
  }  // the bytes are gone; the image does not need them
  EXPECT_EQ(loaded.GetWidth(), 40);
  auto p = ReadAll(loaded);
  EXPECT_EQ(p.At(15, 15) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(loaded.GetRawFormat(), kGdipPngFormat);

  GdipImage garbage;
  EXPECT_FALSE(garbage.LoadFromBytes({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
  EXPECT_NE(GdipStatus, 0);
  EXPECT_FALSE(garbage.LoadFromBytes({}));
}

TEST(GdipImagePixels, MoveBetweenABufferAndABitmapBothWays) {
  // A stride of 36 bytes is 9 words per row, so each 7-pixel row has 2 filler words after it.
  const int width = 7, height = 5, stride = 9 * 4;  // a stride wider than the row
  std::vector<uint32_t> in(static_cast<std::size_t>(stride / 4) * height, 0xDEADBEEF);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) in[static_cast<std::size_t>(y) * (stride / 4) + x] = 0xFF000000u | (y << 16) | x;
  GdipImage image;
  ASSERT_TRUE(image.CreateFromPixels(in.data(), stride, width, height)) << GdipStatusText();
  EXPECT_EQ(image.GetWidth(), width);
  std::vector<uint32_t> out(static_cast<std::size_t>(stride / 4) * height, 0);
  ASSERT_TRUE(image.ReadPixels(out.data(), stride, width, height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      EXPECT_EQ(out[static_cast<std::size_t>(y) * (stride / 4) + x], 0xFF000000u | (y << 16) | x);
  // out[7] is row 0's first padding word, still 0 from initialisation.
  EXPECT_EQ(out[width], 0u);  // padding untouched

  EXPECT_FALSE(image.ReadPixels(out.data(), stride, width + 1, height));  // larger than the bitmap
  EXPECT_FALSE(image.ReadPixels(out.data(), 4, width, height));           // stride too small
  EXPECT_EQ(GdipStatus, 2);
  // A wrapper that never held a bitmap also refuses.
  EXPECT_FALSE(GdipImage().ReadPixels(out.data(), stride, width, height));
}

TEST(GdipImagePixels, ABitmapOverOurPixelsDrawsIntoThemAndKeepsThemAlive) {
  const int width = 40, height = 20;
  bool released = false;
  auto* words = new std::vector<uint32_t>(static_cast<std::size_t>(width) * height, 0xFF102030u);
  // The deleter records when the buffer is released, so the test can see how long the bitmap keeps
  // it alive.
  std::shared_ptr<void> owner(words, [&released](void* p) {
    released = true;
    delete static_cast<std::vector<uint32_t>*>(p);
  });
  uint32_t* pixels = words->data();
  GdipImage image;
  ASSERT_TRUE(image.CreateOverPixels(owner, pixels, width * 4, width, height)) << GdipStatusText();
  // After this reset, the image's reference is the only one left.
  owner.reset();
  // The same address comes back, so drawing reaches this buffer and no copy of it.
  EXPECT_EQ(image.PixelsDrawnInto(), pixels);
  {
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.FromImage(image));
    GdipSolidBrush red;
    ASSERT_TRUE(red.Create(0xFFFF0000));
    ASSERT_TRUE(graphics.FillRectangle(red, 10, 5, 10, 10));
    graphics.Delete();
  }
  // Index 7*40+12 = 292 is pixel (12, 7), inside the rectangle at x 10..19, y 5..14. Pixel (1, 1)
  // below is outside it.
  EXPECT_EQ(pixels[7 * width + 12], 0xFFFF0000u) << "drawn straight into the buffer";
  EXPECT_EQ(pixels[1 * width + 1], 0xFF102030u);
  // Read as straight ARGB the opaque words are the same.
  std::vector<uint32_t> out(static_cast<std::size_t>(width) * height);
  // The buffer is read back through the library as well, not only through the raw pointer.
  ASSERT_TRUE(image.ReadPixels(out.data(), width * 4, width, height));
  EXPECT_EQ(out[7 * width + 12], 0xFFFF0000u);
  EXPECT_EQ(out[1 * width + 1], 0xFF102030u);
  EXPECT_FALSE(released) << "the bitmap keeps the pixels alive";

  // Any other bitmap in the wrapper lets them go.
  ASSERT_TRUE(image.CreateBitmap(4, 4));
  EXPECT_TRUE(released);
  EXPECT_EQ(image.PixelsDrawnInto(), nullptr);
  std::vector<uint32_t> small(16);
  // A stride of 3 bytes is shorter than a 4-pixel row of 16 bytes. The failure leaves no pixels
  // attached.
  EXPECT_FALSE(image.CreateOverPixels(nullptr, small.data(), 3, 4, 4));  // stride shorter than a row
  EXPECT_EQ(image.PixelsDrawnInto(), nullptr);
}

}  // namespace
}  // namespace vantorel
