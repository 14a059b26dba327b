/*
 * Tests how the settings layer reads, checks and writes its INI file inside a temporary program
 * folder, using the global Options and AppGlobals objects that each test resets or presets before
 * calling in. Loading maps each key into an option or global and replaces out-of-range or
 * unparsable text with a default. Saving writes a fixed sequence of keys and reports each write to
 * an observer the tests can install. The run marker NormalExit is set to 0 when a run starts and
 * to 1 by the exit save, so a killed run leaves 0 and the view state of the last clean save.
 */
#include "state/settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/input_limits.h"
#include "state/globals.h"
#include "state/options.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// Builds Options positionally, so the argument order must match the field order of the Options
// aggregate; scale fills display_scale.
Options OptionsWith(ViewMode view, IntensityMark intensity, ForecastMark forecast, RadiiDrawing radii,
                    TrackFollow follow, int scale, bool show_map, bool auto_mark, bool capture_from_gdip) {
  return Options{view, intensity, forecast, radii, follow, scale, show_map, auto_mark, capture_from_gdip};
}

class SettingsTest : public TempProgramFolderTest {
 protected:
  void PutSettings(const std::string& text) { Put("Settings.ini", text); }
};

TEST_F(SettingsTest, MissingOrEmptyFileGivesEveryDefault) {
  // Runs twice, once with no file and once with an empty file; both must give identical defaults.
  for (const bool with_empty_file : {false, true}) {
    SCOPED_TRACE(with_empty_file ? "empty file" : "no file");
    if (with_empty_file) PutSettings("");
    ResetOptions();
    ResetGlobals();
    // Each checked value is first set to something other than its default, so every EXPECT below
    // proves the load itself assigned it rather than a reset leaving it.
    Globals().ace_block_size = 0;
    Globals().display_scale = 0;
    Globals().terrain_drawing_mode = TerrainDrawing::kPaintedIn;
    AppOptions() = OptionsWith(ViewMode::kUnmarked, IntensityMark::kUnmarked, ForecastMark::kUnmarked,
                               RadiiDrawing::kUnmarked, TrackFollow::kUnmarked, -1, false, true, true);
    LoadMainSettings();
    const Options& o = AppOptions();
    const AppGlobals& g = Globals();
    EXPECT_EQ(o.intensity_mark, IntensityMark::kOff);
    EXPECT_EQ(o.forecast_mark, ForecastMark::kHours);
    EXPECT_EQ(o.view_mode, ViewMode::kPlain);
    EXPECT_EQ(o.radii, RadiiDrawing::kOff);
    EXPECT_EQ(o.track_follow, TrackFollow::kAlways);
    EXPECT_TRUE(o.show_map);
    EXPECT_FALSE(o.auto_mark);
    EXPECT_FALSE(o.capture_from_gdip);
    EXPECT_EQ(o.display_scale, 3);
    EXPECT_EQ(g.display_scale, 3);
    EXPECT_EQ(g.ace_block_size, 5);
    EXPECT_EQ(g.terrain_drawing_mode, TerrainDrawing::kBackgroundPicture);
    // With no folder keys stored, both folders default to the temporary program folder.
    EXPECT_EQ(g.last_open_folder, folder_);
    EXPECT_EQ(g.last_export_folder, folder_);
    EXPECT_TRUE(LastExitWasClean());
    EXPECT_FALSE(FaultNoticeSuppressed());
  }
}

// One table row: the section and key written, the raw text after '=', and the integer LoadedValue
// must report after loading.
struct KeyCase {
  const char* section;
  const char* key;
  const char* value;
  int expected;
};

