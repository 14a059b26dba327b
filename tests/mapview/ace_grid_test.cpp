/*
 * Checks the ACE grid and the commands and painter built on it. A grid of block size s has 360/s +
 * 1 columns and 180/s + 1 rows. AddAceToGrid adds wind squared over 10000 to the cell nearest a
 * fix, and also to the matching column at the 0/360 seam. The command tests drive
 * ChangeAceBlockSize and OnMainMenuAceReset through ScriptedServices, queueing input and message
 * answers and reading back the recorded calls. The painter tests paint a grid through a small
 * synthetic ramp and mask onto a RecordingCanvas and check which pixels take a ramp colour and
 * which keep the back colour.
 */
#include "mapview/ace_grid.h"

#include <gtest/gtest.h>

#include "mapview/draw/ace_painter.h"
#include "mapview/recording_canvas.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"

namespace vantorel {
namespace {

// With 1-degree blocks the grid is 360 + 1 by 180 + 1; 5 gives 72 + 1 by 36 + 1, and 10 gives 36 +
// 1 by 18 + 1. Columns -1 and 73 lie outside the 5-degree grid and read as 0.
TEST(AceGridTest, StartsWith361By181AndResizesByBlockSize) {
  AceGrid start;
  EXPECT_EQ(start.columns(), 361);
  EXPECT_EQ(start.rows(), 181);
  AceGrid five = AceGrid::ForBlockSize(5);
  EXPECT_EQ(five.columns(), 73);
  EXPECT_EQ(five.rows(), 37);
  AceGrid ten = AceGrid::ForBlockSize(10);
  EXPECT_EQ(ten.columns(), 37);
  EXPECT_EQ(ten.rows(), 19);
  EXPECT_FLOAT_EQ(five.At(-1, 0), 0.0f);
  EXPECT_FLOAT_EQ(five.At(73, 0), 0.0f);
}

// Each fix adds 50 * 50 / 10000 = 0.25. The column is longitude / size rounded and the row is (90
// - latitude) / size rounded. For example, 140.5E 12.3N gives 28.1 -> 28 and 77.7 / 5 = 15.54 ->
// 16; -2E counts as 358, giving 71.6 -> 72; -90 latitude gives 180 / 5 = row 36.
TEST(AceGridTest, CellsAndTheMirroredColumn) {
  struct Case {
    float longitude, latitude, wind;
    int column, row;
    int mirror_column;  // -1: none
  } cases[] = {
      {140.5f, 12.3f, 50, 28, 16, -1},  // 0.25 into (28, 16)
      {0.0f, 10.0f, 50, 72, 16, 0},     // 0 degrees counts as 360
      {-2.0f, 10.0f, 50, 72, 16, 0},    // west of 0 degrees
      {1.0f, 10.0f, 50, 0, 16, 72},     // just east of 0 degrees
      {2.5f, 10.0f, 50, 1, 16, -1},     // halves away from zero
      {-180.0f, -90.0f, 50, 36, 36, -1}, {180.0f, 90.0f, 50, 36, 0, -1},
  };
  // Each case starts from a fresh grid, so its total holds only its own fix.
  for (const Case& c : cases) {
    AceGrid grid = AceGrid::ForBlockSize(5);
    EXPECT_TRUE(AddAceToGrid(grid, 5, c.longitude, c.latitude, c.wind));
    float total = 0;
    for (int col = 0; col < grid.columns(); ++col) {
      for (int row = 0; row < grid.rows(); ++row) total += grid.At(col, row);
    }
    EXPECT_FLOAT_EQ(grid.At(c.column, c.row), 0.25f) << c.longitude << " " << c.latitude;
    // Column 0 and column 72 are the same meridian, so a fix there is written to both and the grid
    // total doubles to 0.5.
    if (c.mirror_column >= 0) {
      EXPECT_FLOAT_EQ(grid.At(c.mirror_column, c.row), 0.25f) << c.longitude;
      EXPECT_FLOAT_EQ(total, 0.5f);
    } else {
      EXPECT_FLOAT_EQ(total, 0.25f);
    }
  }
}

// Latitudes past ±90, longitudes past what the grid accepts and values far beyond int range must
// all return false. Every cell must stay 0.
TEST(AceGridTest, AFixOutsideTheGridAddsNothing) {
  for (auto [longitude, latitude] : {std::pair{140.0f, 95.0f},
                                     {140.0f, -93.0f},
                                     {400.0f, 10.0f},
                                     {-500.0f, 10.0f},
                                     {1e30f, 10.0f},
                                     {140.0f, -1e30f}}) {
    AceGrid grid = AceGrid::ForBlockSize(5);
    EXPECT_FALSE(AddAceToGrid(grid, 5, longitude, latitude, 100)) << longitude << " " << latitude;
    for (int col = 0; col < grid.columns(); ++col) {
      for (int row = 0; row < grid.rows(); ++row) ASSERT_FLOAT_EQ(grid.At(col, row), 0.0f);
    }
  }
}

// Both fixes round into cell (28, 16): 141 / 5 = 28.2 and (90 - 12) / 5 = 15.6. Each adds 100 *
// 100 / 10000 = 1.0, giving 2.0.
TEST(AceGridTest, SumsAccumulate) {
  AceGrid grid = AceGrid::ForBlockSize(5);
  AddAceToGrid(grid, 5, 140.5f, 12.3f, 100);
  AddAceToGrid(grid, 5, 141.0f, 12.0f, 100);
  EXPECT_FLOAT_EQ(grid.At(28, 16), 2.0f);
}

class AceCommandTest : public ::testing::Test {
 protected:
  // Seeds 0.25 into global cell (28, 16), so each test can tell whether a command kept the grid or
  // cleared it.
  void SetUp() override {
    ResetGlobals();
    Globals().ace_block_size = 5;
    GlobalAceGrid() = AceGrid::ForBlockSize(5);
    // The three-argument overload writes into GlobalAceGrid(), as the checks on cell (28, 16)
    // below depend on.
    AddAceToGrid(140.5f, 12.3f, 50);
  }
  void TearDown() override {
    ResetGlobals();
    GlobalAceGrid() = AceGrid();
  }
  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

// A size must lie strictly between 0 and 180 and divide 180. 0, -3, 180 and non-numbers get the
// range message; 7 and 179 get the divisibility message. Both kinds keep size 5 and the grid. Only
// 10 is accepted, and it rebuilds the grid empty at 37 by 19.
TEST_F(AceCommandTest, BlockSizeInput) {
  struct Case {
    const char* input;
    int size_after;
    const char* message;  // nullptr: none
  } cases[] = {
      {"0", 5, "输入的经纬度大小越过取值范围！"},
      {"-3", 5, "输入的经纬度大小越过取值范围！"},
      {"180", 5, "输入的经纬度大小越过取值范围！"},
      {"abc", 5, "输入的经纬度大小越过取值范围！"},
      {"7", 5, "180无法整除输入的经纬度大小！"},
      {"179", 5, "180无法整除输入的经纬度大小！"},
      {"10", 10, nullptr},
  };
  for (const Case& c : cases) {
    // SetUp is called again for each case to restore size 5 and the seeded cell. ClearCalls then
    // drops the calls left by the previous case.
    SetUp();
    services_.ClearCalls();
    services_.input_answers.push_back(std::string(c.input));
    ChangeAceBlockSize();
    EXPECT_EQ(Globals().ace_block_size, c.size_after) << c.input;
    const auto inputs = services_.CallsOf("input");
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].caption, "修改分块大小");
    const auto messages = services_.CallsOf("message");
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u) << c.input;
      EXPECT_EQ(messages[0].text, c.message);
      EXPECT_EQ(messages[0].caption, "修改分块大小");
      EXPECT_EQ(messages[0].icon, MsgIcon::Error);
      EXPECT_FLOAT_EQ(GlobalAceGrid().At(28, 16), 0.25f) << "the grid stays";
    } else {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(GlobalAceGrid().columns(), 37);
      EXPECT_EQ(GlobalAceGrid().rows(), 19);
      // Cell (14, 8) is where 140.5E 12.3N falls with 10-degree blocks (14.05 -> 14, 7.77 -> 8). A
      // zero there shows the old sum was not carried into the new grid.
      EXPECT_FLOAT_EQ(GlobalAceGrid().At(14, 8), 0.0f) << "the grid is empty";
    }
  }
}

