#include "state/settings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "platform/ini_profile.h"
#include "platform/ini_quoting.h"
#include "platform/input_limits.h"
#include "platform/program_folder.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"

namespace vantorel {

namespace {

SettingsWriteObserver g_write_observer;

constexpr std::string_view kMain = "ZENTHA";
constexpr std::string_view kTemp = "TempMemory";

int ReadInt(std::string_view section, std::string_view key, std::string_view default_value) {
  return TruncToInt(ReadNumber(ReadSetting(section, key, default_value)));
}

// The largest canvas side in pixels: a canvas position or offset beyond it, either way, is not
// a place on any map.
constexpr double kLargestMapSide = kMaxCanvasSide;

// Single-precision values are stored by "%.6g"; keep them single on the way back as well.
// A hand-edited value beyond float's range saturates instead of becoming infinite.
float ReadSingle(std::string_view section, std::string_view key) {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(ReadNumber(ReadSetting(section, key, "")), -kFloatMax, kFloatMax));
}

// A canvas position read back, within a map side of the origin whatever the file says.
float ReadMapPosition(std::string_view section, std::string_view key) {
  return static_cast<float>(std::clamp(ReadNumber(ReadSetting(section, key, "")), -kLargestMapSide, kLargestMapSide));
}

// The canvas's left or top, stored negated. Negated as a double and bounded by a map side, so
// even the smallest integer in the file turns into an offset the canvas can take.
int ReadCanvasOffset(std::string_view key) {
  return TruncToInt(std::clamp(-ReadNumber(ReadSetting(kTemp, key, "")), -kLargestMapSide, kLargestMapSide));
}

bool IsOne(std::string_view section, std::string_view key, std::string_view default_value) {
  return ReadSetting(section, key, default_value) == "1";
}

// Maps a group's value to its item: "0".."last-1" pick that item, any other text the last one.
template <typename Option>
Option ReadGroup(std::string_view key, std::string_view default_value, int last) {
  const std::string value = ReadSetting(kMain, key, default_value);
  for (int i = 0; i < last; ++i) {
    if (value == std::to_string(i)) return static_cast<Option>(i);
  }
  return static_cast<Option>(last);
}

template <typename Option>
void WriteGroup(std::string_view key, Option option, int items) {
  // Nothing is written when no item of the group is marked: the key keeps its last value.
  const int item = static_cast<int>(option);
  if (item < 0 || item >= items) return;
  WriteSetting(kMain, key, std::to_string(item));
}

std::string_view Switch(bool on) { return on ? "1" : "0"; }

constexpr std::array<std::uint32_t, 7> kDefaultMarkColours = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x606060, 0xC0C0C0, 0xECECEC, 0xFFFFFF,
};

std::string MarkColourKey(int index) { return "MC" + std::to_string(index); }

}  // namespace

std::string SettingsPath() { return ProgramPath("Settings.ini"); }

std::string ReadSetting(std::string_view section, std::string_view key, std::string_view default_value) {
  return IniRead(SettingsPath(), section, key, default_value);
}

bool WriteSetting(std::string_view section, std::string_view key, std::optional<std::string_view> value) {
  if (g_write_observer) {
    g_write_observer(section, key, value ? std::optional<std::string>(std::string(*value)) : std::nullopt);
  }
  return IniWrite(SettingsPath(), section, key, value);
}

bool WriteSettings(const std::vector<IniChange>& changes) {
  if (g_write_observer) {
    for (const IniChange& change : changes) g_write_observer(change.section, change.key, change.value);
  }
  return IniWriteAll(SettingsPath(), changes);
}

bool WriteQuotedSetting(std::string_view section, std::string_view key, std::string_view text) {
  // A storm name or folder from outside must not start a new line (and so a new key) in the file.
  return WriteSetting(section, key, QuotedIniValue(text));
}

void SetSettingsWriteObserver(SettingsWriteObserver observer) { g_write_observer = std::move(observer); }

int ValidAceBlockSize(int degrees) {
  if (degrees < 1 || degrees >= 180 || 180 % degrees != 0) return 5;
  return degrees;
}