// Reads back the one value a key governs, as an integer (switches as 0/1).
int LoadedValue(std::string_view key) {
  // Enum groups are read as their underlying integers, so the table's expected values are enum
  // positions; Intensity 2, for example, is the third item.
  const Options& o = AppOptions();
  const AppGlobals& g = Globals();
  if (key == "Intensity") return static_cast<int>(o.intensity_mark);
  if (key == "Forecast") return static_cast<int>(o.forecast_mark);
  if (key == "Mode") return static_cast<int>(o.view_mode);
  if (key == "Radii") return static_cast<int>(o.radii);
  if (key == "Tracker") return static_cast<int>(o.track_follow);
  if (key == "ShowMap") return o.show_map ? 1 : 0;
  if (key == "Drawing") return o.auto_mark ? 1 : 0;
  if (key == "CatchFromGP") return o.capture_from_gdip ? 1 : 0;
  if (key == "ACERegion") return g.ace_block_size;
  // View sets the scale in both Options and AppGlobals; the two must agree, so a mismatch fails
  // here before the value is returned.
  if (key == "View") {
    EXPECT_EQ(o.display_scale, g.display_scale);
    return g.display_scale;
  }
  if (key == "MapDrawingMode") return static_cast<int>(g.terrain_drawing_mode);
  ADD_FAILURE() << "unknown key " << key;
  return -99;
}

// The expected column shows the fallbacks. Enum keys need exact digit text, so Intensity "3" or
// "01" gives 2 and Radii "4" gives 3. Numeric keys read their leading number, so ACERegion "60x"
// is 60, "2.9" is 2 and View "7.9" is 7. ACERegion rejects 0, 7, 180, 360, negatives, "abc" and
// "1e99", giving 5. Switches treat only "1" as on, so ShowMap "2" and Drawing "yes" are off.
TEST_F(SettingsTest, EachKeyMapsItsValuesAndReplacesOutOfRangeOnes) {
  const KeyCase cases[] = {
      {"ZENTHA", "Intensity", "0", 0},      {"ZENTHA", "Intensity", "1", 1},
      {"ZENTHA", "Intensity", "2", 2},      {"ZENTHA", "Intensity", "3", 2},
      {"ZENTHA", "Intensity", "", 2},       {"ZENTHA", "Intensity", "01", 2},
      {"ZENTHA", "Forecast", "0", 0},       {"ZENTHA", "Forecast", "1", 1},
      {"ZENTHA", "Forecast", "2", 2},       {"ZENTHA", "Forecast", "3", 3},
      {"ZENTHA", "Forecast", "-1", 3},      {"ZENTHA", "Forecast", "x", 3},
      {"ZENTHA", "Mode", "0", 0},           {"ZENTHA", "Mode", "1", 1},
      {"ZENTHA", "Mode", "2", 2},           {"ZENTHA", "Mode", "9", 2},
      {"ZENTHA", "Radii", "0", 0},          {"ZENTHA", "Radii", "2", 2},
      {"ZENTHA", "Radii", "4", 3},          {"ZENTHA", "Radii", "", 3},
      {"ZENTHA", "Tracker", "0", 0},        {"ZENTHA", "Tracker", "1", 1},
      {"ZENTHA", "Tracker", "7", 2},        {"ZENTHA", "ShowMap", "1", 1},
      {"ZENTHA", "ShowMap", "0", 0},        {"ZENTHA", "ShowMap", "2", 0},
      {"ZENTHA", "ShowMap", "", 0},         {"Lineset", "Drawing", "1", 1},
      {"Lineset", "Drawing", "yes", 0},     {"images", "CatchFromGP", "1", 1},
      {"images", "CatchFromGP", "0", 0},    {"ZENTHA", "ACERegion", "1", 1},
      {"ZENTHA", "ACERegion", "90", 90},    {"ZENTHA", "ACERegion", "60x", 60},
      {"ZENTHA", "ACERegion", "2.9", 2},    {"ZENTHA", "ACERegion", "7", 5},
      {"ZENTHA", "ACERegion", "180", 5},    {"ZENTHA", "ACERegion", "360", 5},
      {"ZENTHA", "ACERegion", "0", 5},      {"ZENTHA", "ACERegion", "-5", 5},
      {"ZENTHA", "ACERegion", "", 5},       {"ZENTHA", "ACERegion", "abc", 5},
      {"ZENTHA", "ACERegion", "1e99", 5},   {"ZENTHA", "View", "1", 1},
      {"ZENTHA", "View", "10", 10},         {"ZENTHA", "View", "7.9", 7},
      {"ZENTHA", "View", "0", 3},           {"ZENTHA", "View", "11", 3},
      {"ZENTHA", "View", "-2", 3},          {"ZENTHA", "View", "", 3},
      {"ZENTHA", "MapDrawingMode", "1", 1}, {"ZENTHA", "MapDrawingMode", "0", 0},
      {"ZENTHA", "MapDrawingMode", "2", 0},
  };
  // Each case starts from a fresh file holding only its one key and from reset options and
  // globals, so no earlier case can leak a value into the next.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.key + "=[" + c.value + "]");
    PutSettings(std::string("[") + c.section + "]\r\n" + c.key + "=" + c.value + "\r\n");
    ResetOptions();
    ResetGlobals();
    LoadMainSettings();
    EXPECT_EQ(LoadedValue(c.key), c.expected);
  }
}

