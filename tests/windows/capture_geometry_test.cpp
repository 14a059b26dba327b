/*
 * Tests the capture geometry: how a track's canvas extent or one latest position becomes a picture
 * rectangle, and how that rectangle becomes pieces copied from a map that wraps east to west.
 * PlanTrackArea adds margins, enforces a minimum size and shifts the box vertically into the map.
 * PlanLatestPosition centres a fixed-size picture on a point. ClampToPlanRange and
 * ClipCapturePiece are checked as the building blocks, and ExpectSeamless is the shared check that
 * every column comes from the right map column. The rest covers template expansion, reading and
 * clamping the capture settings, and agreement of every holder of the default values.
 */
#include "windows/capture_geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "platform/ini_quoting.h"
#include "state/settings.h"
#include "tests/support/temp_program_folder.h"
#include "windows/capture_settings_form.h"

namespace vantorel {
namespace {

// The tables below use these as the wrapping width W and the height that rows are clipped to.
constexpr int kW = 5400, kH = 2700;  // the map at display scale 3

// Every picture column inside the map's rows comes from exactly one map column, the one
// the wrapped map puts there: (left + x) mod W.
void ExpectSeamless(const CapturePlan& plan, int map_width, int map_height) {
  for (int x = 0; x < plan.width; ++x) {
    int covering = 0;
    for (const CapturePiece& p : plan.pieces) {
      // These bounds checks do not depend on x, so they are repeated for every column; any piece
      // reaching past the map or the picture fails the test.
      ASSERT_GE(p.source_x, 0);
      ASSERT_LE(p.source_x + p.width, map_width);
      ASSERT_GE(p.source_y, 0);
      ASSERT_LE(p.source_y + p.height, map_height);
      ASSERT_LE(p.target_x + p.width, plan.width);
      ASSERT_LE(p.target_y + p.height, plan.height);
      if (x < p.target_x || x >= p.target_x + p.width) continue;
      ++covering;
      // The double modulo keeps the result in [0, W) when left is negative. For left -150 and x 0,
      // -150 % 5400 is -150, plus 5400 gives 5250, which is where the east end's piece starts.
      const int wrapped = ((plan.left + x) % map_width + map_width) % map_width;
      EXPECT_EQ(p.source_x + (x - p.target_x), wrapped) << "column " << x;
      // The row offset must equal plan.top, so rows line up too. For example, top -140 has a piece
      // with source_y 0 and target_y 140.
      EXPECT_EQ(p.source_y - p.target_y, plan.top);
    }
    // Exactly one piece per column means no gaps and no overlaps; zero or two pieces both fail.
    EXPECT_EQ(covering, 1) << "column " << x;
  }
}

struct TrackCase {
  const char* name;
  CanvasRect extent;
  int map_width, map_height;
  int left, top, width, height;
  // Each piece is given as source x, source y, width, height, target x, target y.
  std::vector<CapturePiece> pieces;
};

// With the default margins of 200 and 150, the first case works out as follows. Width 100+400=500
// is raised to 640 and centred on 1050, giving left 730. Height 50+300=350 is raised to 480 and
// centred on 1025, giving top 785. In the bottom case the centred top 2385 would end at 2865, past
// 2700, so it moves up to 2700-480=2220.
TEST(CaptureGeometryTest, TrackAreaTable) {
  const CaptureSettings defaults;
  const std::vector<TrackCase> cases = {
      {"100 px wide: minimum size, centred",
       {1000, 1000, 1100, 1050},
       kW,
       kH,
       730,
       785,
       640,
       480,
       {{730, 785, 640, 480, 0, 0}}},
      {"300 px wide: track plus two margins",
       {1000, 1000, 1300, 1200},
       kW,
       kH,
       800,
       850,
       700,
       500,
       {{800, 850, 700, 500, 0, 0}}},
      {"near the bottom: moved up, height kept",
       {1000, 2600, 1300, 2650},
       kW,
       kH,
       800,
       2220,
       700,
       480,
       {{800, 2220, 700, 480, 0, 0}}},
      {"near the top: moved down", {1000, 10, 1300, 60}, kW, kH, 800, 0, 700, 480, {{800, 0, 700, 480, 0, 0}}},
      {"left < 0: east end continues on the left",
       {50, 1000, 350, 1200},
       kW,
       kH,
       -150,
       850,
       700,
       500,
       {{0, 850, 550, 500, 150, 0}, {5250, 850, 150, 500, 0, 0}}},
      {"minimum width reaching 275 px west of 0",
       {20, 1000, 70, 1050},
       kW,
       kH,
       -275,
       785,
       640,
       480,
       {{0, 785, 365, 480, 275, 0}, {5125, 785, 275, 480, 0, 0}}},
      {"right > W: west end continues on the right",
       {5100, 1000, 5350, 1200},
       kW,
       kH,
       4900,
       850,
       650,
       500,
       {{4900, 850, 500, 500, 0, 0}, {0, 850, 150, 500, 500, 0}}},
      {"both (wider than the map): only the west seam",
       {100, 300, 1700, 500},
       1800,
       900,
       -100,
       150,
       2000,
       500,
       {{0, 150, 1800, 500, 100, 0}, {1700, 150, 100, 500, 0, 0}}},
      {"left exactly 0: no seam", {200, 1000, 500, 1200}, kW, kH, 0, 850, 700, 500, {{0, 850, 700, 500, 0, 0}}},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plan = PlanTrackArea(c.extent, c.map_width, c.map_height, defaults);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->left, c.left);
    EXPECT_EQ(plan->top, c.top);
    EXPECT_EQ(plan->width, c.width);
    EXPECT_EQ(plan->height, c.height);
    EXPECT_EQ(plan->pieces, c.pieces);
    // A picture wider than the map has columns that no piece covers: in the last case, columns
    // 1900 to 1999. Such a picture cannot pass the exactly-one check, so it is skipped.
    if (plan->width <= c.map_width) ExpectSeamless(*plan, c.map_width, c.map_height);
  }
}

TEST(CaptureGeometryTest, TrackAreaEdges) {
  CaptureSettings s;
  EXPECT_FALSE(PlanTrackArea({0, 0, 0, 0}, kW, kH, s));  // nothing drawn
  // A box taller than the map reaches below it; rows off the map are not copied.
  s.min_height = 1200;
  // The map is 900 rows high, so the 1200-row box starts at top 0 and its single piece is cut to
  // 900 rows.
  auto plan = PlanTrackArea({300, 100, 900, 200}, 1800, 900, s);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->top, 0);
  EXPECT_EQ(plan->height, 1200);
  ASSERT_EQ(plan->pieces.size(), 1u);
  EXPECT_EQ(plan->pieces[0].height, 900);
  // Widths of every parity end exactly at the minimum, west of 0 too.
  for (int min_width : {639, 640, 641}) {
    for (int x : {-37, -36, 10, 2000}) {
      s = CaptureSettings{};
      s.min_width = min_width;
      plan = PlanTrackArea({x, 1000, x + 3, 1001}, kW, kH, s);
      ASSERT_TRUE(plan);
      EXPECT_EQ(plan->width, min_width) << x;
      ExpectSeamless(*plan, kW, kH);
    }
  }
  // Huge margins make a picture past the staging limit: refused, nothing planned.
  s = CaptureSettings{};
  s.width_space = 9999;
  // The width is 100+2*9999=20098. A plan still comes back with its size, but it has no pieces.
  plan = PlanTrackArea({100, 100, 200, 200}, kW, kH, s);
  ASSERT_TRUE(plan);
  EXPECT_FALSE(StagingSizeAllowed(plan->width, plan->height));
  EXPECT_TRUE(plan->pieces.empty());
}