// A nullopt input answer is a cancelled dialog: no error message, and both the size and the seeded
// cell remain.
TEST_F(AceCommandTest, CancelledInputChangesNothing) {
  services_.input_answers.push_back(std::nullopt);
  ChangeAceBlockSize();
  EXPECT_EQ(Globals().ace_block_size, 5);
  EXPECT_FLOAT_EQ(GlobalAceGrid().At(28, 16), 0.25f);
  EXPECT_EQ(services_.CountOf("message"), 0u);
}

// Answering No keeps the seeded cell. Yes clears it but keeps the 5-degree shape of 73 columns,
// and the prompt shows the current size.
TEST_F(AceCommandTest, ResetAsksWithTheBlockSize) {
  services_.message_answers.push_back(MsgResult::No);
  OnMainMenuAceReset();
  EXPECT_FLOAT_EQ(GlobalAceGrid().At(28, 16), 0.25f);
  services_.message_answers.push_back(MsgResult::Yes);
  OnMainMenuAceReset();
  EXPECT_FLOAT_EQ(GlobalAceGrid().At(28, 16), 0.0f);
  EXPECT_EQ(GlobalAceGrid().columns(), 73);
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, "确定将ACE分布数据清零？\n当前分块大小：5°");
  EXPECT_EQ(messages[1].caption, "清除？");
  EXPECT_EQ(messages[1].buttons, MsgButtons::YesNo);
  EXPECT_EQ(messages[1].icon, MsgIcon::Question);
}