// Quoted values lose their quotes but keep inner spaces, so FileDir keeps its trailing space.
// NormalExit=0 reads as an unclean last exit, and BugAlert=1 under NotShow suppresses the fault
// notice.
TEST_F(SettingsTest, FoldersAndRunMarkerRead) {
  PutSettings(
      "[ZENTHA]\r\nFileDir=\"/data/tracks \"\r\nNormalExit=0\r\n[images]\r\nExportLink=\"/data/out\"\r\n"
      "[NotShow]\r\nBugAlert=1\r\n");
  LoadMainSettings();
  EXPECT_EQ(Globals().last_open_folder, "/data/tracks ");
  EXPECT_EQ(Globals().last_export_folder, "/data/out");
  EXPECT_FALSE(LastExitWasClean());
  EXPECT_TRUE(FaultNoticeSuppressed());
  // Starting a run writes NormalExit=0 to the file at once, so the next load sees a run that is
  // later killed as unclean.
  MarkRunStarted();
  EXPECT_EQ(IniRead(SettingsPath(), "ZENTHA", "NormalExit", "?"), "0");
}

// Colours are stored as "R,G,B" and packed with red in the low byte, so "10,20,30" gives 0x1E140A.
// Each part is masked to 8 bits: 300 gives 0x2C and -1 gives 0xFF. An empty or non-numeric part
// gives 0, and a trailing comma still leaves three parts. Two or four numbers, an empty value or a
// missing key keep the default.
TEST_F(SettingsTest, MarkColoursNeedExactlyThreePartsEachMaskedToAByte) {
  struct Case {
    const char* value;  // nullptr: key missing
    std::uint32_t expected;
  };
  // Index 4 (formation circle fill) has the grey default, which shows a fallback clearly.
  const Case cases[] = {
      {"\"10,20,30\"", 0x1E140A}, {"10,20,30", 0x1E140A},     {"\"1,2\"", 0x606060},    {"\"1,2,3,4\"", 0x606060},
      {"\"1,,3\"", 0x030001},     {"\"300,0,0\"", 0x00002C},  {"\"-1,0,0\"", 0x0000FF}, {"\"\"", 0x606060},
      {"\"a,b,c\"", 0x000000},    {"\" 7, 8 ,9\"", 0x090807}, {"\"1,2,3,\"", 0x030201}, {nullptr, 0x606060},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(missing)");
    PutSettings(c.value ? std::string("[MarkColor]\r\nMC4=") + c.value + "\r\n" : std::string());
    // The sentinel fill means a result equal to the default proves LoadMarkColours wrote the slot
    // rather than leaving it.
    Globals().mark_colours.fill(0x123456);
    LoadMarkColours();
    // MC4, the fourth key, lands in the zero-based slot 3.
    EXPECT_EQ(Globals().mark_colours[3], c.expected);
  }
}

