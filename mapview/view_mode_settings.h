#pragma once
// The view-mode keys of "Settings.ini", sections "VKSRMode", "WikipediaMode" and "GenMode": the
// track drawers, the repaint and the automatic update read them at the start of every drawing
// call, the view-mode settings window writes them. One reader and one writer, so all of them
// agree on names, defaults and value forms; nothing else reads these keys. The drawers' "images"
// switch "TCOnly" is read here too; the capture settings window owns and writes it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "state/options.h"

namespace vantorel {

// The sixteen decoration flags of "VKSRMode" "Result", element k at index k - 1.
using VksrResultFlags = std::array<bool, 16>;

// Splits "Result" at ",": fewer than 16 elements (the empty default included) turn every
// flag on; with more, the first 16 count; an element is on only when it is exactly "1".
VksrResultFlags DecodeVksrResult(std::string_view result);
// The sixteen flags as "1"/"0" joined by "," (the window writes it in double quotes).
std::string EncodeVksrResult(const VksrResultFlags& flags);

// The six flags the best-track drawing uses: the wide set (elements 1-4, 9, 13) while the
// map canvas is at least `width_threshold` pixels wide, else the narrow set (5-8, 10, 14).
struct VksrDecorations {
  bool start_number = true;
  bool end_number = true;
  bool start_time = true;
  bool end_time = true;
  bool fix_marks = true;
  bool track_texts = true;  // also gates the intensity numbers of every look
};
VksrDecorations SelectVksrDecorations(const VksrResultFlags& flags, int canvas_width, int width_threshold);

struct ViewModeSettings {
  // "VKSRMode"
  bool vksr_anti_aliased = false;      // "NoSawtooth" "1"
  bool marks_at_00z_only = true;       // "AllPoint" "1": marks at 00Z only; other: at every fix
  int width_threshold = 3000;          // "When", pixels
  std::string result;                  // as stored
  bool number_with_subregion = false;  // "CYType" "0": number label "01W" instead of "WP01"
  // "WikipediaMode"
  bool wiki_anti_aliased = false;            // "NoSawtooth" "1"
  std::string point = "0.6";                 // marker size as typed, in the unit below
  SizeUnit point_unit = SizeUnit::kDegrees;  // read as an integer and kept whatever it is
  std::string line = "0.1";                  // track width as typed
  SizeUnit line_unit = SizeUnit::kDegrees;
  // "GenMode"
  bool auto_save = false;  // the anti-aliased map is also saved as "Map.png"
  bool auto_draw = true;
  // "images"
  bool tc_only = false;  // the track box starts at the first tropical fix
};

// All keys above from the settings file `ini_file` (a switch is on only when exactly "1").
ViewModeSettings ReadViewModeSettings(const std::string& ini_file);

// "Is this drawing anti-aliased?" The chosen look's own "NoSawtooth" decides; the plain look
// never is. Three readings that differ on purpose, kept side by side so none drifts alone:
// Every drawer, the drawing driver and the repaint: the switch is exactly "1".
bool IsAntiAliasedLook(ViewMode look, const ViewModeSettings& settings);
// The forecast track: the same switch, but only the VKSR look draws forecasts anti-aliased.
bool IsAntiAliasedForecast(ViewMode look, const ViewModeSettings& settings);
// The automatic update: the switch read as an integer above 0, so "2", "1.0", "01" and "1x"
// count there and nowhere else.
bool IsAntiAliasedAutoCycle(const std::string& ini_file, ViewMode look);
// Writes the keys the view-mode window owns, in the window's order: "Point", "PointUnit",
// "Line", "LineUnit", both "NoSawtooth", "AllPoint", "When", "Result", "AutoSave", "AutoDraw"
// ("CYType" and "TCOnly" are not its keys and are left alone), all in one replacement of the
// file. False when the write failed; the file is then as it was.
bool WriteViewModeSettings(const std::string& ini_file, const ViewModeSettings& settings);

// WikiProject sizes, read anew from the file each time a marker or segment needs them.
// Marker size in whole pixels: "PointUnit" "0": "Point" (default 20) as an integer; any
// other unit: "Point" (default 0.6) degrees x canvas_width / 360, truncated.
int WikiMarkerSize(const std::string& ini_file, int canvas_width);
// Track width in pixels: "LineUnit" "0": "Line" (default 5) as an integer; "1": "Line"
// (default 0.1) degrees x canvas_width / 360 rounded to whole pixels; any other unit:
// nullopt (the pen keeps its width).
std::optional<int> WikiLineWidth(const std::string& ini_file, int canvas_width);

}  // namespace vantorel
