// Cutting a line to a box: the part inside is kept with its slope, an end inside keeps its
// exact value, and nothing undefined comes out of a damaged coordinate.
#include "mapview/line_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantorel {
namespace {

// The box [0, 16] x [0, 16]: powers of two, so every cut below is exact.
constexpr double kLeft = 0, kTop = 0, kRight = 16, kBottom = 16;

TEST(LineClipTest, KeepsThePartInsideTheBox) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    bool kept;
    double ex1, ey1, ex2, ey2;  // the ends when kept; otherwise the ends stay as given
  } cases[] = {
      {"inside", 2, 3, 14, 12, true, 2, 3, 14, 12},
      {"inside, drawn backwards", 14, 12, 2, 3, true, 14, 12, 2, 3},
      {"wholly left", -8, 2, -1, 14, false, 0, 0, 0, 0},
      {"wholly right", 17, 2, 40, 14, false, 0, 0, 0, 0},
      {"wholly above", 2, -8, 14, -1, false, 0, 0, 0, 0},
      {"wholly below", 2, 17, 14, 40, false, 0, 0, 0, 0},
      {"crossing the left edge", -8, 8, 8, 8, true, 0, 8, 8, 8},
      {"crossing the right edge", 8, 8, 24, 8, true, 8, 8, 16, 8},
      {"crossing the top edge", 8, -8, 8, 8, true, 8, 0, 8, 8},
      {"crossing the bottom edge", 8, 8, 8, 24, true, 8, 8, 8, 16},
      {"crossing two edges", -16, 8, 48, 8, true, 0, 8, 16, 8},
      {"crossing a corner's two edges", -8, 8, 8, -8, true, 0, 0, 0, 0},  // touches (0, 0) only
      {"passing a corner", -8, 7, 7, -8, false, 0, 0, 0, 0},
      {"diagonal through the box", -16, -16, 48, 48, true, 0, 0, 16, 16},
      {"sloped, cut at two edges", -8, 4, 24, 12, true, 0, 6, 16, 10},
      {"a point inside", 5, 5, 5, 5, true, 5, 5, 5, 5},
      {"a point outside", 17, 5, 17, 5, false, 0, 0, 0, 0},
      {"a point on an edge", 16, 5, 16, 5, true, 16, 5, 16, 5},
      {"parallel to an edge, outside", -1, 0, -1, 16, false, 0, 0, 0, 0},
      {"parallel to an edge, inside", 1, -8, 1, 24, true, 1, 0, 1, 16},
      {"along an edge", 0, 0, 0, 16, true, 0, 0, 0, 16},
      {"along an edge, beyond both ends", 16, -8, 16, 24, true, 16, 0, 16, 16},
      {"ending on an edge from outside", -4, 4, 0, 4, true, 0, 4, 0, 4},
      {"not a number", nan, 4, 8, 4, false, 0, 0, 0, 0},
      {"infinitely far", -inf, 4, 8, 4, false, 0, 0, 0, 0},
      {"infinitely far end", 8, 4, 8, inf, false, 0, 0, 0, 0},
      {"a difference beyond the double range", -1e308, 4, 1e308, 4, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    ASSERT_EQ(ClipLineToBox(x1, y1, x2, y2, kLeft, kTop, kRight, kBottom), c.kept);
    if (c.kept) {
      EXPECT_EQ(x1, c.ex1);
      EXPECT_EQ(y1, c.ey1);
      EXPECT_EQ(x2, c.ex2);
      EXPECT_EQ(y2, c.ey2);
    } else if (!std::isnan(c.x1)) {
      EXPECT_EQ(x1, c.x1);
      EXPECT_EQ(y1, c.y1);
      EXPECT_EQ(x2, c.x2);
      EXPECT_EQ(y2, c.y2);
    }
  }
}

TEST(LineClipTest, AFarOffEndIsCutNearTheEdge) {
  // A damaged file's fix 2^40 px west of a fix inside: the kept part runs from the left edge.
  double x1 = -1099511627776.0, y1 = 8, x2 = 12, y2 = 8;
  ASSERT_TRUE(ClipLineToBox(x1, y1, x2, y2, kLeft, kTop, kRight, kBottom));
  EXPECT_NEAR(x1, 0, 1e-3);
  EXPECT_EQ(y1, 8);
  EXPECT_EQ(x2, 12);
  EXPECT_EQ(y2, 8);
}

}  // namespace
}  // namespace vantorel
