// The ACE draw command over the built-in mask and the ramp the build ships.
#include <gtest/gtest.h>

#include <filesystem>

#include "mapview/draw/ace_painter.h"
#include "mapview/draw/line_set.h"
#include "mapview/ocean_mask.h"
#include "mapview/recording_canvas.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "platform/text.h"
#include "state/globals.h"

namespace vantorel {
namespace {

// Copies the built ramp bitmap into a private folder and points the program folder at it, so the
// command reads that copy. TearDown restores the program folder, an empty default grid and fresh
// globals, so later tests start clean.
class AceDrawCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = PrivateTempFolder() + "/ace_draw";
    MakeDirectoryPath(folder_);
    std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/ACEColor.bmp", folder_ + "/ACEColor.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    SetProgramFolder(folder_);
    ResetGlobals();
    Globals().ace_block_size = 5;
    // The global grid has to match ace_block_size: a 5-degree grid has 73 by 37 cells.
    GlobalAceGrid() = AceGrid::ForBlockSize(5);
  }
  void TearDown() override {
    SetProgramFolder("");
    GlobalAceGrid() = AceGrid();
    ResetGlobals();
  }
  std::string folder_;
  ScriptedServices services_;
  // Declared after services_, so it is constructed after it and destroyed before it; the scripted
  // services are installed for the fixture's whole lifetime.
  ScopedServices scope_{&services_};
};

TEST_F(AceDrawCommandTest, PaintsTheOceanWithTheShippedRamp) {
  ASSERT_TRUE(OceanMaskIsOcean(150, 75));   // 150E 15N, open Pacific
  ASSERT_FALSE(OceanMaskIsOcean(100, 45));  // 100E 45N, inner Asia
  AddAceToGrid(150.0f, 15.0f, 100);         // 1.0
  AddAceToGrid(100.0f, 45.0f, 100);
  RecordingCanvas canvas(1800, 900);
  canvas.set_record_pixels(false);
  canvas.SetBackColour(0x123456);

  // The first answer is Cancel, so the command asks and then stops. The canvas keeps its back
  // colour and no pen style is recorded.
  services_.message_answers.push_back(MsgResult::Cancel);
  OnMainMenuAceDraw(canvas);
  EXPECT_EQ(canvas.Pixel(750, 375), 0x123456u);
  EXPECT_TRUE(canvas.CommandsOf({"pen_style"}).empty());

  // The second call has no scripted answer left and goes on to paint, as the checks below show.
  OnMainMenuAceDraw(canvas);
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, "确定将ACE分布数据绘画到地图上？\n原先的路径及文本数据将可能被覆盖。\n当前分块大小：5°");
  EXPECT_EQ(messages[1].caption, "ACE区域绘画？");
  EXPECT_EQ(messages[1].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(canvas.PenStyle(), kPenSolid);

  const auto ramp = DecodeBmp(*ReadWholeFile(folder_ + "/ACEColor.bmp"));
  ASSERT_TRUE(ramp.has_value());
  // 1800 pixels over 360 degrees is 5 pixels a degree, so 150E 15N lands at x 750, y (90 - 15) * 5
  // = 375. Its cell holds 100 * 100 / 10000 = 1.0.
  EXPECT_EQ(canvas.Pixel(750, 375), AceRampColour(*ramp, 1.0, 5));  // 150E 15N at 5 pixels a degree
  // 100E 45N maps to x 500, y (90 - 45) * 5 = 225. The mask marks it as land, so the back colour
  // remains.
  EXPECT_EQ(canvas.Pixel(500, 225), 0x123456u);                     // 100E 45N: land stays
}

TEST_F(AceDrawCommandTest, MissingRampPaintsBlackAndStillRuns) {
  // With the ramp file removed, the ocean pixel takes 0 (black). The confirmation is still asked
  // exactly once.
  RemoveFile(folder_ + "/ACEColor.bmp");
  AddAceToGrid(150.0f, 15.0f, 100);
  RecordingCanvas canvas(1800, 900);
  canvas.set_record_pixels(false);
  OnMainMenuAceDraw(canvas);
  EXPECT_EQ(canvas.Pixel(750, 375), 0u);
  EXPECT_EQ(services_.CountOf("message"), 1u);
}

TEST(ShippedLineSetTest, EveryLineOfTheShippedFileIsDrawn) {
  const auto text = ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Line.set");
  ASSERT_TRUE(text.has_value());
  int lines = 0;
  // Counts the non-empty lines split on CRLF. DrawLineSetText must return exactly that count, so
  // every non-empty line of the file has to be drawn.
  for (std::string_view line : SplitView(*text, "\r\n")) lines += !line.empty();
  RecordingCanvas canvas(1800, 900);
  EXPECT_EQ(DrawLineSetText(canvas, *text), lines);
  // Keeps the equality above from passing on an empty or nearly empty file.
  EXPECT_GT(lines, 10);
}

}  // namespace
}  // namespace vantorel