TEST_F(SettingsTest, MarkColourDefaultsAndRoundTrip) {
  LoadMarkColours();
  // With no file these are the seven defaults, in MC1 to MC7 order.
  const std::array<std::uint32_t, 7> defaults = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x606060, 0xC0C0C0, 0xECECEC, 0xFFFFFF};
  EXPECT_EQ(Globals().mark_colours, defaults);

  Globals().mark_colours = {0x0A141E, 0x000000, 0xFFFFFF, 0x010203, 0x808080, 0x00FF00, 0xABCDEF};
  SaveMarkColours();
  // Saving unpacks the low byte first, so 0x0A141E is written as "30,20,10" and 0xABCDEF as
  // "239,205,171".
  EXPECT_EQ(IniRead(SettingsPath(), "MarkColor", "MC1", ""), "30,20,10");
  EXPECT_EQ(IniRead(SettingsPath(), "MarkColor", "MC7", ""), "239,205,171");
  const auto saved = Globals().mark_colours;
  Globals().mark_colours.fill(0);
  LoadMarkColours();
  // Loading what was saved restores every slot exactly, so packing and unpacking undo each other
  // for all seven.
  EXPECT_EQ(Globals().mark_colours, saved);
  // Written quoted, as texts of this kind are.
  const std::string file = ReadWholeFile(SettingsPath()).value_or("");
  EXPECT_NE(file.find("MC1=\"30,20,10\""), std::string::npos) << file;
}

using Write = std::pair<std::string, std::optional<std::string>>;  // "section/key", value

// Records each write the settings layer reports, as "section/key" plus value, in call order, for
// as long as the object lives.
class RecordedWrites {
 public:
  // The observer captures this, so the object must outlive every save it records; the destructor
  // clears the observer so no later write reaches a dead object.
  RecordedWrites() {
    SetSettingsWriteObserver(
        [this](std::string_view section, std::string_view key, const std::optional<std::string>& value) {
          writes.emplace_back(std::string(section) + "/" + std::string(key), value);
        });
  }
  ~RecordedWrites() { SetSettingsWriteObserver(nullptr); }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& w : writes) keys.push_back(w.first);
    return keys;
  }
  // Returns the first recorded value for the key. It returns nullopt both when the key was never
  // written and when it was written with no value.
  std::optional<std::string> ValueOf(const std::string& key) const {
    for (const auto& w : writes) {
      if (w.first == key) return w.second;
    }
    return std::nullopt;
  }
  std::vector<Write> writes;
};

