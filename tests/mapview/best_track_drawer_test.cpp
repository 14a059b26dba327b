// The best-track drawing run over a recording canvas and a recording anti-aliased layer.
#include <cstdlib>

#include "tests/mapview/best_track_test_support.h"

namespace vantorel {
namespace {

using Lines = std::vector<std::string>;

// Plug-in colour of a fix: wind | first letter of the type << 16.
std::string Colour(int wind, char type) {
  // Builds the expected pen_colour command with the wind in the low bits and the type character
  // shifted above bit 16, printed as six hex digits. For example, 20 kt and 'L' (0x4C) give
  // 0x4C0014.
  char b[32];
  std::snprintf(b, sizeof b, "pen_colour 0x%06X", static_cast<unsigned>(wind) | (static_cast<unsigned>(type) << 16));
  return b;
}

// At 10 pixels a degree, 140E 20N is (1400, 700), 141E 20N is (1410, 700) and 142E 21N is (1420,
// 690). Each segment takes the colour and width of the fix it leaves.
TEST_F(BestTrackTest, PlainSegmentsTakeColourAndWidthOfTheFixTheyLeave) {
  AppOptions().view_mode = ViewMode::kPlain;
  Draw(Track(Fix("202301010000", "20.0", "140.0", 20, "LO") + Fix("202301010600", "20.0", "141.0", 40, "TS") +
             Fix("202301011200", "21.0", "142.0", 100, "TY")));
  const Lines expected = {
      // First fix: a zero-length segment in black, then its own colour and width 1 (not tropical).
      "pen_colour 0x000000", "line 1400 700 1400 700", "pen_width 2", "pen_width 1",
      Colour(20, 'L'),       "line 1400 700 1410 700", "pen_width 2",   // leaves the LO fix: 1 pixel wide
      Colour(40, 'T'),       "line 1410 700 1420 690", "pen_width 2"};  // leaves the TS fix: 2 pixels
  // Only these three kinds of command are compared, in order; a pen_width 2 follows each line.
  EXPECT_EQ(canvas().CommandsOf({"pen_colour", "line", "pen_width"}), expected);
  // In the plain look the anti-aliased layer draws no lines.
  EXPECT_TRUE(layer_.ops.empty() || layer_.OpsOf("line").empty());
  // The storm id comes from the leading field of the fix lines. The last position is the last fix,
  // 142E 21N.
  EXPECT_EQ(Globals().current_storm_id, "WP01");
  EXPECT_FLOAT_EQ(Globals().last_fix_position.x, 1420.0f);
  EXPECT_FLOAT_EQ(Globals().last_fix_position.y, 690.0f);
}

// Each wrapped line stays shorter than half the map: no stray line across it.
void ExpectNoLineAcrossTheMap(const RecordingCanvas& canvas) {
  // The map is 3600 pixels wide, so any line whose ends are 1800 or more apart in x would be a
  // stroke across the whole map.
  for (const std::string& c : canvas.CommandsOf({"line"})) {
    int x1, y1, x2, y2;
    ASSERT_EQ(std::sscanf(c.c_str(), "line %d %d %d %d", &x1, &y1, &x2, &y2), 4) << c;
    EXPECT_LT(std::abs(x1 - x2), 1800) << c;
  }
}

// 50N maps to y 400. Negative longitudes count past 360, so 10W is x 3500 and 5W is x 3550, while
// 0E sits at x 3600 on the right edge.
TEST_F(BestTrackTest, TrackCrossingZeroEastwardIsWrappedAndItsBoxSpansTheSeam) {
  Draw(Track(Fix("202301010000", "50.0", "-10.0", 40) + Fix("202301010600", "50.0", "-5.0", 40) +
             Fix("202301011200", "50.0", "0.0", 40) + Fix("202301011800", "50.0", "5.0", 40) +
             Fix("202301020000", "50.0", "10.0", 40)));
  ExpectNoLineAcrossTheMap(canvas());
  const Lines lines = canvas().CommandsOf({"line"});
  ASSERT_EQ(lines.size(), 6u);  // 4 segments, the one that crosses the seam twice (and the first of length 0)
  // 0E lies on the right edge (x = W); the segment to 5E is drawn from its copy at the left
  // edge and to the copy of 5E beyond the right edge.
  EXPECT_EQ(lines[3], "line 0 400 50 400");
  EXPECT_EQ(lines[4], "line 3600 400 3650 400");
  // The extent stays continuous across the seam. It runs from 10W at 3500 to 10E at 3700 beyond
  // the right edge, instead of from 100 to 3500.
  const CanvasRect box = Globals().track_extent;
  EXPECT_EQ(box.left, 3500);
  EXPECT_EQ(box.right, 3700);
  EXPECT_EQ(box.top, 400);
  EXPECT_EQ(box.bottom, 400);
}

// Going west, the track starts at 10E (x 100). The box reaches -100 for 10W below zero instead of
// jumping to the right edge, and -30 latitude is y 1200.
TEST_F(BestTrackTest, TrackCrossingZeroWestwardIsWrappedAndItsBoxReachesBelowZero) {
  Draw(Track(Fix("202301010000", "-30.0", "10.0", 40) + Fix("202301010600", "-30.0", "5.0", 40) +
             Fix("202301011200", "-30.0", "0.0", 40) + Fix("202301011800", "-30.0", "-5.0", 40) +
             Fix("202301020000", "-30.0", "-10.0", 40)));
  ExpectNoLineAcrossTheMap(canvas());
  const CanvasRect box = Globals().track_extent;
  EXPECT_EQ(box.left, -100);
  EXPECT_EQ(box.right, 100);
  EXPECT_EQ(box.top, 1200);
}

// 90E to 270E is exactly 180 degrees, 1800 pixels, the limit of the wrap test. The two lines are
// the zero-length first segment and the segment itself.
TEST_F(BestTrackTest, SegmentOfExactlyHalfTheMapIsDrawnOnce) {
  Draw(Track(Fix("202301010000", "10.0", "90.0", 40) + Fix("202301010600", "10.0", "270.0", 40)));
  EXPECT_EQ(canvas().CommandsOf({"line"}).size(), 2u);
}

// Only one fix counts here. The 30 kt fix is under 34 kt and the 35 kt fix is at 03 UTC. SD and EX
// are not tropical. The 100 kt TY at 12 UTC adds 1.0. Cell (30, 15) is 150 / 5 and (90 - 15) / 5.
TEST_F(BestTrackTest, AceCountsTropicalSynopticFixesOfGaleForceAndPassOneKeepsIt) {
  AppOptions().view_mode = ViewMode::kWikiProject;
  const std::string path =
      Track(Fix("202301010000", "15.0", "150.0", 30) + Fix("202301010300", "15.0", "150.0", 35) +
            Fix("202301010600", "15.0", "150.0", 40, "SD") + Fix("202301011200", "15.0", "150.0", 100, "TY") +
            Fix("202301011800", "15.0", "150.0", 50, "EX"));
  Draw(path, 0);
  EXPECT_FLOAT_EQ(static_cast<float>(Globals().current_storm_ace), 1.0f);
  EXPECT_FLOAT_EQ(GlobalAceGrid().At(30, 15), 1.0f);
  // Pass 1 reads the same file again without adding its ACE a second time.
  Draw(path, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(Globals().current_storm_ace), 1.0f);
  EXPECT_FLOAT_EQ(GlobalAceGrid().At(30, 15), 1.0f);
  // A new pass 0 starts again from 0.
  Draw(Track(Fix("202301010000", "15.0", "150.0", 20)), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(Globals().current_storm_ace), 0.0f);
}

// The second fix, 33 kt, fails the 34 kt test, so only the first counts: 64.5 * 64.5 / 10000 =
// 0.416025.
TEST_F(BestTrackTest, AceShareTakesTheWindAsWrittenNotItsWholeKnots) {
  // The test (at least 34 kt) reads whole knots; the share and the grid take the number itself.
  Draw(Track("WP01 W 202301011200 15.0 150.0 64.5 990 TY \r\n" + Fix("202301011800", "15.0", "150.0", 33, "TS")));
  EXPECT_FLOAT_EQ(static_cast<float>(Globals().current_storm_ace), 64.5f * 64.5f / 10000.0f);
  EXPECT_FLOAT_EQ(GlobalAceGrid().At(30, 15), 64.5f * 64.5f / 10000.0f);
}

// Each of the two fixes waits 7 ms, giving 14. The bare time line between them is not a fix and
// adds no time.
TEST_F(BestTrackTest, PausesAfterEveryFixAndStopsWhenAnExitIsPending) {
  SetFixPauseMilliseconds(7);
  const std::string path = Track(Fix("202301010000", "15.0", "150.0", 30) + "WP01 W 202301010300\r\n" +
                                 Fix("202301010600", "15.0", "151.0", 35));
  Draw(path);
  EXPECT_EQ(services_.MonotonicMs(), 14);  // a line that is no fix takes no time
  EXPECT_EQ(host_.CallsOf("layout").size(), 2u);
  EXPECT_EQ(host_.Calls().front(), "labels 0 0 0");
  const Lines tail(host_.Calls().end() - 4, host_.Calls().end());
  // The end steps run in this order after the last fix. The map view is placed at 151E 15N, which
  // is (1510, 750).
  EXPECT_EQ(tail, (Lines{"map_view 1510 750 0", "storm_labels 0", "labels 1 1 1", "place_labels"}));

  // A second run with an exit pending draws one fix (7 ms more, 21 in all) and returns without the
  // end steps.
  RecordingMapViewHost second(3600, 1800);
  SetExitPending(true);
  DrawBestTrack(second, layer_, path, 0);
  EXPECT_EQ(services_.MonotonicMs(), 21);
  EXPECT_EQ(second.CallsOf("layout").size(), 1u);
  EXPECT_TRUE(second.CallsOf("map_view").empty());  // returned at once, no end steps
}

// On a 1800 by 900 canvas (5 pixels a degree), kAlways moves the view after every fix. kOnceDrawn
// moves once, to the final position, and kNever never moves.
TEST_F(BestTrackTest, FollowsTheNewestFixAlwaysOrOnceDrawn) {
  host_.Recording().Resize(1800, 900);
  const std::string path = Track(Fix("202301010000", "60.0", "30.0", 30) + Fix("202301010600", "0.5", "180.0", 30) +
                                 Fix("202301011200", "-60.0", "320.0", 30));
  AppOptions().track_follow = TrackFollow::kAlways;
  Draw(path);
  EXPECT_EQ(canvas().CommandsOf({"move"}), (Lines{"move 0 0", "move -400 -147", "move -800 -300"}));
  canvas().ClearCommands();
  // Resets the view to the origin between runs, then clears the command list so that move is not
  // counted.
  canvas().Move(0, 0);
  canvas().ClearCommands();
  AppOptions().track_follow = TrackFollow::kOnceDrawn;
  Draw(path);
  EXPECT_EQ(canvas().CommandsOf({"move"}), (Lines{"move -800 -300"}));
  canvas().ClearCommands();
  AppOptions().track_follow = TrackFollow::kNever;
  Draw(path);
  EXPECT_TRUE(canvas().CommandsOf({"move"}).empty());
}

// At 10N the label row is y 800. The 0 kt first fix gets no number. 30 kt is written at 101E (x
// 1010) and its copy 3600 pixels right. The repeated 30 kt is skipped, and 45 kt is written at
// 103E.
TEST_F(BestTrackTest, IntensityNumbersOnChangeAndAtEveryFix) {
  AppOptions().intensity_mark = IntensityMark::kOnChange;
  const std::string path = Track(Fix("202301010000", "10.0", "100.0", 0) + Fix("202301010600", "10.0", "101.0", 30) +
                                 Fix("202301011200", "10.0", "102.0", 30) + Fix("202301011800", "10.0", "103.0", 45));
  Draw(path);
  EXPECT_EQ(canvas().CommandsOf({"text"}),
            (Lines{"text 1010 800 30", "text 4610 800 30", "text 1030 800 45", "text 4630 800 45"}));
  canvas().ClearCommands();
  AppOptions().intensity_mark = IntensityMark::kEveryFix;  // every fix, but not in the plain look
  Draw(path);
  EXPECT_TRUE(canvas().CommandsOf({"text"}).empty());
  AppOptions().view_mode = ViewMode::kVksr;
  Settings("[VKSRMode]\r\nResult=\"1,1,1,1,1,1,1,1,1,1,1,1,0,0,1,1\"\r\n");  // track texts off
  Draw(path);
  EXPECT_TRUE(canvas().CommandsOf({"text"}).empty());
}

// A missing file draws nothing and, with no storm id, saves nothing, but the end steps still place
// the map view at 0 0 0.
TEST_F(BestTrackTest, MissingFileStillRunsTheEndSteps) {
  AppOptions().view_mode = ViewMode::kVksr;
  Settings("[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoSave=1\r\n");
  Draw(folder_ + "/missing.tcl");
  EXPECT_TRUE(canvas().CommandsOf({"line", "ellipse", "text"}).empty());
  EXPECT_TRUE(layer_.OpsOf("save").empty());  // no storm id: nothing saved
  EXPECT_EQ(host_.CallsOf("map_view"), (Lines{"map_view 0 0 0"}));
  EXPECT_EQ(Globals().current_storm_id, "");
}

// Fixes at 1e30, 1e38 and -1e300 must not reach the output. Every canvas command's first two
// numbers and every layer line coordinate stay within 20000 pixels.
TEST_F(BestTrackTest, DamagedCoordinatesNeverMakeHugeLines) {
  AppOptions().view_mode = ViewMode::kVksr;
  Settings("[VKSRMode]\r\nNoSawtooth=1\r\n");
  Draw(Track(Fix("202301010000", "10.0", "100.0", 40) + Fix("202301010600", "1e30", "1e38", 40) +
             Fix("202301011200", "-1e300", "-1e300", 40) + Fix("202301011800", "12.0", "101.0", 40)));
  for (const std::string& c : canvas().CommandsOf({"line", "ellipse", "text"})) {
    int a = 0, b = 0;
    ASSERT_GE(std::sscanf(c.c_str(), "%*s %d %d", &a, &b), 2) << c;
    EXPECT_LT(std::abs(a), 20000) << c;
    EXPECT_LT(std::abs(b), 20000) << c;
  }
  for (const std::string& op : layer_.OpsOf("line")) {
    float a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(std::sscanf(op.c_str(), "line %f %f %f %f", &a, &b, &c, &d), 4) << op;
    for (float v : {a, b, c, d}) EXPECT_LT(std::abs(v), 20000.0f) << op;
  }
}

// ---- VKSR look --------------------------------------------------------------------------

TEST_F(BestTrackTest, VksrFormationCircleLabelsAndAntiAliasedLineAtTheTrueY) {
  // With NoSawtooth=1 the track line goes to the anti-aliased layer, as the layer ops below show.
  AppOptions().view_mode = ViewMode::kVksr;
  Settings("[VKSRMode]\r\nNoSawtooth=1\r\n");
  Draw(Track(Fix("202301150000", "20.0", "140.0", 20, "LO") + Fix("202301150600", "20.0", "141.0", 30, "TD")));
  // Canvas: y is one pixel lower (701); circle (x-3.5, y-3.5)-(x+5.5, y+5.5) and its wrap copy.
  EXPECT_EQ(canvas().CommandsOf({"ellipse"}), (Lines{"ellipse 1406 697 1415 706", "ellipse 5006 697 5015 706"}));
  const Lines texts = canvas().CommandsOf({"text"});
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0], "text 1414 701 011506Z");
  EXPECT_EQ(texts[2], "text 1417 690 WP01");
  // Anti-aliased: prepared without "AutoDraw", the mark pen, the line at y 700.
  EXPECT_EQ(layer_.ops.front(), "prepare 0 0");
  EXPECT_EQ(layer_.ops[1], "mark_pen FF600000 2");
  const Lines lines = layer_.OpsOf("line");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "line 1400 700 1400 700");
  EXPECT_EQ(lines[1], "line 1400 700 1410 700");
  EXPECT_EQ(layer_.OpsOf("ellipse"), (Lines{"ellipse 1406 696 8 8", "ellipse 5006 696 8 8"}));
  EXPECT_EQ(layer_.OpsOf("pen_fill"), (Lines{"pen_fill FF300000"}));
  // The last-position cross with the mark pen, at (1410, 701).
  const Lines marks = layer_.OpsOf("line");
  // The cross reaches 3 pixels each way from (1410, 701): x 1407..1413, y 697..703. It is the
  // fourth-last line op on the layer.
  EXPECT_EQ(marks[marks.size() - 4], "line 1407 697 1413 703 mark");
  EXPECT_EQ(layer_.ops.back(), "release_mark_pen");
}

