// The anti-aliased layer over the real drawing library: what it draws into MapImage reaches
// the canvas only at the paint-back, "Map.png" holds the same pixels, and a failed save is
// reported without touching the cache.
#include "mapview/draw/gdip_anti_aliased_layer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "mapview/draw/radii_drawer.h"
#include "mapview/map_picture.h"
#include "tests/mapview/gdip_surface_test_support.h"

namespace vantorel {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlack = 0xFF000000u;

void FillWhite(Canvas& canvas) {
  const CanvasPixels p = canvas.Pixels();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) p.data[y * p.stride + x] = 0xFFFFFFFFu;
  }
  canvas.PixelsChanged();
}

bool White(std::uint32_t colour) { return (colour & 0xFFFFFF) == 0xFFFFFF; }
// Strongly red: the line's own colour, not a blend with the white background.
bool Red(std::uint32_t colour) { return RedOf(colour) > 200 && GreenOf(colour) < 60 && BlueOf(colour) < 60; }
// A blend of red over white: red stays full, green and blue partly there.
bool PartlyRed(std::uint32_t colour) { return RedOf(colour) > 200 && GreenOf(colour) > 20 && GreenOf(colour) < 235; }

class GdipAntiAliasedLayerTest : public GdipSurfaceTest {
 protected:
  GdipAntiAliasedLayerTest() : GdipSurfaceTest(200, 100, 1000, 600) {}
  void SetUp() override {
    GdipSurfaceTest::SetUp();
    FillWhite(host_.MapCanvas());
  }
  Canvas& canvas() { return host_.MapCanvas(); }

  GdipAntiAliasedLayer layer_;
};

TEST_F(GdipAntiAliasedLayerTest, LineReachesTheCanvasAtPaintBackAndMapPngHoldsIt) {
  layer_.Prepare(true, false);
  layer_.DrawLine(kRed, 3.0f, false, 10.0f, 50.3f, 190.0f, 50.3f);
  EXPECT_TRUE(White(canvas().Pixel(100, 50))) << "the canvas waits for the paint-back";

  std::string status;
  ASSERT_TRUE(layer_.SaveAndPaintBack(canvas(), true, &status)) << status;
  EXPECT_TRUE(Red(canvas().Pixel(100, 50)));
  EXPECT_TRUE(White(canvas().Pixel(100, 40)));
  // Anti-aliased: the edge rows of a line whose middle is off the pixel grid are blends.
  int blended = 0;
  for (int y = 47; y <= 53; ++y) blended += PartlyRed(canvas().Pixel(100, y)) ? 1 : 0;
  EXPECT_GE(blended, 1);
  // Round caps reach half the width beyond the end points.
  EXPECT_FALSE(White(canvas().Pixel(9, 50)));

  const auto map_png = ReadWholeFile(MapPngPath());
  ASSERT_TRUE(map_png);
  const auto decoded = DecodePicture(*map_png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 200);
  EXPECT_EQ(decoded->height, 100);
  EXPECT_EQ(decoded->pixels, CanvasPixelCopy(canvas()));
  // The temporary file is private and holds the same picture.
  EXPECT_EQ(GdipTempFilePath().rfind(PrivateTempFolder(), 0), 0u);
  EXPECT_EQ(ReadWholeFile(GdipTempFilePath()), map_png);
}

TEST_F(GdipAntiAliasedLayerTest, DottedLineLeavesGapsAndArcsAndTextDraw) {
  layer_.Prepare(true, false);
  layer_.DrawLine(kRed, 1.0f, true, 10.0f, 20.5f, 190.0f, 20.5f);
  layer_.DrawArc(kRed, 100.0f, 30.0f, 60.0f, 60.0f, 270.0f, 90.0f);  // northeast quarter
  layer_.DrawString(kBlack, "DejaVu Sans", 16.0f, 10.0f, 60.0f, "+12h");
  std::string status;
  ASSERT_TRUE(layer_.SaveAndPaintBack(canvas(), true, &status)) << status;

  int inked = 0, gaps = 0;
  for (int x = 20; x < 180; ++x) (White(canvas().Pixel(x, 20)) ? gaps : inked) += 1;
  EXPECT_GT(inked, 30);
  EXPECT_GT(gaps, 30);

  // The quarter from the top (130, 30) to the right (160, 60): its middle is inked, the
  // opposite quarter is not.
  const int mx = 130 + 21, my = 60 - 21;
  bool near_arc = false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) near_arc = near_arc || !White(canvas().Pixel(mx + dx, my + dy));
  }
  EXPECT_TRUE(near_arc);
  EXPECT_TRUE(White(canvas().Pixel(130 - 21, 60 + 21)));

  int dark = 0;
  for (int y = 60; y < 85; ++y) {
    for (int x = 10; x < 60; ++x) dark += RedOf(canvas().Pixel(x, y)) < 100 ? 1 : 0;
  }
  EXPECT_GT(dark, 20) << "the label is drawn";
}