struct PositionCase {
  // x and y are the point; cw becomes c_width, while the height stays at the default c_height of
  // 480.
  float x, y;
  int cw;
  int left, top;
  std::vector<CapturePiece> pieces;
};

TEST(CaptureGeometryTest, LatestPositionTable) {
  const std::vector<PositionCase> cases = {
      {1000.0f, 1000.0f, 640, 680, 760, {{680, 760, 640, 480, 0, 0}}},
      // West seam: exactly the columns west of 0, no more.
      {5.0f, 1000.0f, 640, -315, 760, {{0, 760, 325, 480, 315, 0}, {5085, 760, 315, 480, 0, 0}}},
      {5.3f, 1000.0f, 640, -315, 760, {{0, 760, 325, 480, 315, 0}, {5085, 760, 315, 480, 0, 0}}},
      {5.5f, 1000.0f, 640, -314, 760, {{0, 760, 326, 480, 314, 0}, {5086, 760, 314, 480, 0, 0}}},
      // 10 px from the east edge: the west end continues on the right.
      {5390.0f, 1000.0f, 640, 5070, 760, {{5070, 760, 330, 480, 0, 0}, {0, 760, 310, 480, 330, 0}}},
      {5390.0f, 1000.0f, 641, 5070, 760, {{5070, 760, 330, 480, 0, 0}, {0, 760, 311, 480, 330, 0}}},
      // Near the top: rows above the map stay background.
      {1000.0f, 100.0f, 640, 680, -140, {{680, 0, 640, 340, 0, 140}}},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "X=" << c.x << " Y=" << c.y << " cw=" << c.cw);
    CaptureSettings s;
    s.c_width = c.cw;
    const auto plan = PlanLatestPosition({c.x, c.y}, kW, kH, s);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->left, c.left);
    EXPECT_EQ(plan->top, c.top);
    EXPECT_EQ(plan->width, c.cw);
    EXPECT_EQ(plan->height, 480);
    EXPECT_EQ(plan->pieces, c.pieces);
    ExpectSeamless(*plan, kW, kH);
  }
  EXPECT_FALSE(PlanLatestPosition({0.0f, 100.0f}, kW, kH, CaptureSettings{}));
  // A y just above 0 is refused just as an x of exactly 0 is.
  EXPECT_FALSE(PlanLatestPosition({100.0f, 0.00000001f}, kW, kH, CaptureSettings{}));
}

