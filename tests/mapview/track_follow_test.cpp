/*
 * Tests the map-following arithmetic: where the canvas is placed to keep a position in view, how a
 * track's box grows and rounds when it crosses the seam where the map wraps, which fixes count
 * toward ACE, and how VKSR labels shorten times and storm numbers.
 */
#include "mapview/track_follow.h"

#include <gtest/gtest.h>

#include "mapview/draw/vksr_marks.h"

namespace vantorel {
namespace {

TEST(TrackFollowTest, FollowPositionsAndClamps) {
  struct Case {
    float px, py;
    MapGeometry g;
    int left, top;
  };
  // Canvas 1800 by 900 in a 1000 by 600 client area: left is 500 minus x, kept within -800..0, so
  // x 1600 gives -1100, clamped to -800; the 800-wide canvas of the last case gives 100, cut to 0,
  // then raised to 200.
  const MapGeometry map{1800, 900, 1000, 600};
  const Case cases[] = {
      {300, 100, map, 0, 0},         // near the left and top edges
      {900, 450, map, -400, -150},   // centred
      {1600, 850, map, -800, -300},  // the canvas shows its right and bottom ends
      {500, 300, map, 0, 0},         // exactly half a window in
      // A canvas smaller than the client area: both clamps apply, the second wins.
      {400, 200, MapGeometry{800, 400, 1000, 600}, 200, 200},
  };
  for (const Case& c : cases) {
    const CanvasPoint p = FollowPosition(c.px, c.py, 11, 22, c.g);
    EXPECT_EQ(p.x, c.left) << c.px;
    EXPECT_EQ(p.y, c.top) << c.py;
  }
}

TEST(TrackFollowTest, TrackBoxGrowsAcrossTheSeamBothWays) {
  const int w = 3600;
  CanvasRect east;
  // After 3600, the x of 50 is taken across the seam as 3650, so the box reaches 3700; the other
  // way, 3600 is taken as 0 and 3500 as -100.
  for (float x : {3500.f, 3550.f, 3600.f, 50.f, 100.f}) GrowTrackExtent(east, x, 400, w);
  EXPECT_EQ(east.left, 3500);
  EXPECT_EQ(east.right, 3700);
  CanvasRect west;
  for (float x : {100.f, 50.f, 3600.f, 3550.f, 3500.f}) GrowTrackExtent(west, x, 400, w);
  EXPECT_EQ(west.left, -100);
  EXPECT_EQ(west.right, 100);
  CanvasRect plain;
  // Positions round to the nearest pixel: 1410.4 gives 1410 and 650.6 gives 651.
  for (auto [x, y] : {std::pair{1400.f, 700.f}, {1410.4f, 650.6f}, {1390.f, 720.f}}) GrowTrackExtent(plain, x, y, w);
  EXPECT_EQ(plain.left, 1390);
  EXPECT_EQ(plain.right, 1410);
  EXPECT_EQ(plain.top, 651);
  EXPECT_EQ(plain.bottom, 720);
  // Huge positions from a damaged file saturate instead of overflowing.
  GrowTrackExtent(plain, 3e38f, -3e38f, w);
  EXPECT_LT(plain.top, 0);
  // Starting afresh makes a box of one rounded point, so 99.5 gives 100 on both sides.
  StartTrackExtent(plain, 99.5f, 10.2f);
  EXPECT_EQ(plain.left, 100);
  EXPECT_EQ(plain.right, 100);
  EXPECT_EQ(plain.top, 10);
}

TrackFix MakeFix(const std::string& hhmm, int wind, const std::string& type, int tokens = 8) {
  TrackFix f;
  f.hhmm = hhmm;
  f.wind = wind;
  f.type = tokens >= 8 ? type : "";
  f.token_count = tokens;
  return f;
}

TEST(TrackFollowTest, AceRule) {
  struct Case {
    TrackFix fix;
    bool counts;
  };
  // Only fixes at 00, 06, 12 or 18 with at least 34 kt count; SD, SS, MD, EX and LO are left out,
  // while an unknown or missing type counts.
  const Case cases[] = {
      {MakeFix("0000", 30, "TD"), false}, {MakeFix("0300", 35, "TS"), false}, {MakeFix("0600", 40, "SD"), false},
      {MakeFix("1200", 100, "TY"), true}, {MakeFix("1800", 34, "TS"), true},  {MakeFix("1800", 33, "TS"), false},
      {MakeFix("0000", 60, "SS"), false}, {MakeFix("0000", 60, "MD"), false}, {MakeFix("0000", 60, "EX"), false},
      {MakeFix("0000", 60, "", 6), true}, {MakeFix("0000", 60, "LO"), false}, {MakeFix("0000", 60, "XX"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(CountsForAce(c.fix), c.counts) << c.fix.hhmm << c.fix.type << c.fix.wind;
  // A fix's share is its wind squared over 10^4, so 100 kt gives exactly 1.
  EXPECT_FLOAT_EQ(AceShare(100), 1.0f);
}

TEST(VksrTextTest, TimeAndStormNumberTexts) {
  // The last two digits are dropped and up to six before them kept: 202309301800 gives 093018, and
  // 0600 gives 06.
  EXPECT_EQ(VksrTimeText("202309301800"), "093018Z");
  EXPECT_EQ(VksrTimeText("202301150600"), "011506Z");
  EXPECT_EQ(VksrTimeText("12345678"), "123456Z");
  EXPECT_EQ(VksrTimeText("0600"), "06Z");  // short tokens give what they have
  EXPECT_EQ(VksrTimeText("1"), "Z");
  EXPECT_EQ(VksrTimeText(""), "Z");
  EXPECT_EQ(VksrStormNumber("WP01", "W", true), "01W");
  EXPECT_EQ(VksrStormNumber("WP01", "", true), "WP01");
  EXPECT_EQ(VksrStormNumber("WP01", "W", false), "WP01");
  EXPECT_EQ(VksrStormNumber("7", "W", true), "7W");
}

}  // namespace
}  // namespace vantorel
