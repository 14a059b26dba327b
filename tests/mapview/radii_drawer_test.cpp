/*
 * Tests the wind-radii drawing: the colour for each wind threshold, the conversion of a radius to
 * fractions of the map, the exact arcs and lines recorded for sample text, and the paths chosen by
 * the radii option and the view look. The text entry point runs on a RecordingCanvas with scripted
 * services that count pauses. The file entry point can also draw through a recording layer when
 * the look and its setting allow it.
 */
#include "mapview/draw/radii_drawer.h"

#include <gtest/gtest.h>

#include "drawing_test_support.h"
#include "mapview/recording_canvas.h"
#include "platform/scripted_services.h"

namespace vantorel {
namespace {

using testing_support::DrawingProgramFolder;
using testing_support::RecordingLayer;
using testing_support::ScopedLayer;

TEST(RadiiDrawerTest, ThresholdColourBoundaries) {
  struct Case {
    int kt;
    std::uint32_t colour;
  };
  // The pairs straddle each band edge: the colour changes at 24, 34, 50 and 64, and a negative
  // threshold falls in the lowest band.
  const Case cases[] = {{0, 0xFFFFFF},  {23, 0xFFFFFF}, {24, 0x00FF00}, {33, 0x00FF00},  {34, 0x00FFFF}, {49, 0x00FFFF},
                        {50, 0x0080FF}, {63, 0x0080FF}, {64, 0x0000FF}, {140, 0x0000FF}, {-5, 0xFFFFFF}};
  for (const Case& c : cases) EXPECT_EQ(RadiiThresholdColour(c.kt), c.colour) << c.kt;
}

TEST(RadiiDrawerTest, LonFractionDoublesAtSixtyDegrees) {
  // At 60 degrees the cosine is one half, so the same radius covers twice the longitude fraction
  // it covers at the equator, whatever the latitude's sign.
  EXPECT_NEAR(RadiusToLonFraction(60, 60.0f), 2 * RadiusToLonFraction(60, 0.0f), 1e-6);
  EXPECT_FLOAT_EQ(RadiusToLonFraction(60, -60.0f), RadiusToLonFraction(60, 60.0f));
  EXPECT_NEAR(RadiusToLatFraction(60), 60 / 40032.642882722655 * 3.704, 1e-9);
}

TEST(RadiiDrawerTest, OutlineOfTheExampleLine) {
  DrawingProgramFolder folder("radii_example");
  ScriptedServices services;
  ScopedServices scoped(&services);
  RecordingCanvas canvas(3600, 1800);
  // One fix at 12.3N 140.5E with threshold 34 and four radii gives one quadrant arc per radius and
  // four short lines joining each arc to the next.
  DrawWindRadiiText(canvas, "2023010100+0 12.3 140.5 34 60,60,40,50\r\n", nullptr);
  const std::vector<std::string> expected = {
      "pen_width 1", "pen_style 1", "pen_colour 0x00FFFF",
      // at the fix (140.5E 12.3N -> 1405, 777)
      "arc 1395 767 1415 787 1415 777 1405 767", "arc 1395 767 1415 787 1405 787 1415 777",
      "arc 1398 770 1412 784 1398 777 1405 784", "arc 1396 769 1414 785 1405 769 1396 777", "line 1405 769 1405 767",
      "line 1415 777 1415 777", "line 1405 787 1405 784", "line 1398 777 1396 777",
      // the copy one map width to the right (the fix is in the western half), off the canvas
      "arc 4995 767 5015 787 5015 777 5005 767", "arc 4995 767 5015 787 5005 787 5015 777",
      "arc 4998 770 5012 784 4998 777 5005 784", "arc 4996 769 5014 785 5005 769 4996 777", "line 5005 769 5005 767",
      "line 5015 777 5015 777", "line 5005 787 5005 784", "line 4998 777 4996 777"};
  // The radius 60 gives arcs 10 pixels from the centre and the 40 gives 7. The 50 gives 9 across
  // but 8 down, because away from the equator a radius spans more longitude than latitude.
  EXPECT_EQ(canvas.Commands(), expected);
  EXPECT_EQ(services.PauseCount(), 1u);
}

TEST(RadiiDrawerTest, LinesAndGroupsThatDrawNothing) {
  DrawingProgramFolder folder("radii_skips");
  ScriptedServices services;
  ScopedServices scoped(&services);
  RecordingCanvas canvas(3600, 1800);
  const std::string text =
      "2023010100+0 12.3 140.5\r\n"                   // no groups
      "2023010100+0 0 140.5 34 60,60,40,50\r\n"       // latitude 0
      "2023010100+0 90 140.5 34 60,60,40,50\r\n"      // pole: skipped
      "2023010100+0 -91.5 140.5 34 60,60,40,50\r\n"   // beyond the pole
      "2023010100+0 20 140.5 34  50 60,60,40,50\r\n"  // empty first group, second still in place
      "2023010100+0 20 140.5 64 60,60,40\r\n";        // three radii only
  DrawWindRadiiText(canvas, text, nullptr);
  // Only the line with the empty token draws. Its colour in the 50 band shows which group was
  // read, and its four arcs plus their seam copy make the eight arcs.
  EXPECT_EQ(canvas.CommandsOf({"pen_colour"}), std::vector<std::string>{"pen_colour 0x0080FF"});
  EXPECT_EQ(canvas.CommandsOf({"arc"}).size(), 8u);
  EXPECT_EQ(services.PauseCount(), 6u);  // after every line, drawn or not
}

TEST(RadiiDrawerTest, RadiiAreBoundedToTheMap) {
  DrawingProgramFolder folder("radii_bound");
  ScriptedServices services;
  ScopedServices scoped(&services);
  RecordingCanvas canvas(360, 180);
  // A latitude just short of the pole still draws. The radii are huge, huge, negative and zero,
  // which checks both the upper and the lower bound.
  DrawWindRadiiText(canvas, "x 89.9999 10 34 999999,999999,-5,0\r\n", nullptr);
  const auto arcs = canvas.CommandsOf({"arc"});
  ASSERT_EQ(arcs.size(), 8u);
  // northeast: rx bounded to 360, ry to 180 (rounding adds 0.5 and truncates toward zero);
  // southwest: a negative radius is a point.
  EXPECT_EQ(arcs[0], "arc -349 -179 370 180 370 0 10 -179");
  EXPECT_EQ(arcs[2], "arc 10 0 10 0 10 0 10 0");
}

TEST(RadiiDrawerTest, WestLongitudeAndSeamCopyToTheLeft) {
  DrawingProgramFolder folder("radii_west");
  ScriptedServices services;
  ScopedServices scoped(&services);
  RecordingCanvas canvas(360, 180);
  DrawWindRadiiText(canvas, "x 10 -10 34 0,0,0,0\r\n", nullptr);  // 10W -> 350
  const auto arcs = canvas.CommandsOf({"arc"});
  ASSERT_EQ(arcs.size(), 8u);
  // 10W becomes x 350 and 10N becomes y 80. A fix in the eastern half is copied one map width to
  // the left, to 350 - 360 = -10, which rounds to -9.
  EXPECT_EQ(arcs[0], "arc 350 80 350 80 350 80 350 80");
  EXPECT_EQ(arcs[4], "arc -9 80 -9 80 -9 80 -9 80");
}

TEST(RadiiDrawerTest, OptionNoneReadsNothing) {
  DrawingProgramFolder folder("radii_none", "[VKSRMode]\r\nNoSawtooth=1\r\n");
  ScriptedServices services;
  ScopedServices scoped(&services);
  RecordingLayer layer;
  ScopedLayer scoped_layer(&layer);
  // With radii off nothing is read or drawn: no canvas commands, no layer calls and no pauses.
  AppOptions().radii = RadiiDrawing::kOff;
  AppOptions().view_mode = ViewMode::kVksr;
  RecordingCanvas canvas(360, 180);
  DrawWindRadii(canvas, folder.File("a.rad", "x 10 20 34 60,60,60,60\r\n"));
  EXPECT_TRUE(canvas.Commands().empty());
  EXPECT_TRUE(layer.calls.empty());
  EXPECT_EQ(services.PauseCount(), 0u);
}

TEST(RadiiDrawerTest, AntiAliasedBackEndInTheVksrLook) {
  DrawingProgramFolder folder("radii_aa", "[VKSRMode]\r\nNoSawtooth=1\r\n");
  ScriptedServices services;
  ScopedServices scoped(&services);
  RecordingLayer layer;
  ScopedLayer scoped_layer(&layer);
  AppOptions().radii = RadiiDrawing::kAll;
  AppOptions().view_mode = ViewMode::kVksr;
  RecordingCanvas canvas(360, 180);
  DrawWindRadii(canvas, folder.File("a.rad", "x 10 20 64 60,60,60,60\r\n"));
  // The layer sees a prepare first and a save last. The first two arcs start at 270 and 0 degrees,
  // each sweeping 90.
  EXPECT_EQ(layer.calls.front(), "prepare 1 0");
  EXPECT_EQ(layer.calls.back(), "save 1");
  const auto arcs = layer.Of("arc");
  ASSERT_EQ(arcs.size(), 8u);
  // Threshold 64 takes the top band, given here as an opaque ARGB value.
  EXPECT_EQ(arcs[0].substr(0, 13), "arc FFFF0000 ");
  EXPECT_NE(arcs[0].find(" 270 90"), std::string::npos);
  EXPECT_NE(arcs[1].find(" 0 90"), std::string::npos);
  EXPECT_EQ(layer.Of("line").size(), 8u);
  EXPECT_EQ(canvas.CommandsOf({"draw_picture"}).size(), 1u);

  // The plain look never draws anti-aliased, whatever the switches say.
  layer.calls.clear();
  AppOptions().view_mode = ViewMode::kPlain;
  DrawWindRadii(canvas, folder.path() + "/a.rad");
  EXPECT_TRUE(layer.calls.empty());
}

TEST(RadiiDrawerTest, SaveFailureShowsTheBox) {
  DrawingProgramFolder folder("radii_fail", "[WikipediaMode]\r\nNoSawtooth=1\r\n");
  ScriptedServices services;
  ScopedServices scoped(&services);
  RecordingLayer layer;
  // The layer's save is made to fail, which must raise exactly one error box even though the radii
  // file does not exist.
  layer.save_ok = false;
  ScopedLayer scoped_layer(&layer);
  AppOptions().radii = RadiiDrawing::kAll;
  AppOptions().view_mode = ViewMode::kWikiProject;
  RecordingCanvas canvas(360, 180);
  DrawWindRadii(canvas, folder.path() + "/missing.rad");
  const auto messages = services.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("Out of memory"), std::string::npos);
  EXPECT_EQ(messages[0].caption, "路径绘画失败");
  EXPECT_EQ(messages[0].icon, MsgIcon::Error);
}

TEST(RadiiDrawerTest, ExitPendingStopsAfterThePause) {
  DrawingProgramFolder folder("radii_exit");
  ScriptedServices services;
  // Setting exit pending at the first pause stops drawing before the second line: one pause, and
  // eight arcs from the first fix and its copy.
  services.on_pause = [](int) { SetExitPending(true); };
  ScopedServices scoped(&services);
  RecordingCanvas canvas(360, 180);
  DrawWindRadiiText(canvas, "x 10 20 34 1,1,1,1\r\nx 10 30 34 1,1,1,1\r\n", nullptr);
  EXPECT_EQ(services.PauseCount(), 1u);
  EXPECT_EQ(canvas.CommandsOf({"arc"}).size(), 8u);
}

}  // namespace
}  // namespace vantorel