// At 140E the formation circle spans x 1396..1405. The 00Z circle of the same fix is smaller,
// 1398..1403, and is drawn only once the 06Z fix is reached.
TEST_F(BestTrackTest, VksrCircleOfA00zFixIsDrawnAtTheNextFixOfAnotherTime) {
  AppOptions().view_mode = ViewMode::kVksr;
  const std::string body = Fix("202301010000", "20.0", "140.0", 40) + Fix("202301010600", "20.0", "141.0", 40) +
                           Fix("202301020000", "20.0", "142.0", 40);
  Draw(Track(body));
  Lines ellipses;
  for (const std::string& c : canvas().CommandsOf({"ellipse"})) ellipses.push_back(c);
  // Formation circle at the first fix, then the 00Z circle of that fix while the 06Z fix is drawn;
  // the last fix (00Z) gets no circle.
  EXPECT_EQ(ellipses, (Lines{"ellipse 1396 697 1405 706", "ellipse 4996 697 5005 706", "ellipse 1398 699 1403 704",
                             "ellipse 4998 699 5003 704"}));
  const Lines colours = canvas().CommandsOf({"brush_colour"});
  EXPECT_EQ(colours[1], "brush_colour 0x000050");  // item 5
}

// A small disc spans x - 2 .. x + 3 (1408..1413 at 141E). The large disc at a tropical 00Z fix
// spans x - 3 .. x + 4 (1427..1434 at 143E).
TEST_F(BestTrackTest, VksrDiscsAtEveryFixSkipTheFirstAndFollowTropicalFixes) {
  AppOptions().view_mode = ViewMode::kVksr;
  Settings("[VKSRMode]\r\nAllPoint=0\r\n");
  Draw(Track(Fix("202301010000", "20.0", "140.0", 40) + Fix("202301010600", "20.0", "141.0", 20, "LO") +
             Fix("202301011200", "20.0", "142.0", 20, "LO") + Fix("202301020000", "20.0", "143.0", 40) +
             Fix("202301020600", "20.0", "144.0", 45)));
  Lines discs;
  for (const std::string& c : canvas().CommandsOf({"ellipse"})) discs.push_back(c);
  EXPECT_EQ(discs, (Lines{"ellipse 1396 697 1405 706", "ellipse 4996 697 5005 706",  // formation, first fix: no disc
                          "ellipse 1408 699 1413 704", "ellipse 5008 699 5013 704",  // LO after a tropical fix
                          // 142E LO after an LO: none
                          "ellipse 1426 697 1435 706", "ellipse 5026 697 5035 706",  // formation at 143E
                          "ellipse 1427 698 1434 705", "ellipse 5027 698 5034 705",  // tropical 00Z: large disc
                          "ellipse 1438 699 1443 704", "ellipse 5038 699 5043 704"}));
}