TEST_F(GdipAntiAliasedLayerTest, SaveWithoutAutoDrawWritesTheCacheOnly) {
  layer_.Prepare(false, true);
  layer_.DrawLine(kRed, 3.0f, false, 10.0f, 50.0f, 190.0f, 50.0f);
  std::string status;
  ASSERT_TRUE(layer_.SaveAndPaintBack(canvas(), false, &status)) << status;
  EXPECT_TRUE(White(canvas().Pixel(100, 50)));
  const auto decoded = DecodePicture(ReadWholeFile(MapPngPath()).value_or(""));
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(Red(PixelToColour(decoded->pixels[50 * 200 + 100])));
}

TEST_F(GdipAntiAliasedLayerTest, KeptBitmapCarriesEarlierDrawingIntoTheNextCall) {
  // "AutoDraw" off and the same canvas size: the second call draws on top of the first.
  layer_.Prepare(false, false);
  layer_.DrawLine(kRed, 3.0f, false, 10.0f, 20.0f, 190.0f, 20.0f);
  layer_.Prepare(false, false);
  layer_.DrawLine(kRed, 3.0f, false, 10.0f, 80.0f, 190.0f, 80.0f);
  std::string status;
  ASSERT_TRUE(layer_.SaveAndPaintBack(canvas(), true, &status)) << status;
  EXPECT_TRUE(Red(canvas().Pixel(100, 20)));
  EXPECT_TRUE(Red(canvas().Pixel(100, 80)));
}

TEST_F(GdipAntiAliasedLayerTest, EmptyBitmapFailsWithAStatusText) {
  ReleaseMapDrawingObjects();
  std::string status;
  EXPECT_FALSE(layer_.SaveAndPaintBack(canvas(), true, &status));
  EXPECT_FALSE(status.empty());
  EXPECT_FALSE(FileExists(MapPngPath()));
}

TEST_F(GdipAntiAliasedLayerTest, AReadOnlyMapPngIsKeptForEveryUserAndTheFailureReported) {
  ASSERT_TRUE(WriteFileAtomic(MapPngPath(), "kept by the user"));
  ASSERT_EQ(::chmod(MapPngPath().c_str(), 0444), 0);  // root, whom access() lets write, too
  layer_.Prepare(false, true);
  layer_.DrawLine(kRed, 3.0f, false, 10.0f, 50.0f, 190.0f, 50.0f);
  std::string status;
  EXPECT_FALSE(layer_.SaveAndPaintBack(canvas(), true, &status));
  EXPECT_FALSE(status.empty());
  EXPECT_TRUE(Red(canvas().Pixel(100, 50)));  // still painted back
  EXPECT_EQ(ReadWholeFile(MapPngPath()), "kept by the user");
  ::chmod(MapPngPath().c_str(), 0644);
}

TEST_F(GdipAntiAliasedLayerTest, UnwritableTemporaryFileShowsTheFailureBoxAndKeepsMapPng) {
  ASSERT_TRUE(WriteFileAtomic(MapPngPath(), "older cache"));
  Globals().gdip_temp_file = Path("no such folder/gdip.png");
  ASSERT_TRUE(WriteFileAtomic(Path("Settings.ini"), "[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoDraw=1\r\n"));
  AppOptions().view_mode = ViewMode::kVksr;
  AppOptions().radii = RadiiDrawing::kAll;
  const std::string radii = Path("storm.rad");
  ASSERT_TRUE(WriteFileAtomic(radii, "2023010100+0 12.3 14.5 34 60,60,40,50\r\n"));
  SetAntiAliasedLayer(&layer_);
  DrawWindRadii(canvas(), radii);
  SetAntiAliasedLayer(nullptr);

  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(
      messages[0].text.rfind("GDI+模式下绘画出现问题。内存不足是可能导致出现问题的原因之一。\r\n问题描述：\r\n", 0), 0u)
      << messages[0].text;
  EXPECT_EQ(ReadWholeFile(MapPngPath()), "older cache");
}

}  // namespace
}  // namespace vantorel