int ValidDisplayScale(int scale) { return IsDisplayScale(scale) ? scale : kDefaultDisplayScale; }

void LoadMainSettings() {
  AppGlobals& g = Globals();
  Options& o = AppOptions();
  g.last_open_folder = ReadSetting(kMain, "FileDir", ProgramFolder());
  g.last_export_folder = ReadSetting("images", "ExportLink", ProgramFolder());
  o.capture_from_gdip = IsOne("images", "CatchFromGP", "0");
  g.ace_block_size = ValidAceBlockSize(ReadInt(kMain, "ACERegion", "5"));
  o.intensity_mark = ReadGroup<IntensityMark>("Intensity", "2", 2);
  o.forecast_mark = ReadGroup<ForecastMark>("Forecast", "0", 3);
  o.view_mode = ReadGroup<ViewMode>("Mode", "0", 2);
  o.radii = ReadGroup<RadiiDrawing>("Radii", "3", 3);
  o.track_follow = ReadGroup<TrackFollow>("Tracker", "0", 2);
  const MapStartSettings map = ReadMapStartSettings();
  o.show_map = map.show_map;
  o.auto_mark = map.auto_mark;
  g.display_scale = map.display_scale;
  o.display_scale = g.display_scale;
  g.terrain_drawing_mode = map.terrain_drawing_mode;
}

MapStartSettings ReadMapStartSettings() {
  MapStartSettings map;
  map.show_map = IsOne(kMain, "ShowMap", "1");
  map.auto_mark = IsOne("Lineset", "Drawing", "0");
  map.display_scale = ValidDisplayScale(ReadInt(kMain, "View", std::to_string(kDefaultDisplayScale)));
  map.terrain_drawing_mode =
      IsOne(kMain, "MapDrawingMode", "0") ? TerrainDrawing::kPaintedIn : TerrainDrawing::kBackgroundPicture;
  return map;
}

CanvasPosition LoadViewState() {
  AppGlobals& g = Globals();
  CanvasPosition canvas;
  // Stored negated, so a panned-away canvas (negative left) is a positive number in the file.
  canvas.left = ReadCanvasOffset("StartLeft");
  canvas.top = ReadCanvasOffset("StartTop");
  g.last_fix_position.x = ReadMapPosition(kTemp, "LastX");
  g.last_fix_position.y = ReadMapPosition(kTemp, "LastY");
  g.track_extent.left = ReadInt(kTemp, "TrackLeft", "");
  g.track_extent.right = ReadInt(kTemp, "TrackRight", "");
  g.track_extent.top = ReadInt(kTemp, "TrackTop", "");
  g.track_extent.bottom = ReadInt(kTemp, "TrackBottom", "");
  g.current_storm_id = ReadSetting(kTemp, "StormID", "");
  g.current_storm_name = ReadSetting(kTemp, "StormName", "");
  g.current_storm_ace = ReadSingle(kTemp, "StormACE");
  return canvas;
}