// With only LO fixes there is no formation circle and no disc. The time and id labels go to the
// last fix, 141E (x 1414 and 1417), and to its copy 3600 pixels right.
TEST_F(BestTrackTest, VksrTrackWithoutTropicalFixShowsStartLabelsAtItsEnd) {
  AppOptions().view_mode = ViewMode::kVksr;
  Settings("[VKSRMode]\r\nResult=\"1,0,1,0,1,0,1,0,1,1,1,1,1,1,1,1\"\r\nCYType=0\r\n");
  Draw(Track(Fix("202309301200", "20.0", "140.0", 20, "LO") + Fix("202309301800", "20.0", "141.0", 20, "LO")));
  EXPECT_TRUE(canvas().CommandsOf({"ellipse"}).empty());
  EXPECT_EQ(canvas().CommandsOf({"text"}),
            (Lines{"text 1414 701 093018Z", "text 5014 701 093018Z", "text 1417 690 01W", "text 5017 690 01W"}));
  EXPECT_EQ(canvas().CommandsOf({"text_colour"}).back(), "text_colour 0xFFFFFF");
}

// With AutoSave=1, prepare's second number is 1 and one save op follows. When save_result is
// false, the run shows one error message whose text contains the quoted words. With AutoSave=0 no
// save op is made.
TEST_F(BestTrackTest, AutoSaveAfterAnAntiAliasedTrackAndItsFailureMessage) {
  AppOptions().view_mode = ViewMode::kVksr;
  Settings("[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoSave=1\r\n");
  const std::string path = Track(Fix("202301010000", "20.0", "140.0", 40));
  Draw(path);
  EXPECT_EQ(layer_.OpsOf("save").size(), 1u);
  EXPECT_EQ(layer_.ops.front(), "prepare 0 1");
  EXPECT_TRUE(services_.CallsOf("message").empty());
  layer_.save_result = false;
  Draw(path);
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].icon, MsgIcon::Error);
  EXPECT_NE(messages[0].text.find("disk full"), std::string::npos);
  EXPECT_EQ(messages[0].caption, "路径绘画失败");
  layer_.ops.clear();
  Settings("[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoSave=0\r\n");
  Draw(path);
  EXPECT_TRUE(layer_.OpsOf("save").empty());
}