// Writes must come in this exact sequence: options, view state, image keys, View and FileDir, then
// NormalExit, then the seven mark colours, with the theme callback last.
TEST_F(SettingsTest, ShutDownWritesInItsFixedOrderWithNormalExitLast) {
  Options& o = AppOptions();
  o = OptionsWith(ViewMode::kWikiProject, IntensityMark::kOnChange, ForecastMark::kHoursAndWinds, RadiiDrawing::kLast,
                  TrackFollow::kAlways, 10, false, true, true);
  AppGlobals& g = Globals();
  g.ace_block_size = 15;
  g.last_fix_position = {123.5f, 45.25f};
  g.track_extent = {10, 20, 30, 40};
  g.current_storm_id = "WP022023";
  g.current_storm_name = " MAWAR ";
  g.current_storm_ace = 45.125;
  g.last_export_folder = "/out";
  g.last_open_folder = "/in ";

  RecordedWrites recorded;
  int theme_writes_seen = -1;
  // The callback stores how many writes it saw when it ran; that count must be all 31, which
  // proves it runs after the mark colours.
  SaveSettingsForExit({-300, -150}, [&] { theme_writes_seen = static_cast<int>(recorded.writes.size()); });

  const std::vector<std::string> expected = {
      "ZENTHA/Intensity",     "ZENTHA/Forecast",       "ZENTHA/Mode",         "ZENTHA/Radii",
      "ZENTHA/Tracker",       "ZENTHA/ShowMap",        "Lineset/Drawing",     "ZENTHA/ACERegion",
      "TempMemory/StartLeft", "TempMemory/StartTop",   "TempMemory/LastX",    "TempMemory/LastY",
      "TempMemory/TrackLeft", "TempMemory/TrackRight", "TempMemory/TrackTop", "TempMemory/TrackBottom",
      "TempMemory/StormID",   "TempMemory/StormName",  "TempMemory/StormACE", "images/CatchFromGP",
      "images/ExportLink",    "ZENTHA/View",           "ZENTHA/FileDir",      "ZENTHA/NormalExit",
      "MarkColor/MC1",        "MarkColor/MC2",         "MarkColor/MC3",       "MarkColor/MC4",
      "MarkColor/MC5",        "MarkColor/MC6",         "MarkColor/MC7",
  };
  EXPECT_EQ(recorded.Keys(), expected);
  EXPECT_EQ(theme_writes_seen, static_cast<int>(expected.size())) << "Form.tfm comes after the mark colours";

  // Enums are written as positions: kWikiProject is "2", kLast is "1" and kAlways is "0". The
  // canvas {-300, -150} is written negated as 300 and 150. The extent {10, 20, 30, 40}, held as
  // left, top, right, bottom, gives TrackRight 30 and TrackTop 20. Texts are quoted with their
  // spaces kept.
  const std::pair<const char*, const char*> values[] = {
      {"ZENTHA/Intensity", "1"},
      {"ZENTHA/Forecast", "2"},
      {"ZENTHA/Mode", "2"},
      {"ZENTHA/Radii", "1"},
      {"ZENTHA/Tracker", "0"},
      {"ZENTHA/ShowMap", "0"},
      {"Lineset/Drawing", "1"},
      {"ZENTHA/ACERegion", "15"},
      {"TempMemory/StartLeft", "300"},
      {"TempMemory/StartTop", "150"},
      {"TempMemory/LastX", "123.5"},
      {"TempMemory/LastY", "45.25"},
      {"TempMemory/TrackLeft", "10"},
      {"TempMemory/TrackRight", "30"},
      {"TempMemory/TrackTop", "20"},
      {"TempMemory/TrackBottom", "40"},
      {"TempMemory/StormID", "\"WP022023\""},
      {"TempMemory/StormName", "\" MAWAR \""},
      {"TempMemory/StormACE", "45.125"},
      {"images/CatchFromGP", "1"},
      {"images/ExportLink", "\"/out\""},
      {"ZENTHA/View", "10"},
      {"ZENTHA/FileDir", "\"/in \""},
      {"ZENTHA/NormalExit", "1"},
  };
  for (const auto& [key, value] : values) EXPECT_EQ(recorded.ValueOf(key), std::optional<std::string>(value)) << key;

  // And the file holds them: NormalExit reads back "1".
  EXPECT_EQ(IniRead(SettingsPath(), "ZENTHA", "NormalExit", "?"), "1");
}

// An unmarked group's key is not written at all, so the value already in the file stays. Forecast
// is still written, unmarked becoming "3", and View is written as the raw scale 0.
TEST_F(SettingsTest, UnmarkedGroupsKeepTheirKeysExceptForecastAndView) {
  PutSettings("[ZENTHA]\r\nIntensity=0\r\nMode=1\r\nRadii=2\r\nTracker=1\r\nForecast=1\r\nView=4\r\n");
  AppOptions() = OptionsWith(ViewMode::kUnmarked, IntensityMark::kUnmarked, ForecastMark::kUnmarked,
                             RadiiDrawing::kUnmarked, TrackFollow::kUnmarked, 0, true, false, false);
  RecordedWrites recorded;
  SaveMainSettings({});
  for (const char* key : {"ZENTHA/Intensity", "ZENTHA/Mode", "ZENTHA/Radii", "ZENTHA/Tracker"}) {
    EXPECT_FALSE(recorded.ValueOf(key).has_value()) << key;
  }
  const std::string file = SettingsPath();
  EXPECT_EQ(IniRead(file, "ZENTHA", "Intensity", "?"), "0");
  EXPECT_EQ(IniRead(file, "ZENTHA", "Mode", "?"), "1");
  EXPECT_EQ(IniRead(file, "ZENTHA", "Radii", "?"), "2");
  EXPECT_EQ(IniRead(file, "ZENTHA", "Tracker", "?"), "1");
  EXPECT_EQ(IniRead(file, "ZENTHA", "Forecast", "?"), "3");
  // The scale is not range-checked on saving, so 0 reaches the file as it stands.
  EXPECT_EQ(IniRead(file, "ZENTHA", "View", "?"), "0");
  // "0" is out of range on reading and comes back as the default scale.
  LoadMainSettings();
  EXPECT_EQ(Globals().display_scale, 3);
}

