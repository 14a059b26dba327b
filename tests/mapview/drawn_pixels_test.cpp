// The record of drawn pixels: marks by rectangle and by coverage row, tiles only where
// something was drawn, a whole-canvas mark without tiles, and a resize that keeps what fits.
#include <gtest/gtest.h>

#include <vector>

#include "mapview/drawn_pixels.h"

namespace vantorel {
namespace {

constexpr int kTile = DrawnPixels::kTileSide;

TEST(DrawnPixelsTest, RectanglesAcrossTileEdgesMarkExactlyTheirPixels) {
  struct Case {
    int x, y, width, height;
  } cases[] = {{0, 0, 1, 1}, {63, 63, 2, 2}, {60, 5, 140, 3}, {-5, -5, 10, 10}, {995, 495, 20, 20}, {130, 0, 64, 500}};
  for (const Case& c : cases) {
    DrawnPixels drawn;
    drawn.Reset(1000, 500);
    drawn.MarkRect(c.x, c.y, c.width, c.height);
    for (int y = 0; y < 500; y += 1) {
      for (int x = 0; x < 1000; ++x) {
        const bool inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
        ASSERT_EQ(drawn.IsDrawn(x, y), inside) << x << "," << y << " for " << c.x << "," << c.y;
      }
    }
    EXPECT_FALSE(drawn.AllDrawn());
  }
}

TEST(DrawnPixelsTest, CoverageRowsMarkOnlyCoveredPixels) {
  DrawnPixels drawn;
  drawn.Reset(300, 100);
  std::vector<std::uint8_t> coverage(200, 0);
  coverage[0] = 255;
  coverage[63] = 1;
  coverage[64] = 9;
  coverage[199] = 200;
  drawn.MarkRow(-10, 7, coverage.data(), 200);  // starts off the surface
  drawn.MarkRow(250, 8, coverage.data(), 200);  // runs off it
  EXPECT_FALSE(drawn.IsDrawn(0, 7));            // coverage[0] lay at x = -10
  EXPECT_TRUE(drawn.IsDrawn(53, 7));
  EXPECT_TRUE(drawn.IsDrawn(54, 7));
  EXPECT_TRUE(drawn.IsDrawn(189, 7));
  EXPECT_FALSE(drawn.IsDrawn(55, 7));
  EXPECT_TRUE(drawn.IsDrawn(250, 8));
  EXPECT_FALSE(drawn.IsDrawn(251, 8));
  EXPECT_FALSE(drawn.IsDrawn(53, 6));
  EXPECT_TRUE(drawn.TileEmpty(0, 64));
  EXPECT_FALSE(drawn.TileEmpty(0, 7));
}

TEST(DrawnPixelsTest, MemoryStaysSmallForATrackAndNoneForAWholePaint) {
  // The largest map: a track across it costs its tiles and the table, far below the 20 MB of
  // one bit for every pixel; a paint over everything keeps nothing.
  DrawnPixels drawn;
  drawn.Reset(18000, 9000);
  EXPECT_EQ(drawn.MemoryBytes(), 0u);
  EXPECT_TRUE(drawn.NoneDrawn());
  for (int x = 5000; x < 9000; ++x) drawn.MarkRect(x, 3000 + x / 4, 3, 3);
  EXPECT_LT(drawn.MemoryBytes(), std::size_t{1} << 20);
  EXPECT_TRUE(drawn.IsDrawn(6000, 4500));
  drawn.MarkRect(0, 0, 18000, 9000);
  EXPECT_TRUE(drawn.AllDrawn());
  EXPECT_TRUE(drawn.IsDrawn(17999, 8999));
  EXPECT_EQ(drawn.MemoryBytes(), 0u);
  drawn.Reset(18000, 9000);
  EXPECT_TRUE(drawn.NoneDrawn());
  EXPECT_FALSE(drawn.IsDrawn(6000, 4500));
}

TEST(DrawnPixelsTest, ResizeKeepsWhatFits) {
  DrawnPixels drawn;
  drawn.Reset(200, 200);
  drawn.MarkRect(100, 100, 100, 100);
  drawn.Resize(150, 300);
  EXPECT_TRUE(drawn.IsDrawn(149, 199));
  EXPECT_FALSE(drawn.IsDrawn(149, 200));
  EXPECT_FALSE(drawn.IsDrawn(99, 150));
  drawn.Resize(400, 400);  // what was cut off does not come back
  EXPECT_FALSE(drawn.IsDrawn(160, 150));
  EXPECT_TRUE(drawn.IsDrawn(120, 120));
  drawn.MarkAll();
  drawn.Resize(500, 400);
  EXPECT_TRUE(drawn.IsDrawn(399, 399));
  EXPECT_FALSE(drawn.IsDrawn(450, 10));
  EXPECT_EQ(kTile, 64);
}

}  // namespace
}  // namespace vantorel
