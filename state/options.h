#pragma once
// The options the main menu shows as check marks. They live here, in the core, so every
// drawer and routine reads them the same way before, with and without a menu; the menu's
// checkable actions only show and set them, and the settings file loads and saves them.
// -1 in a group means "no item marked" (a state the settings file can express).
namespace vantorel {

struct Options {
  int view_mode = 0;               // ViewModeOption: 0 plain, 1 VKSR look, 2 WikiProject look
  int intensity_mark = 2;          // IntensityMarkOption: 0 every fix, 1 on change, 2 none
  int forecast_mark = 0;           // ForecastMarkOption: 0 hours, 1 intensities, 2 both, 3 none
  int radii = 3;                   // RadiiOption: 0 all, 1 last, 2 tropical part, 3 none
  int track_follow = 0;            // TrackFollowOption: 0 always, 1 once drawn, 2 never
  int display_scale = 3;           // the checked scale item, 1 (10 %) to 10 (100 %); 0 none
  bool show_map = true;            // ShowMapOption "&D.显示地图"
  bool auto_mark = false;          // AutoMarkOption "&A.自动标记"
  bool capture_from_gdip = false;  // CaptureFromGdipOption "&G.从GDI+截取"
};

// The program's one options object. Read and written on the user-interface thread only.
Options& AppOptions();

// Back to the defaults above (tests, first run).
void ResetOptions();

}  // namespace vantorel