// Every value an option group's key can hold goes through the options and back. A value that is
// one of the group's items comes back as it was, so the whole file does, byte for byte; any
// other value (out of range, garbage, empty) is the item the menu marks for it, the last one.
TEST_F(SettingsTest, OptionGroupsComeBackByteForByteThroughLoadAndSave) {
  struct Group {
    const char* key;
    int last;
  };
  // last is the index of each group's final item, the value any non-item text must become after a
  // load and save.
  const Group groups[] = {{"Intensity", 2}, {"Forecast", 3}, {"Mode", 2}, {"Radii", 3}, {"Tracker", 2}};
  const char* const stored[] = {"0",  "1",  "2",   "3",  "4",   "-1",         "7",           "99",
                                "01", "+1", "1.0", "1x", "abc", "2147483647", "-2147483648", ""};
  // Reads the whole file, up to 1 MiB, or a marker text if the read fails, so a failure shows up
  // as a mismatch rather than as an empty file.
  const auto file = [] { return ReadWholeFile(SettingsPath(), 1 << 20).value_or("<unreadable>"); };
  // A file as a shut-down writes it, so every key it saves is there in the form it saves.
  SaveMainSettings({});
  // The baseline is written from fresh defaults; each case rewrites it and changes one key, so
  // that key is the only difference under test.
  const std::string base = file();
  // Restores the baseline atomically, sets one key and returns the resulting bytes; it builds both
  // the expected file and the file under test.
  const auto base_with = [&](const char* key, const std::string& value) {
    EXPECT_TRUE(WriteFileAtomic(SettingsPath(), base));
    EXPECT_TRUE(IniWrite(SettingsPath(), "ZENTHA", key, value));
    return file();
  };
  for (const Group& group : groups) {
    for (const char* value : stored) {
      SCOPED_TRACE(std::string(group.key) + "=\"" + value + "\"");
      bool is_item = false;
      // A value counts as an item only if it equals the exact decimal text of 0 to last, so "01",
      // "+1" and "1.0" are not items even though they name a valid number.
      for (int i = 0; i <= group.last; ++i) is_item = is_item || value == std::to_string(i);
      // For Tracker (last 2), for example, "7" must come back as "2" while "1" comes back as "1".
      const std::string expected = base_with(group.key, is_item ? value : std::to_string(group.last));
      const std::string before = base_with(group.key, value);
      ResetOptions();
      ResetGlobals();
      LoadMainSettings();
      // The view state loaded from the file is passed to the save, so the TempMemory keys are
      // written back as they were.
      SaveMainSettings(LoadViewState());
      EXPECT_EQ(file(), expected);
      if (is_item) {
        // For an item, the load and save must change nothing, so the result also equals the file
        // as it was before.
        EXPECT_EQ(file(), before);
      }
    }
  }
}