// A damaged track file can leave its last fix at any distance, even at infinity: the picture
// is then all background, and no arithmetic on the way overflows.
TEST(CaptureGeometryTest, LatestPositionFarOffTheMapCopiesNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float x, y;
    int left, top;
  } cases[] = {
      {inf, 1000.0f, 1073741823, 760},     {-inf, 1000.0f, -1073741824, 760}, {1e30f, 1000.0f, 1073741823, 760},
      {-1e30f, 1000.0f, -1073741824, 760}, {1000.0f, inf, 680, 1073741823},   {1000.0f, -inf, 680, -1073741824},
      {-3e9f, 1000.0f, -1073741824, 760},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "X=" << c.x << " Y=" << c.y);
    const auto plan = PlanLatestPosition({c.x, c.y}, kW, kH, CaptureSettings{});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->left, c.left);
    EXPECT_EQ(plan->top, c.top);
    EXPECT_EQ(plan->width, 640);
    EXPECT_EQ(plan->height, 480);
    EXPECT_TRUE(plan->pieces.empty());
  }
}

TEST(CaptureGeometryTest, PlanValuesStayWithinHalfTheIntRange) {
  // Two values in this range add without leaving a 32-bit int: 2*(2^30-1) is 2^31-2.
  const std::pair<long long, int> cases[] = {
      {0, 0},
      {-5, -5},
      {1073741823, 1073741823},
      {1073741824, 1073741823},
      {-1073741824, -1073741824},
      {-1073741825, -1073741824},
      {std::numeric_limits<long long>::max(), 1073741823},
      {std::numeric_limits<long long>::min(), -1073741824},
  };
  for (const auto& [value, clamped] : cases) EXPECT_EQ(ClampToPlanRange(value), clamped) << value;
}