void SaveMainSettings(const CanvasPosition& canvas) {
  const AppGlobals& g = Globals();
  const Options& o = AppOptions();
  WriteGroup("Intensity", o.intensity_mark, 3);
  // The forecast group always writes: an unmarked group counts as "no forecast marks".
  const int forecast = static_cast<int>(o.forecast_mark);
  WriteSetting(kMain, "Forecast", forecast >= 0 && forecast <= 2 ? std::to_string(forecast) : "3");
  WriteGroup("Mode", o.view_mode, 3);
  WriteGroup("Radii", o.radii, 4);
  WriteGroup("Tracker", o.track_follow, 3);
  WriteSetting(kMain, "ShowMap", Switch(o.show_map));
  WriteSetting("Lineset", "Drawing", Switch(o.auto_mark));
  WriteSetting(kMain, "ACERegion", std::to_string(g.ace_block_size));
  // Negated as integers (64-bit, so any int negates): an unpanned canvas is "0", never "-0".
  WriteSetting(kTemp, "StartLeft", FormatDouble(static_cast<double>(-std::int64_t{canvas.left})));
  WriteSetting(kTemp, "StartTop", FormatDouble(static_cast<double>(-std::int64_t{canvas.top})));
  WriteSetting(kTemp, "LastX", FormatSingle(g.last_fix_position.x));
  WriteSetting(kTemp, "LastY", FormatSingle(g.last_fix_position.y));
  WriteSetting(kTemp, "TrackLeft", std::to_string(g.track_extent.left));
  WriteSetting(kTemp, "TrackRight", std::to_string(g.track_extent.right));
  WriteSetting(kTemp, "TrackTop", std::to_string(g.track_extent.top));
  WriteSetting(kTemp, "TrackBottom", std::to_string(g.track_extent.bottom));
  WriteQuotedSetting(kTemp, "StormID", g.current_storm_id);
  WriteQuotedSetting(kTemp, "StormName", g.current_storm_name);
  WriteSetting(kTemp, "StormACE", FormatSingle(g.current_storm_ace));
  WriteSetting("images", "CatchFromGP", Switch(o.capture_from_gdip));
  WriteQuotedSetting("images", "ExportLink", g.last_export_folder);
  const int scale = IsDisplayScale(o.display_scale) ? o.display_scale : 0;
  WriteSetting(kMain, "View", std::to_string(scale));
  WriteQuotedSetting(kMain, "FileDir", g.last_open_folder);
  // Last of all: only a run that got this far counts as a clean end.
  WriteSetting(kMain, "NormalExit", "1");
}

std::uint32_t DefaultMarkColour(int index) {
  if (index < 1 || index > 7) return 0xFFFFFF;
  return kDefaultMarkColours[static_cast<std::size_t>(index - 1)];
}

void LoadMarkColours() {
  AppGlobals& g = Globals();
  for (int i = 1; i <= 7; ++i) {
    const std::string value = ReadSetting("MarkColor", MarkColourKey(i), "");
    const std::vector<std::string_view> pieces = SplitView(value, ",");
    std::uint32_t colour = DefaultMarkColour(i);
    if (pieces.size() == 3) {
      const auto part = [&](std::size_t k) {
        return static_cast<std::uint32_t>(TruncToInt(ReadNumber(TrimView(pieces[k])))) & 0xFFu;
      };
      colour = part(0) | (part(1) << 8) | (part(2) << 16);
    }
    g.mark_colours[static_cast<std::size_t>(i - 1)] = colour;
  }
}

void SaveMarkColours() {
  const AppGlobals& g = Globals();
  for (int i = 1; i <= 7; ++i) {
    const std::uint32_t c = g.mark_colours[static_cast<std::size_t>(i - 1)];
    const std::string text =
        std::to_string(c & 0xFFu) + "," + std::to_string((c >> 8) & 0xFFu) + "," + std::to_string((c >> 16) & 0xFFu);
    WriteQuotedSetting("MarkColor", MarkColourKey(i), text);
  }
}

void SaveSettingsForExit(const CanvasPosition& canvas, const std::function<void()>& save_form_theme) {
  SaveMainSettings(canvas);
  SaveMarkColours();
  if (save_form_theme) save_form_theme();
}

std::string SavingSettingsTitle() { return Translate("main.saving_setting", "正在保存设置 .."); }
std::string ClosingGdipTitle() { return Translate("main.closing_gp", "正在关闭GDIplus .."); }
std::string ExitingTitle() { return Translate("main.exiting", "正在关闭程序 .."); }

bool LastExitWasClean() { return ReadSetting(kMain, "NormalExit", "1") != "0"; }
void MarkRunStarted() { WriteSetting(kMain, "NormalExit", "0"); }
bool FaultNoticeSuppressed() { return ReadSetting("NotShow", "BugAlert", "0") != "0"; }
void SuppressFaultNotice() { WriteSetting("NotShow", "BugAlert", "1"); }

bool SaveTerrainDrawingMode(TerrainDrawing mode) {
  return WriteSetting(kMain, "MapDrawingMode", mode == TerrainDrawing::kPaintedIn ? "1" : "0");
}

}  // namespace vantorel