// A ramp 10 pixels wide whose middle row counts up in red: red = 10 x column.
ColourRaster TestRamp() {
  ColourRaster ramp;
  ramp.width = 10;
  ramp.height = 3;
  ramp.colours.assign(30, 0x00FF00);  // other rows green: must never be used
  // Column x holds 10 * x + 5, so a returned value names its column: 5 for column 0, 95 for column
  // 9.
  for (int x = 0; x < 10; ++x) ramp.colours[10 + x] = static_cast<std::uint32_t>(10 * x + 5);
  return ramp;
}

// With size 5 the full scale is 5 * 5 = 25. 15 / 25 * 10 = 6 picks column 6, value 65. 1.25 / 25 *
// 10 = 0.5 rounds up to column 1. Anything past the last column clamps to 9, and an empty raster
// gives 0.
TEST(AceRampTest, ColourByEnergy) {
  const ColourRaster ramp = TestRamp();
  EXPECT_EQ(AceRampColour(ramp, 15.0, 5), 65u);           // 3 x size: 60 % of the width
  EXPECT_EQ(AceRampColour(ramp, 25.0, 5), 95u);           // 5 x size: the last column
  EXPECT_EQ(AceRampColour(ramp, 40.0, 5), 95u);           // beyond: the last column
  EXPECT_EQ(AceRampColour(ramp, 0.25, 5), 5u);            // 1 % rounds to column 0
  EXPECT_EQ(AceRampColour(ramp, 1.25, 5), 15u);           // 5 % of 10 = 0.5 rounds up
  EXPECT_EQ(AceRampColour(ColourRaster{}, 15.0, 5), 0u);  // no ramp: black
}

// A mask of ocean with one land square at 20..39 degrees E, 10..29 degrees N (x 20..39, y 61..80).
ColourRaster TestMask() {
  // One pixel a degree, with x as longitude and y counted down from 90N (29N is y 61, 10N is y
  // 80). kOceanMaskColour marks ocean and any other colour is land.
  ColourRaster mask;
  mask.width = 360;
  mask.height = 180;
  mask.colours.assign(360 * 180, kOceanMaskColour);
  for (int y = 61; y < 81; ++y) {
    for (int x = 20; x < 40; ++x) mask.colours[static_cast<std::size_t>(y) * 360 + x] = 0x00FF00;
  }
  return mask;
}

