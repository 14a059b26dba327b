// The canvas guard: coordinates within a canvas's reach pass unchanged; damaged ones are cut
// to the reach or the command is skipped, and no arithmetic overflows on the way.
#include "mapview/canvas_guard.h"

#include <gtest/gtest.h>

#include <climits>
#include <tuple>

namespace vantorel {
namespace {

constexpr int kW = 200, kH = 100;  // reach: x -200..400, y -100..200

TEST(CanvasGuardTest, LinesWithinTheReachPassUnchangedAndOthersAreCutKeepingTheirSlope) {
  struct Case {
    int x1, y1, x2, y2;
    bool drawn;
    int ex1, ey1, ex2, ey2;
  } cases[] = {
      {10, 20, 190, 80, true, 10, 20, 190, 80},                  // on the canvas
      {-150, -50, 350, 150, true, -150, -50, 350, 150},          // off the surface but within the reach
      {50, 50, 2000000050, 1000000050, true, 50, 50, 350, 200},  // slope 1/2, cut at the reach's bottom
      {INT_MAX, 50, 10, 50, true, 400, 50, 10, 50},              // saturated start
      {10, INT_MIN, 10, INT_MAX, true, 10, -100, 10, 200},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, true, -100, -100, 200, 200},  // the diagonal through (0, 0)
      {INT_MAX, INT_MAX, INT_MAX, INT_MIN, false, 0, 0, 0, 0},           // wholly beyond the right
      {-1000, 500, 1000, 500, false, 0, 0, 0, 0},                        // below the reach
  };
  for (const Case& c : cases) {
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    SCOPED_TRACE(testing::Message() << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2);
    ASSERT_EQ(GuardLine(kW, kH, x1, y1, x2, y2), c.drawn);
    if (c.drawn) {
      EXPECT_EQ(std::tie(x1, y1, x2, y2), std::tie(c.ex1, c.ey1, c.ex2, c.ey2));
    }
  }
}

TEST(CanvasGuardTest, BoxesWhollyOffAreSkippedAndTheRestLimitedToTheReach) {
  int l = 0, t = 0, r = 0, b = 0;
  EXPECT_TRUE(GuardBox(kW, kH, 1, 10, 20, 30, 40, &l, &t, &r, &b));
  EXPECT_EQ(std::tie(l, t, r, b), std::make_tuple(10, 20, 30, 40));
  EXPECT_TRUE(GuardBox(kW, kH, 1, 30, 40, 10, 20, &l, &t, &r, &b));  // corners in any order, kept in order
  EXPECT_EQ(std::tie(l, t, r, b), std::make_tuple(30, 40, 10, 20));
  // A pen's width reaches onto the surface from just off it.
  EXPECT_TRUE(GuardBox(kW, kH, 3, -10, 10, -2, 20, &l, &t, &r, &b));
  EXPECT_FALSE(GuardBox(kW, kH, 1, -10, 10, -2, 20, &l, &t, &r, &b));
  EXPECT_FALSE(GuardBox(kW, kH, 1, INT_MAX - 10, 10, INT_MAX, 20, &l, &t, &r, &b));
  EXPECT_FALSE(GuardBox(kW, kH, 1, 10, INT_MIN, 20, INT_MIN + 9, &l, &t, &r, &b));
  EXPECT_FALSE(GuardBox(kW, kH, 1, 10, 500, 20, 600, &l, &t, &r, &b));
  // Partly on the canvas, far beyond on the other sides.
  EXPECT_TRUE(GuardBox(kW, kH, 1, INT_MIN, 50, std::int64_t{INT_MAX} + 9, 60, &l, &t, &r, &b));
  EXPECT_EQ(std::tie(l, t, r, b), std::make_tuple(-200, 50, 400, 60));
}

TEST(CanvasGuardTest, TextsWhollyOffAreSkipped) {
  EXPECT_TRUE(TextReachesCanvas(kW, kH, 0, 0, 30, 12));
  EXPECT_TRUE(TextReachesCanvas(kW, kH, -29, -11, 30, 12));
  EXPECT_FALSE(TextReachesCanvas(kW, kH, -30, 0, 30, 12));
  EXPECT_FALSE(TextReachesCanvas(kW, kH, 0, -12, 30, 12));
  EXPECT_FALSE(TextReachesCanvas(kW, kH, kW, 0, 30, 12));
  EXPECT_FALSE(TextReachesCanvas(kW, kH, 0, kH, 30, 12));
  EXPECT_FALSE(TextReachesCanvas(kW, kH, INT_MAX, INT_MAX, 30, 12));
  EXPECT_FALSE(TextReachesCanvas(kW, kH, INT_MIN, 5, 30, 12));
}

TEST(CanvasGuardTest, PolygonsAreSkippedWhollyOffAndCutAtTheReach) {
  std::vector<CanvasPoint> inside = {{10, 10}, {50, 10}, {30, 40}};
  const auto kept = inside;
  EXPECT_TRUE(GuardPolygon(kW, kH, 1, inside));
  EXPECT_EQ(inside.size(), kept.size());
  std::vector<CanvasPoint> off = {{INT_MAX, 10}, {INT_MAX - 5, 20}, {INT_MAX, 30}};
  EXPECT_FALSE(GuardPolygon(kW, kH, 1, off));
  // A triangle with one corner far to the right: the part within the reach keeps its edges.
  std::vector<CanvasPoint> far = {{0, 0}, {INT_MAX, 0}, {0, 50}};
  ASSERT_TRUE(GuardPolygon(kW, kH, 1, far));
  for (const CanvasPoint& p : far) {
    EXPECT_LE(p.x, 400);
    EXPECT_GE(p.x, 0);
  }
  EXPECT_EQ(far.size(), 4u);  // the far corner became two points on x = 400
}

TEST(CanvasGuardTest, CopiesAreClippedToBothSurfacesWithoutOverflow) {
  const auto plan = ClipCopy(-10, -5, 100, 50, 0, 0, 60, 40, 100, 50);
  ASSERT_TRUE(plan);
  EXPECT_EQ(std::make_tuple(plan->source_x, plan->source_y, plan->width, plan->height, plan->target_x, plan->target_y),
            std::make_tuple(0, 0, 60, 40, 10, 5));
  const auto shifted = ClipCopy(10, 10, 100, 100, -3, 0, 200, 200, 50, 50);
  ASSERT_TRUE(shifted);
  EXPECT_EQ(std::make_tuple(shifted->source_x, shifted->width, shifted->target_x), std::make_tuple(13, 50, 0));
  EXPECT_FALSE(ClipCopy(INT_MAX, 0, INT_MAX, 10, 0, 0, 60, 40, 100, 50));
  EXPECT_FALSE(ClipCopy(0, 0, 10, 10, INT_MAX, INT_MAX, 60, 40, 100, 50));
  EXPECT_FALSE(ClipCopy(0, 0, -5, 10, 0, 0, 60, 40, 100, 50));
  EXPECT_FALSE(ClipCopy(INT_MIN, 0, INT_MAX, 10, 0, 0, 60, 40, 100, 50));    // ends left of the source
  EXPECT_FALSE(ClipCopy(-10, 0, INT_MAX, 10, INT_MIN, 0, 60, 40, 100, 50));  // lands far left of the target
  const auto wide = ClipCopy(-10, 0, INT_MAX, 10, -10, 0, 60, 40, 100, 50);
  ASSERT_TRUE(wide);
  EXPECT_EQ(std::make_tuple(wide->source_x, wide->width, wide->target_x), std::make_tuple(0, 60, 0));
}

}  // namespace
}  // namespace vantorel
