#pragma once
// The view-mode keys of "Settings.ini" that the track drawers read at the start of every
// drawing call, and that the view-mode settings window writes: sections "VKSRMode",
// "WikipediaMode", "GenMode", plus the "images" switch "TCOnly". One reader and one writer,
// so the drawers and the window agree on names, defaults and value forms.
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