// At 2 pixels a degree, the mask's land square covers canvas x 40..79, y 122..161, and a 10-degree
// block is 20 pixels across.
TEST(AcePainterTest, PaintsOceanAndLeavesLandUntouched) {
  ScriptedServices services;
  ScopedServices scope(&services);
  RecordingCanvas canvas(720, 360);  // 2 pixels a degree
  canvas.set_record_pixels(false);
  canvas.SetBackColour(0xABCDEF);
  AceGrid grid = AceGrid::ForBlockSize(10);
  AddAceToGrid(grid, 10, 30.0f, 20.0f, 100);   // over the land square: block x 50..70, y 120..140
  AddAceToGrid(grid, 10, 150.0f, 20.0f, 100);  // open ocean
  AddAceToGrid(grid, 10, 20.0f, 20.0f, 100);   // on the coast: its east half is land
  const int painted = PaintAceGrid(canvas, grid, 10, TestRamp(), TestMask());
  // The block over land counts as painted even though none of its pixels change.
  EXPECT_EQ(painted, 3);
  EXPECT_EQ(services.MonotonicMs(), 3);  // 1 ms after each painted block
  const std::uint32_t colour = AceRampColour(TestRamp(), 1.0, 10);
  // Land block: untouched inside the land square.
  EXPECT_EQ(canvas.Pixel(60, 140), 0xABCDEFu);
  EXPECT_EQ(canvas.Pixel(45, 125), 0xABCDEFu);
  // Ocean block centred on 150E 20N: x 290..310, y 130..150.
  EXPECT_EQ(canvas.Pixel(300, 140), colour);
  EXPECT_EQ(canvas.Pixel(291, 131), colour);
  EXPECT_EQ(canvas.Pixel(285, 140), 0xABCDEFu);
  // Coast block centred on 20E: west part ocean, east part land.
  EXPECT_EQ(canvas.Pixel(32, 140), colour);
  EXPECT_EQ(canvas.Pixel(46, 140), 0xABCDEFu);
  // Land pixels anywhere stay as they were.
  for (int y = 122; y < 162; ++y) {
    for (int x = 41; x < 79; ++x) ASSERT_EQ(canvas.Pixel(x, y), 0xABCDEFu) << x << "," << y;
  }
}

// 0E fills column 0 and column 36. These are painted at the left edge and at the right edge (x
// near 720), while 180E (x 360) keeps the canvas's default white. -40 latitude maps to y (90 + 40)
// * 2 = 260.
TEST(AcePainterTest, TheZeroBlockLiesAtBothEdges) {
  ScriptedServices services;
  ScopedServices scope(&services);
  RecordingCanvas canvas(720, 360);
  canvas.set_record_pixels(false);
  AceGrid grid = AceGrid::ForBlockSize(10);
  AddAceToGrid(grid, 10, 0.0f, -40.0f, 100);  // columns 0 and 36
  EXPECT_EQ(PaintAceGrid(canvas, grid, 10, TestRamp(), TestMask()), 2);
  const std::uint32_t colour = AceRampColour(TestRamp(), 1.0, 10);
  EXPECT_EQ(canvas.Pixel(2, 260), colour);
  EXPECT_EQ(canvas.Pixel(717, 260), colour);
  EXPECT_EQ(canvas.Pixel(360, 260), 0xFFFFFFu);
}

// A grid with no non-zero cell paints no block: the count is 0, the clock does not advance and no
// pixel commands are recorded.
TEST(AcePainterTest, EmptyGridPaintsNothingAndNeverWaits) {
  ScriptedServices services;
  ScopedServices scope(&services);
  RecordingCanvas canvas(360, 180);
  EXPECT_EQ(PaintAceGrid(canvas, AceGrid::ForBlockSize(5), 5, TestRamp(), TestMask()), 0);
  EXPECT_EQ(services.MonotonicMs(), 0);
  EXPECT_TRUE(canvas.CommandsOf({"pixel", "pixels_changed"}).empty());
}

// With an exit pending, the painter paints one of the two blocks and returns with count 1.
TEST(AcePainterTest, StopsWhenAnExitIsPending) {
  ScriptedServices services;
  ScopedServices scope(&services);
  RecordingCanvas canvas(360, 180);
  AceGrid grid = AceGrid::ForBlockSize(10);
  AddAceToGrid(grid, 10, 150.0f, 20.0f, 100);
  AddAceToGrid(grid, 10, 160.0f, 20.0f, 100);
  SetExitPending(true);
  EXPECT_EQ(PaintAceGrid(canvas, grid, 10, TestRamp(), TestMask()), 1);
  // Clears the pending exit so later tests in the process are not cut short.
  SetExitPending(false);
}

}  // namespace
}  // namespace vantorel