TEST(CaptureGeometryTest, PiecesAreClippedToMapAndPicture) {
  // The arguments after the piece are the map size, then the picture size. A source at -10,-5
  // moves to 0,0, the target shifts by 10,5, and the size is cut to the 60x40 map.
  EXPECT_EQ(ClipCapturePiece({-10, -5, 100, 50, 0, 0}, 60, 40, 100, 50), (CapturePiece{0, 0, 60, 40, 10, 5}));
  // A target x of -3 drops the first 3 columns, moving the source to 13, and the width is cut to
  // the 50-wide picture.
  EXPECT_EQ(ClipCapturePiece({10, 10, 100, 100, -3, 0}, 200, 200, 50, 50), (CapturePiece{13, 10, 50, 50, 0, 0}));
  // A source that starts past the map, or a target that starts past the picture (next line),
  // leaves a width of 0.
  EXPECT_EQ(ClipCapturePiece({300, 0, 10, 10, 0, 0}, 200, 200, 50, 50).width, 0);
  EXPECT_EQ(ClipCapturePiece({0, 0, 10, 10, 60, 0}, 200, 200, 50, 50).width, 0);
}

TEST(CaptureGeometryTest, TemplateLines) {
  using Lines = std::vector<std::string>;
  // In the stored form, ~~ becomes a double quote and the two characters \n end a line.
  EXPECT_EQ(ExpandCaptureTemplate("A~~B~~\\nC", "S", "E"), (Lines{"A\"B\"", "C"}));
  EXPECT_EQ(ExpandCaptureTemplate("%BriefLabel% / %ACELabel%", "Typhoon HALONG", "ACE: 40"),
            (Lines{"Typhoon HALONG / ACE: 40"}));
  EXPECT_EQ(ExpandCaptureTemplate("", "S", "E"), Lines{});
  // Empty lines are kept, so two leading breaks give two empty strings before X.
  EXPECT_EQ(ExpandCaptureTemplate("\\n\\nX", "S", "E"), (Lines{"", "", "X"}));
  // A label's own text is not expanded again.
  EXPECT_EQ(ExpandCaptureTemplate("%BriefLabel%", "a~~b %ACELabel%", "E"), (Lines{"a~~b %ACELabel%"}));
  EXPECT_EQ(ExpandCaptureTemplate(DefaultTrackTextTemplate(), "TY 1411", "ACE 40"),
            (Lines{"Tropical Cyclone Track:", "“TY 1411”", "ACE 40"}));
  EXPECT_EQ(ExpandCaptureTemplate(DefaultPositionTextTemplate(), "TY 1411", "ACE 40"),
            (Lines{"Latest Position:", "“TY 1411”", "ACE 40"}));
}

// ReadCaptureSettings here reads the Settings.ini that Put writes in the fixture's folder.
class CaptureSettingsTest : public TempProgramFolderTest {};

TEST_F(CaptureSettingsTest, DefaultsAndClamping) {
  CaptureSettings s = ReadCaptureSettings();
  EXPECT_EQ(s.width_space, 200);
  EXPECT_EQ(s.height_space, 150);
  EXPECT_EQ(s.min_width, 640);
  EXPECT_EQ(s.min_height, 480);
  EXPECT_EQ(s.c_width, 640);
  EXPECT_EQ(s.c_height, 480);
  EXPECT_FALSE(s.draw_text_a);
  EXPECT_FALSE(s.draw_text_b);

  Put("Settings.ini",
      "[images]\r\nWidthSpace=-5\r\nHeightSpace=123abc\r\nMinWidth=0\r\nMinHeight=99999999\r\n"
      "CWidth=abc\r\nCHeight=300.9\r\nDrawTextA=1\r\nDrawTextB=yes\r\nTextB=x\r\n");
  s = ReadCaptureSettings();
  // -5 is raised to the low bound 0, and "123abc" keeps its leading digits.
  EXPECT_EQ(s.width_space, 0);
  EXPECT_EQ(s.height_space, 123);
  // 0 is raised to 1, and 99999999 is cut to 9999.
  EXPECT_EQ(s.min_width, 1);
  EXPECT_EQ(s.min_height, 9999);
  // "abc" reads as a number below the low bound, so it becomes 1. "300.9" stops at the point and
  // gives 300.
  EXPECT_EQ(s.c_width, 1);
  EXPECT_EQ(s.c_height, 300);
  EXPECT_TRUE(s.draw_text_a);
  EXPECT_EQ(s.text_a, DefaultTrackTextTemplate());
  EXPECT_FALSE(s.draw_text_b);  // only exactly "1" switches on
  EXPECT_EQ(s.text_b, "");
}