// When the keys are absent, values read as zero and stale texts, such as an earlier storm id, are
// cleared.
TEST_F(SettingsTest, ViewStateRoundTripsAndIsZeroWhenAbsent) {
  Globals().current_storm_id = "stale";
  CanvasPosition canvas = LoadViewState();
  EXPECT_EQ(canvas.left, 0);
  EXPECT_EQ(canvas.top, 0);
  EXPECT_EQ(Globals().current_storm_id, "");
  EXPECT_EQ(Globals().current_storm_name, "");
  EXPECT_EQ(Globals().current_storm_ace, 0.0);
  EXPECT_EQ(Globals().last_fix_position.x, 0.0f);

  AppGlobals& g = Globals();
  g.last_fix_position = {1234.567f, -0.125f};
  g.track_extent = {-5, 6, 700, 800};
  g.current_storm_id = "EP152024";
  g.current_storm_name = "  KRISTY";
  g.current_storm_ace = 31.4159;
  SaveMainSettings({-1200, -640});
  // A copy of the globals is taken before the reset, to compare against what is read back.
  const AppGlobals saved = g;
  ResetGlobals();
  canvas = LoadViewState();
  EXPECT_EQ(canvas.left, -1200);
  EXPECT_EQ(canvas.top, -640);
  // Single precision is stored with six significant digits.
  EXPECT_EQ(IniRead(SettingsPath(), "TempMemory", "LastX", ""), "1234.57");
  // After the reload, x holds the rounded 1234.57 read from the file, not the 1234.567 that was
  // saved.
  EXPECT_FLOAT_EQ(g.last_fix_position.x, 1234.57f);
  EXPECT_FLOAT_EQ(g.last_fix_position.y, saved.last_fix_position.y);
  EXPECT_EQ(g.track_extent.left, -5);
  EXPECT_EQ(g.track_extent.top, 6);
  EXPECT_EQ(g.track_extent.right, 700);
  EXPECT_EQ(g.track_extent.bottom, 800);
  EXPECT_EQ(g.current_storm_id, "EP152024");
  EXPECT_EQ(g.current_storm_name, "  KRISTY");
  EXPECT_FLOAT_EQ(static_cast<float>(g.current_storm_ace), 31.4159f);
}

// StartLeft and StartTop hold the negated canvas position, so {25, -7} gives "-25" and "7".
// Loading negates again, so each position reads back as it was.
TEST_F(SettingsTest, CanvasPositionIsWrittenNegatedWithoutANegativeZero) {
  struct Case {
    CanvasPosition canvas;
    const char* left;
    const char* top;
  };
  // The canvas sits at 0, 0 until the user pans: the file says "0", not "-0".
  const Case cases[] = {
      {{0, 0}, "0", "0"},
      {{-300, 0}, "300", "0"},
      {{0, -150}, "0", "150"},
      {{25, -7}, "-25", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.canvas.left) + "," + std::to_string(c.canvas.top));
    SaveMainSettings(c.canvas);
    EXPECT_EQ(IniRead(SettingsPath(), "TempMemory", "StartLeft", "?"), c.left);
    EXPECT_EQ(IniRead(SettingsPath(), "TempMemory", "StartTop", "?"), c.top);
    const CanvasPosition back = LoadViewState();
    EXPECT_EQ(back.left, c.canvas.left);
    EXPECT_EQ(back.top, c.canvas.top);
  }
}

// Out-of-range hand edits are clamped. "-2147483648" as a canvas value negates to +kMaxCanvasSide,
// and "1e300" ends at -kMaxCanvasSide. LastX is held within kMaxCanvasSide of zero. StormACE is
// held to the largest finite float, which 3.5e38 also exceeds.
TEST_F(SettingsTest, HandEditedViewStateSaturatesInsteadOfOverflowing) {
  struct Case {
    const char* start_left;
    const char* last_x;
    const char* storm_ace;
    int left;
    float x;
    float ace;
  };
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  constexpr float kSide = kMaxCanvasSide;
  // The smallest int cannot be negated as an int; 1e300 is no float. Both stay finite and
  // within a map side of the origin.
  const Case cases[] = {
      {"-2147483648", "1e300", "1e300", kMaxCanvasSide, kSide, kFloatMax},
      {"2147483647", "-1e300", "-1e300", -kMaxCanvasSide, -kSide, -kFloatMax},
      {"1e300", "-2147483648", "3.5e38", -kMaxCanvasSide, -kSide, kFloatMax},
      {"-1e300", "12.5", "45.125", kMaxCanvasSide, 12.5f, 45.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start_left);
    // Each pair of keys gets the same text, StartLeft with StartTop and LastX with LastY, so both
    // members must clamp alike.
    ASSERT_TRUE(WriteFileAtomic(SettingsPath(), std::string("[TempMemory]\r\nStartLeft=") + c.start_left +
                                                    "\r\nStartTop=" + c.start_left + "\r\nLastX=" + c.last_x +
                                                    "\r\nLastY=" + c.last_x + "\r\nStormACE=" + c.storm_ace + "\r\n"));
    const CanvasPosition canvas = LoadViewState();
    EXPECT_EQ(canvas.left, c.left);
    EXPECT_EQ(canvas.top, c.left);
    EXPECT_EQ(Globals().last_fix_position.x, c.x);
    EXPECT_EQ(Globals().last_fix_position.y, c.x);
    EXPECT_EQ(static_cast<float>(Globals().current_storm_ace), c.ace);
    // What goes back to the file is a number again, never "inf".
    SaveMainSettings(canvas);
    for (const char* key : {"StartLeft", "LastX", "StormACE"}) {
      const std::string value = IniRead(SettingsPath(), "TempMemory", key, "");
      EXPECT_EQ(value.find("inf"), std::string::npos) << key << "=" << value;
    }
  }
}

