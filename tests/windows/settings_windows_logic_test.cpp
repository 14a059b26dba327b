// The routines behind the view-mode, label settings and map-drawing-method windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapview/overlay_labels.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/settings.h"
#include "tests/support/temp_program_folder.h"
#include "windows/label_settings.h"
#include "windows/terrain_method.h"
#include "windows/view_mode_form.h"

namespace vantorel {
namespace {

class SettingsWindowsLogicTest : public TempProgramFolderTest {
 protected:
  // Makes every write of "Settings.ini" fail: atomic writes replace even a read-only file,
  // but not a folder standing in its place.
  void BlockSettingsFile() {
    std::filesystem::remove(SettingsPath());
    std::filesystem::create_directories(SettingsPath());
  }
  void UnblockSettingsFile() { std::filesystem::remove_all(SettingsPath()); }
  std::string Read(const char* section, const char* key) { return IniRead(SettingsPath(), section, key, "<none>"); }

  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

TEST_F(SettingsWindowsLogicTest, ViewModeFormDefaultsWithoutAnySection) {
  const ViewModeForm form = LoadViewModeForm();
  EXPECT_TRUE(form.only_00z);
  EXPECT_EQ(form.width_threshold, 3000);
  for (const bool flag : form.flags) EXPECT_TRUE(flag);
  EXPECT_EQ(form.point_text, "0.6");
  EXPECT_EQ(form.point_unit, SizeUnit::kDegrees);
  EXPECT_EQ(form.line_text, "0.1");
  EXPECT_EQ(form.line_unit, SizeUnit::kDegrees);
  EXPECT_FALSE(form.vksr_anti_aliased);
  EXPECT_FALSE(form.wiki_anti_aliased);
  EXPECT_FALSE(form.auto_save);
  EXPECT_TRUE(form.auto_draw);
  EXPECT_EQ(WideGroupCaption(form.width_threshold), "当地图宽度达到 3000 时");
  EXPECT_EQ(NarrowGroupCaption(4500), "当地图宽度不足 4500 时");
}

TEST_F(SettingsWindowsLogicTest, ResultRoundTripWithFifteenSixteenAndSeventeenElements) {
  struct Case {
    const char* stored;
    const char* written;  // after loading and saving unchanged
  };
  const Case cases[] = {
      {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"},      // too few: all on
      {"1,0,1,0,0,1,0,1,1,0,0,0,1,1,0,1", "1,0,1,0,0,1,0,1,1,0,0,0,1,1,0,1"},    // as stored
      {"0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,1", "0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1"},  // the first 16 count
      {"1,0,1", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"},
  };
  for (const Case& c : cases) {
    Put("Settings.ini", std::string("[VKSRMode]\r\nResult=\"") + c.stored + "\"\r\n");
    ASSERT_TRUE(SaveViewModeForm(LoadViewModeForm()));
    EXPECT_EQ(Read("VKSRMode", "Result"), c.written) << c.stored;
    // Stored in double quotes.
    EXPECT_NE(ReadWholeFile(SettingsPath())->find(std::string("Result=\"") + c.written + "\""), std::string::npos);
  }
}

// "PointUnit" and "LineUnit" keep any integer the file holds through the view-mode form, so the
// file comes back byte for byte; text that is no integer is written back as the integer it
// reads as.
TEST_F(SettingsWindowsLogicTest, SizeUnitsComeBackByteForByteThroughTheViewModeForm) {
  const struct {
    const char* stored;
    const char* saved;
  } cases[] = {
      {"0", "0"},
      {"1", "1"},
      {"2", "2"},
      {"-1", "-1"},
      {"7", "7"},
      {"2147483647", "2147483647"},
      {"-2147483648", "-2147483648"},
      {"abc", "0"},
      {"1.9", "1"},
      {"-0", "0"},
      {"", "0"},
  };
  const auto file = [] { return ReadWholeFile(SettingsPath(), 1 << 20).value_or("<unreadable>"); };
  // Every key the form writes, in the form it writes them.
  ASSERT_TRUE(SaveViewModeForm(LoadViewModeForm()));
  const std::string base = file();
  const auto base_with = [&](const char* key, const char* value) {
    EXPECT_TRUE(WriteFileAtomic(SettingsPath(), base));
    EXPECT_TRUE(IniWrite(SettingsPath(), "WikipediaMode", key, std::string_view(value)));
    return file();
  };
  for (const char* key : {"PointUnit", "LineUnit"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(key) + "=\"" + c.stored + "\"");
      const std::string expected = base_with(key, c.saved);
      const std::string before = base_with(key, c.stored);
      ASSERT_TRUE(SaveViewModeForm(LoadViewModeForm()));
      EXPECT_EQ(file(), expected);
      if (std::string_view(c.stored) == c.saved) {
        EXPECT_EQ(file(), before);
      }
    }
  }
}

TEST_F(SettingsWindowsLogicTest, SizeChecksByUnit) {
  struct Case {
    const char* text;
    int unit;
    bool fits;
  };
  const Case cases[] = {
      {"240", 0, true},    {"240.5", 0, false}, {"0", 0, false},   {"abc", 0, false}, {"1", 0, true},
      {"10", 0, true},     {"10.01", 0, false}, {"241", 0, false}, {"-5", 0, false},  {"10", 1, true},
      {"10.01", 1, false}, {"0", 1, false},     {"abc", 1, false}, {"0.6", 1, true},  {"240", 1, false},
      {"abc", -1, true},   {"abc", 7, true},  // no unit chosen: not checked
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewModeSizeFits(c.text, static_cast<SizeUnit>(c.unit)), c.fits) << c.text << " unit " << c.unit;
  }

  ViewModeForm form = LoadViewModeForm();
  EXPECT_EQ(CheckViewModeSizes(form), ViewModeSizeFault::kNone);
  form.line_unit = SizeUnit::kPixels;
  form.line_text = "0.5";
  EXPECT_EQ(CheckViewModeSizes(form), ViewModeSizeFault::kLinePixels);
  form.point_text = "11";
  EXPECT_EQ(CheckViewModeSizes(form), ViewModeSizeFault::kPointDegrees);  // the marker size is checked first
  EXPECT_TRUE(IsMarkerSizeFault(ViewModeSizeFault::kPointDegrees));
  EXPECT_FALSE(IsMarkerSizeFault(ViewModeSizeFault::kLinePixels));
}

TEST_F(SettingsWindowsLogicTest, ThresholdAcceptsOneThousandToNineThousandNineHundredNinetyNine) {
  const std::pair<const char*, bool> cases[] = {{"1000", true},   {"9999", true}, {"999", false},
                                                {"10000", false}, {"abc", false}, {"4500", true}};
  for (const auto& [text, allowed] : cases) EXPECT_EQ(WidthThresholdAllowed(ReadWidthThreshold(text)), allowed) << text;
}

TEST_F(SettingsWindowsLogicTest, SaveWritesEveryKeyInTheWindowsOrderAndKeepsForeignKeys) {
  Put("Settings.ini", "[VKSRMode]\r\nCYType=0\r\nWhen=12345\r\n[images]\r\nTCOnly=1\r\n");
  ViewModeForm form = LoadViewModeForm();
  EXPECT_EQ(form.width_threshold, 12345);  // shown and written back unchanged
  form.point_text = "20";
  form.point_unit = SizeUnit::kPixels;
  form.line_text = "5";
  form.line_unit = SizeUnit::kPixels;
  form.only_00z = false;
  form.wiki_anti_aliased = true;
  form.auto_draw = false;
  form.flags[3] = false;
  ASSERT_TRUE(SaveViewModeForm(form));
  // A new section's keys follow in the order they were first written.
  EXPECT_EQ(IniSectionKeys(SettingsPath(), "WikipediaMode"),
            (std::vector<std::string>{"Point", "PointUnit", "Line", "LineUnit", "NoSawtooth"}));
  EXPECT_EQ(IniSectionKeys(SettingsPath(), "VKSRMode"),
            (std::vector<std::string>{"CYType", "When", "NoSawtooth", "AllPoint", "Result"}));
  EXPECT_EQ(IniSectionKeys(SettingsPath(), "GenMode"), (std::vector<std::string>{"AutoSave", "AutoDraw"}));
  EXPECT_EQ(Read("WikipediaMode", "Point"), "20");
  EXPECT_EQ(Read("WikipediaMode", "PointUnit"), "0");
  EXPECT_EQ(Read("WikipediaMode", "NoSawtooth"), "1");
  EXPECT_EQ(Read("VKSRMode", "AllPoint"), "0");
  EXPECT_EQ(Read("VKSRMode", "When"), "12345");
  EXPECT_EQ(Read("VKSRMode", "Result"), "1,1,1,0,1,1,1,1,1,1,1,1,1,1,1,1");
  EXPECT_EQ(Read("VKSRMode", "CYType"), "0");
  EXPECT_EQ(Read("images", "TCOnly"), "1");
  EXPECT_EQ(Read("GenMode", "AutoDraw"), "0");
  // What the drawers read back.
  EXPECT_EQ(WikiMarkerSize(SettingsPath(), 5400), 20);
  EXPECT_EQ(WikiLineWidth(SettingsPath(), 5400), 5);

  // A unit nobody chose is written back as it was stored.
  IniWrite(SettingsPath(), "WikipediaMode", "LineUnit", "7");
  ASSERT_TRUE(SaveViewModeForm(LoadViewModeForm()));
  EXPECT_EQ(Read("WikipediaMode", "LineUnit"), "7");

  BlockSettingsFile();
  EXPECT_FALSE(SaveViewModeForm(form));
  UnblockSettingsFile();
}

TEST_F(SettingsWindowsLogicTest, LabelSizesAndThePartialApply) {
  const std::pair<const char*, int> sizes[] = {{"1", 1}, {"99", 99},   {"0", 0},   {"100", 100},
                                               {"", 0},  {"12.7", 12}, {"abc", 0}, {" 14", 14}};
  for (const auto& [text, points] : sizes) {
    EXPECT_EQ(ReadLabelFontSize(text), points) << text;
    EXPECT_EQ(LabelFontSizeAllowed(points), points >= 1 && points <= 99) << text;
  }

  std::vector<std::string> applied;
  OverlayLabelAccess labels;
  labels.set = [&](int label, std::uint32_t colour, int size) {
    applied.push_back(std::to_string(label) + ":" + std::to_string(colour) + ":" + std::to_string(size));
  };
  // A valid first label is applied at once; the invalid second one stops there.
  EXPECT_EQ(ApplyLabelSettings({{{0x0000FF, "20"}, {0x00FF00, "100"}, {0xFF0000, "12"}}}, labels), 1);
  EXPECT_EQ(applied, (std::vector<std::string>{"0:255:20"}));
  applied.clear();
  EXPECT_EQ(ApplyLabelSettings({{{0xFF0000FF, "1"}, {0x00FF00, "99"}, {0xFF0000, "12"}}}, labels), -1);
  EXPECT_EQ(applied, (std::vector<std::string>{"0:255:1", "1:65280:99", "2:16711680:12"}));
  applied.clear();
  EXPECT_EQ(ApplyLabelSettings({{{0, "9"}, {0, "9"}, {0, ""}}}, labels), 2);
  EXPECT_EQ(applied.size(), 2u);
}

// The window accepts exactly the sizes the labels keep as they are: one range for both.
TEST_F(SettingsWindowsLogicTest, LabelSizesTheWindowAcceptsAreTheLabelsOwnRange) {
  const int sizes[] = {-1, 0, 1, 2, 9, 98, 99, 100, 1000};
  for (const int points : sizes) {
    EXPECT_EQ(LabelFontSizeAllowed(points), ClampLabelFontSize(points) == points) << points;
  }
}

TEST_F(SettingsWindowsLogicTest, TerrainMethodClicksWriteAtOnceAndAFailedWriteKeepsTheChoice) {
  Globals().terrain_drawing_mode = TerrainDrawing::kBackgroundPicture;
  EXPECT_EQ(TerrainMethodChoice(), TerrainDrawing::kBackgroundPicture);
  // The method already chosen: nothing written, nothing shown.
  EXPECT_EQ(SwitchTerrainMethod(TerrainDrawing::kBackgroundPicture), TerrainMethodSwitch::kUnchanged);
  EXPECT_EQ(Read("ZENTHA", "MapDrawingMode"), "<none>");
  EXPECT_EQ(services_.CountOf("message"), 0u);

  EXPECT_EQ(SwitchTerrainMethod(TerrainDrawing::kPaintedIn), TerrainMethodSwitch::kWritten);
  EXPECT_EQ(Read("ZENTHA", "MapDrawingMode"), "1");
  ASSERT_EQ(services_.CountOf("message"), 1u);
  EXPECT_EQ(services_.Calls()[0].text, "重新运行程序后启动最新设置。");
  EXPECT_EQ(services_.Calls()[0].caption, "绘画方式已更改");
  EXPECT_EQ(services_.Calls()[0].icon, MsgIcon::None);
  // The next opening in this run shows what the next start uses, not the method in force.
  EXPECT_EQ(Globals().terrain_drawing_mode, TerrainDrawing::kBackgroundPicture);
  EXPECT_EQ(TerrainMethodChoice(), TerrainDrawing::kPaintedIn);
  EXPECT_EQ(SwitchTerrainMethod(TerrainDrawing::kPaintedIn), TerrainMethodSwitch::kUnchanged);

  EXPECT_EQ(SwitchTerrainMethod(TerrainDrawing::kBackgroundPicture), TerrainMethodSwitch::kWritten);
  EXPECT_EQ(Read("ZENTHA", "MapDrawingMode"), "0");
  EXPECT_EQ(services_.CountOf("message"), 2u);

  BlockSettingsFile();
  EXPECT_EQ(SwitchTerrainMethod(TerrainDrawing::kPaintedIn), TerrainMethodSwitch::kWriteFailed);
  EXPECT_EQ(TerrainMethodChoice(), TerrainDrawing::kBackgroundPicture);
  EXPECT_EQ(services_.CountOf("message"), 2u);  // no message
  UnblockSettingsFile();

  // The next start reads the method written last.
  EXPECT_EQ(SwitchTerrainMethod(TerrainDrawing::kPaintedIn), TerrainMethodSwitch::kWritten);
  ResetGlobals();
  LoadMainSettings();
  EXPECT_EQ(Globals().terrain_drawing_mode, TerrainDrawing::kPaintedIn);
  EXPECT_EQ(TerrainMethodChoice(), TerrainDrawing::kPaintedIn);
}

}  // namespace
}  // namespace vantorel