// The settings struct, its reader on a file without the keys, the window's pages as loaded and
// as reset all give the table's defaults; the templates differ only where the reset's first
// line does on purpose.
TEST_F(CaptureSettingsTest, EveryHolderOfTheDefaultsAgreesWithTheTable) {
  const CaptureSettings built;
  const CaptureSettings read = ReadCaptureSettings();
  const TrackCapturePage track = LoadTrackCapturePage(), track_reset = ResetTrackCapturePage();
  const PointCapturePage point = LoadPointCapturePage(), point_reset = ResetPointCapturePage();
  // The reference binds each row to its key's table entry, which supplies the name, default and
  // bounds checked below.
  struct Row {
    const CaptureNumberKey& key;
    int built, read;
    std::string loaded, reset;
  };
  const Row rows[] = {
      {kWidthSpaceKey, built.width_space, read.width_space, track.numbers[0], track_reset.numbers[0]},
      {kHeightSpaceKey, built.height_space, read.height_space, track.numbers[1], track_reset.numbers[1]},
      {kMinWidthKey, built.min_width, read.min_width, track.numbers[2], track_reset.numbers[2]},
      {kMinHeightKey, built.min_height, read.min_height, track.numbers[3], track_reset.numbers[3]},
      {kPositionWidthKey, built.c_width, read.c_width, point.numbers[0], point_reset.numbers[0]},
      {kPositionHeightKey, built.c_height, read.c_height, point.numbers[1], point_reset.numbers[1]},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key.key));
    EXPECT_EQ(row.built, row.key.default_value);
    EXPECT_EQ(row.read, row.key.default_value);
    EXPECT_EQ(row.loaded, row.key.DefaultText());
    EXPECT_EQ(row.reset, row.key.DefaultText());
    EXPECT_GE(row.key.default_value, row.key.low);
    EXPECT_LE(row.key.default_value, row.key.high);
  }
  // Every on/off setting, whether built, read, loaded or reset, starts at the one shared switch
  // default.
  for (const bool on : {built.draw_text_a, built.draw_text_b, read.draw_text_a, read.draw_text_b, track.tc_only,
                        track.forecast_reset, track.draw_text, point.draw_text, track_reset.tc_only,
                        track_reset.forecast_reset, track_reset.draw_text, point_reset.draw_text}) {
    EXPECT_EQ(on, kCaptureSwitchDefault);
  }

  // The stored default and the reset text: one builder, either line break.
  EXPECT_EQ(DefaultTrackTextTemplate(), CaptureTemplateText(kTrackTemplateHeading, kCaptureTemplateLineBreak));
  EXPECT_EQ(track.text, CaptureTemplateText(kTrackTemplateHeading, "\r\n"));
  EXPECT_EQ(track_reset.text, CaptureTemplateText(kTrackTemplateResetHeading, "\r\n"));
  // After their different headings, the loaded and reset track templates share the same remaining
  // lines.
  EXPECT_EQ(track.text.substr(kTrackTemplateHeading.size()),
            track_reset.text.substr(kTrackTemplateResetHeading.size()));
  EXPECT_EQ(point.text, point_reset.text);
  // The point page shows the stored default template converted back to its displayed form.
  EXPECT_EQ(point.text, TemplateFromStored(DefaultPositionTextTemplate()));
}

}  // namespace
}  // namespace vantorel