// Simulates a killed run: the exit save stored AL092024, then MarkRunStarted set NormalExit to 0.
// Nothing saved the second storm, so the next load sees an unclean exit and the first storm id.
TEST_F(SettingsTest, ForcedExitLeavesRunMarkerAndLastCleanState) {
  Globals().current_storm_id = "AL092024";
  SaveSettingsForExit({}, {});
  MarkRunStarted();                         // the next run starts
  Globals().current_storm_id = "AL102024";  // ... draws another storm and is killed
  ResetGlobals();
  EXPECT_FALSE(LastExitWasClean());
  LoadViewState();
  EXPECT_EQ(Globals().current_storm_id, "AL092024");
}

// Carriage returns and line feeds in a stored text become spaces, so a name cannot break into
// lines that would read as keys. Here "\r\n" gives two spaces and "\n" gives one, and NormalExit
// stays at the 0 that MarkRunStarted wrote.
TEST_F(SettingsTest, OutsideTextsCannotAddKeys) {
  Globals().current_storm_name = "X\r\nNormalExit=1\nInjected=1";
  SaveMainSettings({});
  MarkRunStarted();
  EXPECT_EQ(IniRead(SettingsPath(), "TempMemory", "Injected", "none"), "none");
  EXPECT_EQ(IniRead(SettingsPath(), "TempMemory", "NormalExit", "none"), "none");
  EXPECT_FALSE(LastExitWasClean());
  EXPECT_EQ(IniRead(SettingsPath(), "TempMemory", "StormName", ""), "X  NormalExit=1 Injected=1");
}

// Saving leaves other sections and their keys untouched. The terrain mode is saved as its enum
// position, and the range checkers keep 45 but replace 11 with 3.
TEST_F(SettingsTest, SettingsKeepUnrelatedSectionsAndTheirOwnRules) {
  PutSettings("[ZAV]\r\nHTTP1=a\r\n[images]\r\nQuality=90\r\n");
  SaveSettingsForExit({}, {});
  EXPECT_EQ(IniRead(SettingsPath(), "ZAV", "HTTP1", ""), "a");
  EXPECT_EQ(IniRead(SettingsPath(), "images", "Quality", ""), "90");
  SaveTerrainDrawingMode(TerrainDrawing::kPaintedIn);
  EXPECT_EQ(IniRead(SettingsPath(), "ZENTHA", "MapDrawingMode", ""), "1");
  SuppressFaultNotice();
  EXPECT_TRUE(FaultNoticeSuppressed());
  EXPECT_EQ(ValidAceBlockSize(45), 45);
  EXPECT_EQ(ValidDisplayScale(11), 3);
}

// With no language set, the shut-down titles are the built-in texts; a language file holding
// main.exiting replaces just that one title.
TEST_F(SettingsTest, ShutDownTitlesComeFromTheLanguage) {
  EXPECT_EQ(SavingSettingsTitle(), "正在保存设置 ..");
  EXPECT_EQ(ClosingGdipTitle(), "正在关闭GDIplus ..");
  EXPECT_EQ(ExitingTitle(), "正在关闭程序 ..");
  Put("Language/en.lang", "[type]\r\ncharset=UTF-8\r\n[language]\r\nmain.exiting=Closing ..\r\n");
  ASSERT_TRUE(SetLanguage("en", "UTF-8"));
  EXPECT_EQ(ExitingTitle(), "Closing ..");
}

}  // namespace
}  // namespace vantorel
