// The recording canvas and the BMP reader and writer behind snapshots and the colour ramp.
#include <gtest/gtest.h>

#include "mapview/bmp_image.h"
#include "mapview/canvas.h"
#include "mapview/picture_header.h"
#include "mapview/recording_canvas.h"

namespace vantorel {
namespace {

// A pen width of 5000 is recorded as 1024 and read back as kMaxPenWidth, so wider pens are cut to
// that limit; Rgb(1, 2, 3) records as 0x030201, with red in the lowest byte.
TEST(RecordingCanvasTest, RecordsCommandsAndKeepsState) {
  RecordingCanvas canvas(100, 50);
  canvas.SetPenColour(Rgb(1, 2, 3));
  canvas.SetPenWidth(5000);
  canvas.Line(1, 2, 3, 4);
  const CanvasPoint triangle[] = {{0, 0}, {10, 0}, {5, 8}};
  canvas.Polygon(triangle);
  canvas.WriteText(3, 4, "台风 A");
  canvas.WriteText(3, 4, 42LL);
  canvas.Arc(0, 0, 10, 10, 10, 5, 5, 0);
  EXPECT_EQ(canvas.Commands(),
            (std::vector<std::string>{"pen_colour 0x030201", "pen_width 1024", "line 1 2 3 4", "polygon 0 0 10 0 5 8",
                                      "text 3 4 台风 A", "text 3 4 42", "arc 0 0 10 10 10 5 5 0"}));
  EXPECT_EQ(canvas.PenColour(), Rgb(1, 2, 3));
  EXPECT_EQ(canvas.PenWidth(), kMaxPenWidth);
  // CommandsOf picks commands by their first word, so the one line and the one arc give 2.
  EXPECT_EQ(canvas.CommandsOf({"line", "arc"}).size(), 2u);
}

TEST(RecordingCanvasTest, PixelsClearAndCopy) {
  RecordingCanvas canvas(4, 3);
  canvas.SetBackColour(0x112233);
  EXPECT_EQ(canvas.Pixel(0, 0), 0x112233u);
  // Reading at x = 4, one past the last column, gives kInvalidColour and not a colour.
  EXPECT_EQ(canvas.Pixel(4, 0), kInvalidColour);
  canvas.SetPixel(1, 1, 0xABCDEF);
  canvas.SetPixel(-1, 1, 0xABCDEF);  // dropped
  EXPECT_EQ(canvas.Pixel(1, 1), 0xABCDEFu);
  // The 2 x 2 block at (0, 0) lands with its corner at (2, 1), so the pixel at (1, 1) shows up at
  // (3, 2) and also stays where it was.
  canvas.CopyArea(canvas, 0, 0, 2, 2, 2, 1);  // overlapping copy within the canvas
  EXPECT_EQ(canvas.Pixel(3, 2), 0xABCDEFu);
  EXPECT_EQ(canvas.Pixel(1, 1), 0xABCDEFu);
  canvas.Clear();
  EXPECT_EQ(canvas.Pixel(1, 1), 0x112233u);
  canvas.SetPixel(3, 2, 0x0000FF);
  // Growing the canvas keeps the old pixels in place and fills the new area with the back colour.
  canvas.Resize(5, 5);
  EXPECT_EQ(canvas.Pixel(3, 2), 0x0000FFu);
  EXPECT_EQ(canvas.Pixel(4, 4), 0x112233u);
}

TEST(BmpImageTest, SnapshotRoundTrip) {
  RecordingCanvas canvas(5, 3);
  canvas.SetPixel(0, 0, Rgb(255, 0, 0));
  canvas.SetPixel(4, 2, Rgb(0, 0, 255));
  canvas.SetPixel(2, 1, Rgb(1, 2, 3));
  const std::string bmp = canvas.Snapshot();
  // Each row holds 5 pixels of 3 bytes, 15 bytes padded to 16, so three rows make 48 bytes after
  // the 54-byte header.
  EXPECT_EQ(bmp.size(), 54u + 3 * 16);  // rows padded to 4 bytes
  const auto raster = DecodeBmp(bmp);
  ASSERT_TRUE(raster.has_value());
  EXPECT_EQ(raster->width, 5);
  EXPECT_EQ(raster->height, 3);
  EXPECT_EQ(raster->At(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(raster->At(4, 2), Rgb(0, 0, 255));
  EXPECT_EQ(raster->At(2, 1), Rgb(1, 2, 3));
  // Pixels that were never set come back white.
  EXPECT_EQ(raster->At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(ReadPictureSize(bmp).width, 5);
}

TEST(BmpImageTest, DamagedFilesAreRefused) {
  RecordingCanvas canvas(8, 8);
  const std::string bmp = canvas.Snapshot();
  EXPECT_FALSE(DecodeBmp(bmp.substr(0, bmp.size() - 1)).has_value());  // cut short
  EXPECT_FALSE(DecodeBmp(bmp.substr(0, 20)).has_value());
  EXPECT_FALSE(DecodeBmp("").has_value());
  // Bytes 18 to 21 hold the width, little-endian, and a width of 0x7FFFFFFF must be refused.
  std::string huge = bmp;
  huge[18] = '\xFF';
  huge[19] = '\xFF';
  huge[20] = '\xFF';
  huge[21] = '\x7F';  // width 2^31 - 1
  EXPECT_FALSE(DecodeBmp(huge).has_value());
  std::string compressed = bmp;
  // Byte 30 starts the compression field, so this marks the file as compressed.
  compressed[30] = 1;  // RLE8
  EXPECT_FALSE(DecodeBmp(compressed).has_value());
}

TEST(BmpImageTest, PalettedTopDown) {
  // 2 x 2, 8 bits, top-down, palette of two colours.
  std::string b = "BM";
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint32_t v) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  u32(54 + 8 + 8);
  u32(0);
  u32(54 + 8);
  u32(40);
  u32(2);
  // A negative height of -2 marks the rows as stored top-down.
  u32(static_cast<std::uint32_t>(-2));
  u16(1);
  u16(8);
  u32(0);
  // The image size is 8: two rows of two one-byte indices, each row padded to 4 bytes.
  u32(8);
  u32(0);
  u32(0);
  u32(2);
  u32(0);
  b += std::string("\x40\x00\x00\x00\x00\xFF\x00\x00", 8);  // palette: BGR0 -> RGB(0,0,64), RGB(0,255,0)
  // Row 0 holds indices 0 and 1, row 1 holds 1 and 1, and each row ends with two padding bytes.
  b += std::string("\x00\x01\x00\x00\x01\x01\x00\x00", 8);
  const auto raster = DecodeBmp(b);
  ASSERT_TRUE(raster.has_value());
  EXPECT_EQ(raster->At(0, 0), Rgb(0, 0, 64));
  EXPECT_EQ(raster->At(1, 0), Rgb(0, 255, 0));
  EXPECT_EQ(raster->At(0, 1), Rgb(0, 255, 0));
}

TEST(FontPixelsTest, PointsAreRoundedToPixelsAt96Dpi) {
  const struct {
    int points, pixels;
  } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 3}, {3, 4}, {9, 12}, {10, 13}, {11, 15}, {99, 132}, {999, 1332}};
  for (const auto& c : cases) EXPECT_EQ(FontPixelsAt96Dpi(c.points), c.pixels) << c.points << " pt";
}

}  // namespace
}  // namespace vantorel
