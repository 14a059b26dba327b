#pragma once
// Where the pixels of the track-area and latest-position captures come from: the picture's
// size and the pieces of the map canvas copied into it, the map continuing across its east
// and west edges (the map spans longitude 0 to 360 and wraps around). Pure arithmetic, so
// the tables can be checked without any pixels. Also the capture keys of "Settings.ini"
// and the text templates written on the pictures.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/globals.h"

namespace vantorel {

// Limits of the capture settings window; a hand-edited file is held to them too.
inline constexpr int kCaptureMinSize = 1;
inline constexpr int kCaptureMaxSize = 9999;
inline constexpr int kCaptureMaxMargin = 9999;
// The staging picture is refused beyond this in either direction (a failed capture, not
// gigabytes of memory).
inline constexpr int kStagingMaxSide = 16384;

// The capture keys of "Settings.ini" and their defaults, held here alone: the settings below,
// their reader, the capture settings window's pages and its reset all take them from this table.
inline constexpr std::string_view kCaptureSection = "images";

// A number key, its default and the range the window accepts on saving (a hand-edited file is
// held to it on reading).
struct CaptureNumberKey {
  std::string_view key;
  int default_value;
  int low;
  int high;
  std::string DefaultText() const { return std::to_string(default_value); }
};
// Track area: margins left and right, above and below, and the smallest picture, pixels.
inline constexpr CaptureNumberKey kWidthSpaceKey{"WidthSpace", 200, 0, kCaptureMaxMargin};
inline constexpr CaptureNumberKey kHeightSpaceKey{"HeightSpace", 150, 0, kCaptureMaxMargin};
inline constexpr CaptureNumberKey kMinWidthKey{"MinWidth", 640, kCaptureMinSize, kCaptureMaxSize};
inline constexpr CaptureNumberKey kMinHeightKey{"MinHeight", 480, kCaptureMinSize, kCaptureMaxSize};
// Latest position: the picture, pixels.
inline constexpr CaptureNumberKey kPositionWidthKey{"CWidth", 640, kCaptureMinSize, kCaptureMaxSize};
inline constexpr CaptureNumberKey kPositionHeightKey{"CHeight", 480, kCaptureMinSize, kCaptureMaxSize};

// The switches: on only when exactly "1", off when missing.
inline constexpr std::string_view kTcOnlyKey = "TCOnly";
inline constexpr std::string_view kForecastResetKey = "FstReset";
inline constexpr std::string_view kDrawTextAKey = "DrawTextA";
inline constexpr std::string_view kDrawTextBKey = "DrawTextB";
inline constexpr bool kCaptureSwitchDefault = false;

// The text templates and the first lines of their defaults. The window's reset puts back a
// longer first line for the track template than the stored default has: the two differ on
// purpose and are not to be merged.
inline constexpr std::string_view kTextAKey = "TextA";
inline constexpr std::string_view kTextBKey = "TextB";
inline constexpr std::string_view kTrackTemplateHeading = "Tropical Cyclone Track:";
inline constexpr std::string_view kTrackTemplateResetHeading = "Tropical Cyclone Tracking Map:";
inline constexpr std::string_view kPositionTemplateHeading = "Latest Position:";

// Section "images" of "Settings.ini", read afresh at every capture.
struct CaptureSettings {
  int width_space = kWidthSpaceKey.default_value;  // track area margin left and right, pixels
  int height_space = kHeightSpaceKey.default_value;
  int min_width = kMinWidthKey.default_value;
  int min_height = kMinHeightKey.default_value;
  bool draw_text_a = kCaptureSwitchDefault;
  std::string text_a;                             // read only when "DrawTextA" is "1"
  int c_width = kPositionWidthKey.default_value;  // latest position picture
  int c_height = kPositionHeightKey.default_value;
  bool draw_text_b = kCaptureSwitchDefault;
  std::string text_b;  // read only when "DrawTextB" is "1"
};

// Reads the keys (integers from their leading number, a switch on only when exactly "1"),
// clamping sizes to 1..9999 and margins to 0..9999.
CaptureSettings ReadCaptureSettings();

// A number key as typed (its default when missing), and a switch.
std::string ReadCaptureNumberText(const CaptureNumberKey& key);
bool ReadCaptureSwitch(std::string_view key);

// A template's text: the heading, the storm label in the translated quotation marks and the ACE
// label, one a line, the lines joined by `line_break` (kCaptureTemplateLineBreak as stored, CR
// LF as the window shows it).
std::string CaptureTemplateText(std::string_view heading, std::string_view line_break);
// The stored defaults of "TextA" and "TextB" (with the translated quotation marks).
std::string DefaultTrackTextTemplate();
std::string DefaultPositionTextTemplate();

// The lines a template writes: split at the two characters backslash-n, "~~" as a double
// quote, "%BriefLabel%" and "%ACELabel%" as the captions of the storm and ACE labels.
std::vector<std::string> ExpandCaptureTemplate(std::string_view text, std::string_view storm_label,
                                               std::string_view ace_label);

// A rectangle of the map canvas copied unscaled to (target_x, target_y) of the picture.
struct CapturePiece {
  int source_x = 0, source_y = 0, width = 0, height = 0;
  int target_x = 0, target_y = 0;
  bool operator==(const CapturePiece&) const = default;
};

struct CapturePlan {
  int left = 0, top = 0;      // where the picture's top-left lies on the map canvas
  int width = 0, height = 0;  // picture size, pixels
  // Pieces inside both the map canvas and the picture, in the order they are copied;
  // whatever they leave uncovered stays in the staging background colour.
  std::vector<CapturePiece> pieces;
};

// The box of the last drawn track widened to the minimum size, given margins, moved up
// into the map when it reaches below it, continued across the seam. nullopt when the
// extent is all 0 (nothing drawn).
std::optional<CapturePlan> PlanTrackArea(const CanvasRect& extent, int map_width, int map_height,
                                         const CaptureSettings& settings);

// A c_width x c_height box centred on the last fix. nullopt when either coordinate is 0
// (no fix drawn). No vertical fit: rows off the map stay background.
std::optional<CapturePlan> PlanLatestPosition(const CanvasPointF& fix, int map_width, int map_height,
                                              const CaptureSettings& settings);

// Cuts a piece to the map canvas and to the picture, moving its target with it; an empty
// result has width or height 0.
CapturePiece ClipCapturePiece(const CapturePiece& piece, int map_width, int map_height, int picture_width,
                              int picture_height);

// Whether a picture of this size may be staged (1..kStagingMaxSide a side).
bool StagingSizeAllowed(int width, int height);

// A plan's value held within half the int range either way, so that the sum or difference
// of two plan values still fits an int.
int ClampToPlanRange(long long value);

// Adds the piece, cut by ClipCapturePiece, to the plan when anything of it is left.
void AddClippedPiece(CapturePlan& plan, const CapturePiece& piece, int map_width, int map_height);

}  // namespace vantorel