// ---- WikiProject look -----------------------------------------------------------------------

TEST_F(BestTrackTest, WikiLineJoinsSynopticFixesOnlyAndMarkersComeInPassOne) {
  // With LineUnit=0, Line=3 gives a layer pen of width 3. The line joins only the 06, 12 and 18
  // UTC fixes (141E, 143E, 144E), starting from the first fix at 140E.
  AppOptions().view_mode = ViewMode::kWikiProject;
  Settings("[WikipediaMode]\r\nNoSawtooth=1\r\nLineUnit=0\r\nLine=3\r\nPointUnit=0\r\nPoint=10\r\n");
  const std::string path =
      Track(Fix("202301010300", "20.0", "140.0", 30, "SS") + Fix("202301010600", "20.0", "141.0", 30, "SS") +
            Fix("202301010900", "20.0", "142.0", 50, "EX") + Fix("202301011200", "20.0", "143.0", 50, "EX") +
            Fix("202301011800", "20.0", "144.0", 50, "ET"));
  Draw(path, 0);
  // Before the first synoptic fix the previous point is the first fix; 03 and 09 UTC are skipped.
  EXPECT_EQ(layer_.OpsOf("line"),
            (Lines{"line 1400 700 1410 700", "line 1410 700 1430 700", "line 1430 700 1440 700"}));
  EXPECT_EQ(layer_.OpsOf("pen").front(), "pen FFFFFFFF 3 2 1");
  EXPECT_EQ(canvas().CommandsOf({"line"}).size(), 3u);
  EXPECT_TRUE(canvas().CommandsOf({"rectangle", "polygon", "ellipse"}).empty());
  EXPECT_EQ(layer_.OpsOf("prepare").size(), 1u);

  canvas().ClearCommands();
  layer_.ops.clear();
  Draw(path, 1);
  EXPECT_TRUE(layer_.OpsOf("prepare").empty());  // pass 1 draws on the bitmap of pass 0
  EXPECT_TRUE(canvas().CommandsOf({"line"}).empty());
  // Markers appear only at synoptic fixes. The 30 kt SS square spans 1406..1414 around 141E, the
  // EX triangle 1425..1435 around 143E and the ET circle 1435..1445 around 144E, each with its
  // copy 3600 pixels right.
  EXPECT_EQ(canvas().CommandsOf({"rectangle", "polygon", "ellipse"}),
            (Lines{"rectangle 1406 696 1414 704", "rectangle 5006 696 5014 704",                // SS 30 kt: square
                   "polygon 1425 704 1430 696 1435 704", "polygon 5025 704 5030 696 5035 704",  // EX: triangle
                   "ellipse 1435 695 1445 705", "ellipse 5035 695 5045 705"}));                 // ET: circle
  EXPECT_EQ(canvas().CommandsOf({"brush_colour"}),
            (Lines{"brush_colour 0xFFBA5E", "brush_colour 0xF4FA00", "brush_colour 0xF4FA00"}));
  EXPECT_EQ(layer_.OpsOf("brush").front(), "brush FF5EBAFF");
  EXPECT_EQ(layer_.OpsOf("fill_rect").front(), "fill_rect 1405.67 695.67 8.66025 8.66025");
  EXPECT_EQ(layer_.OpsOf("save").size(), 0u);
}

// Without NoSawtooth the Wiki look puts every segment on the canvas twice, starting with the
// zero-length one at the first fix, and draws no layer lines.
TEST_F(BestTrackTest, WikiSwitchOffDrawsTheCanvasLineTwice) {
  AppOptions().view_mode = ViewMode::kWikiProject;
  Draw(Track(Fix("202301010000", "20.0", "140.0", 30) + Fix("202301010600", "20.0", "141.0", 30)));
  // Default width 0.1 degree x 3600 / 360 = 1 pixel.
  EXPECT_EQ(canvas().CommandsOf({"line"}), (Lines{"line 1400 700 1400 700", "line 1400 700 1400 700",
                                                  "line 1400 700 1410 700", "line 1400 700 1410 700"}));
  EXPECT_TRUE(layer_.ops.empty() || layer_.OpsOf("line").empty());
}

}  // namespace
}  // namespace vantorel
