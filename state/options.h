#pragma once
// The options the main menu shows as check marks. They live here, in the core, so every
// drawer and routine reads them the same way before, with and without a menu; the menu's
// checkable actions only show and set them, and the settings file loads and saves them.
// Each group's value is the number the settings file stores (menu items stand for the values
// by name, not by number); kUnmarked (-1) means "no item marked", a state the settings file
// can express.
#include <optional>

#include "state/display_scale.h"

namespace vantorel {

// The map's look ("Mode").
enum class ViewMode : int { kUnmarked = -1, kPlain = 0, kVksr = 1, kWikiProject = 2 };

// Intensity numbers beside the fixes, in kt ("Intensity").
enum class IntensityMark : int { kUnmarked = -1, kEveryFix = 0, kOnChange = 1, kOff = 2 };

// Labels at forecast fixes 12 h and more ahead ("Forecast").
enum class ForecastMark : int { kUnmarked = -1, kHours = 0, kWinds = 1, kHoursAndWinds = 2, kOff = 3 };

// Which wind radii are drawn ("Radii").
enum class RadiiDrawing : int { kUnmarked = -1, kAll = 0, kLast = 1, kTropicalPart = 2, kOff = 3 };

enum class RadiiMode : int;  // tracks/radii_converter.h

// The radii file a b-deck makes under the radii option: by name, never by number. None for
// kOff and kUnmarked, which keep no radii file.
std::optional<RadiiMode> RadiiFileMode(RadiiDrawing radii);

// Whether the view follows the newest fix ("Tracker").
enum class TrackFollow : int { kUnmarked = -1, kAlways = 0, kOnceDrawn = 1, kNever = 2 };

// The unit of the WikiProject marker size and track width ("PointUnit", "LineUnit"). The file
// may hold any integer and it is kept as it is: a value other than these two is no unit.
enum class SizeUnit : int { kPixels = 0, kDegrees = 1 };

// How the map is drawn ("MapDrawingMode", and the map-drawing-method window's choice): as a
// background picture, or with the terrain painted in. Numbers, as the settings file holds them.
enum class TerrainDrawing : int { kBackgroundPicture = 0, kPaintedIn = 1 };

// Files given on the command line, as the command-line window chose.
enum class BatchMode : int {
  kNone = 0,         // the queued files stay undrawn
  kSaveEach = 1,     // each file drawn alone, its picture saved beside it
  kMergeSave = 2,    // all on one map, saved once through the save dialog
  kMergeNoSave = 3,  // all on one map, nothing saved
};

// The picture each file of BatchMode::kSaveEach saves.
enum class BatchImageKind : int { kTrackArea = 0, kLatestPosition = 1 };

struct Options {
  ViewMode view_mode = ViewMode::kPlain;
  IntensityMark intensity_mark = IntensityMark::kOff;
  ForecastMark forecast_mark = ForecastMark::kHours;
  RadiiDrawing radii = RadiiDrawing::kOff;
  TrackFollow track_follow = TrackFollow::kAlways;
  int display_scale = kDefaultDisplayScale;  // the checked scale item (1 is 10 %); 0 none
  bool show_map = true;            // "&D.显示地图"
  bool auto_mark = false;          // "&A.自动标记"
  bool capture_from_gdip = false;  // "&G.从GDI+截取"
};

// The program's one options object. Read and written on the user-interface thread only.
Options& AppOptions();

// Back to the defaults above (tests, first run).
void ResetOptions();

}  // namespace vantorel
