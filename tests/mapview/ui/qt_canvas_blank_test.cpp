// A bare canvas resized is not filled until something needs its pixels: whatever reads it or
// draws on it sees the back colour, a picture decoded over the whole of it is all it shows,
// and a canvas with drawing or a picture keeps them over a resize as before.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "mapview/bmp_image.h"
#include "mapview/ui/qt_canvas.h"
#include "tests/support/ui/picture_bytes.h"

namespace vantorel {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kNavy = 0x800000;

std::string PngOf(const QImage& image) { return PictureBytes(image, "PNG"); }

bool AllOf(QtCanvas& canvas, std::uint32_t colour) {
  const CanvasPixels p = canvas.Pixels();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (PixelToColour(p.data[y * p.stride + x]) != colour) return false;
    }
  }
  return true;
}

// A bare 10 x 10 canvas grown to 300 x 200: each way of reading or drawing on it.
TEST(QtCanvasBlankTest, EveryReaderSeesTheBackColourOfAResizedBareCanvas) {
  const std::vector<std::function<void(QtCanvas&)>> first_touches = {
      [](QtCanvas& c) { EXPECT_EQ(c.Pixel(250, 150), kNavy); },
      [](QtCanvas& c) { EXPECT_TRUE(AllOf(c, kNavy)); },
      [](QtCanvas& c) { EXPECT_EQ(c.Image().pixelColor(299, 199), QColor(0, 0, 0x80)); },
      [](QtCanvas& c) {
        const auto decoded = DecodeBmp(c.Snapshot(), 1 << 20);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->At(150, 100), kNavy);
      },
      [](QtCanvas& c) {
        QtCanvas target(nullptr, 300, 200);
        target.CopyArea(c, 0, 0, 300, 200, 0, 0);
        EXPECT_TRUE(AllOf(target, kNavy));
      },
      [](QtCanvas& c) {
        c.SetPenColour(kGreen);
        c.Line(0, 5, 300, 5);
        EXPECT_EQ(c.Pixel(100, 5), kGreen);
        EXPECT_EQ(c.Pixel(100, 150), kNavy);
      },
      [](QtCanvas& c) {
        c.SetPixel(3, 3, kGreen);
        EXPECT_EQ(c.Pixel(3, 3), kGreen);
        EXPECT_EQ(c.Pixel(200, 150), kNavy);
      },
      [](QtCanvas& c) {
        c.SetTextColour(kGreen);
        c.WriteText(10, 10, "Halong");
        EXPECT_EQ(c.Pixel(250, 150), kNavy);
      },
  };
  for (std::size_t i = 0; i < first_touches.size(); ++i) {
    SCOPED_TRACE(i);
    QtCanvas canvas(nullptr, 10, 10);
    canvas.SetBackColour(kNavy);
    canvas.Clear();
    canvas.Resize(300, 200);
    first_touches[i](canvas);
    EXPECT_TRUE(AllOf(canvas, kNavy) || i >= 5);
    canvas.grab();  // a paint of the canvas works either way
  }
}

TEST(QtCanvasBlankTest, APictureOverTheWholeResizedCanvasIsAllItShows) {
  QImage picture(300, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) picture.setPixel(x, y, qRgb(x % 256, y, 40));
  }
  QtCanvas canvas(nullptr, 10, 10);
  canvas.SetBackgroundPicture({});
  canvas.Resize(300, 200);
  ASSERT_TRUE(canvas.SetBackgroundPicture(PngOf(picture)));
  EXPECT_EQ(canvas.Pixel(299, 199), Rgb(299 % 256, 199, 40));
  EXPECT_EQ(canvas.Pixel(0, 0), Rgb(0, 0, 40));
  // Cleared, the picture shows again.
  canvas.SetPenColour(kGreen);
  canvas.Line(0, 0, 300, 200);
  canvas.Clear();
  EXPECT_EQ(canvas.Pixel(150, 100), Rgb(150, 100, 40));

  // A picture of the canvas's size that stops part-way leaves the back colour, not what the
  // memory held.
  QtCanvas other(nullptr, 10, 10);
  other.Resize(300, 200);
  EXPECT_FALSE(other.SetBackgroundPicture(PngOf(picture).substr(0, 120)));
  EXPECT_TRUE(AllOf(other, kWhite));
  // Written whole by the caller; a caller that fails part-way clears it.
  QtCanvas written(nullptr, 10, 10);
  written.Resize(64, 32);
  const CanvasPixels p = written.PixelsToOverwrite();
  ASSERT_NE(p.data, nullptr);
  p.data[0] = 0xFF00FF00u;
  written.Clear();
  EXPECT_TRUE(AllOf(written, kWhite));
}

TEST(QtCanvasBlankTest, DrawingAndPicturesStayOverAResizeAsBefore) {
  QtCanvas drawn(nullptr, 20, 20);
  drawn.SetPixel(5, 5, kGreen);
  drawn.Resize(40, 40);
  EXPECT_EQ(drawn.Pixel(5, 5), kGreen);
  EXPECT_EQ(drawn.Pixel(30, 30), kWhite);

  // The back colour changed after the last clear: what was there keeps the old colour.
  QtCanvas recoloured(nullptr, 20, 20);
  recoloured.SetBackColour(kNavy);
  recoloured.Resize(40, 40);
  EXPECT_EQ(recoloured.Pixel(5, 5), kWhite);
  EXPECT_EQ(recoloured.Pixel(30, 30), kNavy);

  // Blank, then grown again after the colour changed: the first part keeps its colour too.
  QtCanvas twice(nullptr, 10, 10);
  twice.Resize(20, 20);
  twice.SetBackColour(kNavy);
  twice.Resize(40, 40);
  EXPECT_EQ(twice.Pixel(15, 15), kWhite);
  EXPECT_EQ(twice.Pixel(30, 30), kNavy);
}

}  // namespace
}  // namespace vantorel
