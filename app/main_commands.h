#pragma once
// The main window's commands that hold logic of their own: the option groups and switches of the
// settings menu, the scale commands and zoom buttons, the label pop-ups, the documents, and the
// exit, restart and force exit with the run guard. They work on AppOptions() and Globals() and
// reach the windows through hooks, so every command runs (and is tested) without a window.
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vantorel {

// What the commands need of the windows. Unset hooks do nothing.
struct MainCommandHooks {
  std::function<void()> apply_zoom;  // shows the display scale or restores the previous one
  std::function<void()> apply_show_map;
  std::function<void()> draw_line_set;        // on the map canvas
  std::function<void()> close_main_window;    // destroys the main window: its destroy handler saves and ends
  std::function<void()> options_changed;      // the menu shows AppOptions() again
  std::function<void()> labels_changed;       // the overlay labels show the *_label_shown globals again
  std::function<void(int code)> end_at_once;  // force exit; defaults to ending the process
  std::function<void(bool enabled)> set_top_menus_enabled;  // the menus' lock during a drawing run
  // An exit has just become pending: transfers the run waits for are cancelled, so it unwinds now.
  std::function<void()> exit_became_pending;
};
MainCommandHooks& CommandHooks();

// ---- Option groups ------------------------------------------------------------------------

enum class OptionGroup { kViewMode, kIntensity, kForecast, kRadii, kTracking };
inline constexpr OptionGroup kAllOptionGroups[] = {OptionGroup::kViewMode, OptionGroup::kIntensity,
                                                   OptionGroup::kForecast, OptionGroup::kRadii, OptionGroup::kTracking};

// The text keys of a group's menu items, in item order; the menu's items and the settings
// window's radio buttons are made from them.
std::span<const char* const> OptionGroupItemKeys(OptionGroup group);
// How many items the group has: its keys' count.
int OptionGroupSize(OptionGroup group);
// The checked item of a group (-1 when none is).
int CheckedOption(OptionGroup group);
// The option command of one item: that item checked, every other item of the group not. Nothing
// is redrawn; drawers read the options at their next run. An item outside the group is ignored.
void SelectOption(OptionGroup group, int item);

void OnMainMenuViewPlain();
void OnMainMenuViewVksr();
void OnMainMenuViewWikiProject();
void OnMainMenuIntensityEveryFix();
void OnMainMenuIntensityOnChange();
void OnMainMenuIntensityNone();
void OnMainMenuForecastHours();
void OnMainMenuForecastIntensity();
void OnMainMenuForecastHoursAndIntensity();
void OnMainMenuForecastNone();
void OnMainMenuRadiiAll();
void OnMainMenuRadiiLast();
void OnMainMenuRadiiTropicalPart();
void OnMainMenuRadiiNone();
void OnMainMenuTrackingAlways();
void OnMainMenuTrackingFinished();
void OnMainMenuTrackingNone();

// ---- Switches -----------------------------------------------------------------------------

void OnMainMenuShowMap();          // "&D.显示地图": inverted, then ApplyShowMap
void OnMainMenuAutoMark();         // "&A.自动标记"
void OnMainMenuCaptureFromGdip();  // "&G.从GDI+截取"
void OnMainMenuDrawGridNow();      // "&N.立刻标记": DrawLineSet

// ---- Scale --------------------------------------------------------------------------------

// Scale command n (1..10 for "10 %".."100 %"): sets display_scale to n, then ApplyZoom sets the
// checked scale item (or keeps the previous one when the map picture is missing).
void OnMainMenuZoom(int scale);
// The zoom-in and zoom-out buttons: a short beep while drawing, otherwise the scale command of
// ZoomStepTarget.
void OnZoomInClicked();
void OnZoomOutClicked();
// The settings window's page of the display scale (a settings_start_page value).
inline constexpr int kSettingsZoomPage = 6;
// Whether the zoom text may open the settings at kSettingsZoomPage (it beeps while drawing and
// returns false).
bool ZoomTextMayOpenSettings();

// ---- Label pop-ups ------------------------------------------------------------------------

// "&H.隐藏标签" on label 0 (position) hides only it; on 1 (storm) or 2 (ACE) hides both 1 and 2.
void OnLabelMenuHide(int label);

// ---- Documents ----------------------------------------------------------------------------

void OnMainMenuGuidance();       // "XWR_Help.docx" of the program folder
void OnMainMenuUpdateHistory();  // "ReadMe.txt" of the program folder

// The drawing driver's lock of the four top-level menus: the menus and every item in them, so
// their keyboard shortcuts go quiet as well.
void SetTopMenusEnabled(bool enabled);

// ---- Exit, restart, force exit ------------------------------------------------------------

enum class ExitKind { kExit, kRestart };

// Exit ("&X.退出" in either menu) and restart ("&R.重启"). Outside a run the main window is closed
// at once (restart sets restart_requested first). During a run (queue_run_active) the exit only
// becomes pending: drawers return at their next pause, and the one who started the run calls
// FinishPendingExit once it has unwound. Returns true when the window was closed now.
bool OnMainMenuExit();
bool OnMainMenuRestart();
bool RequestExit(ExitKind kind);
// The exit asked for during the run, if any.
std::optional<ExitKind> PendingExit();
// After a run has unwound: when an exit is pending, clears the pending state, sets
// restart_requested for a restart and closes the main window. True when it did.
bool FinishPendingExit();
// Forget a pending exit (tests; a main window that refused to close).
void ClearPendingExit();

// "&F.强制退出": ends at once with code 0, saving nothing, also during a run.
void OnMainMenuForceExit();

// A drawing command outside the file queue (the ACE grid on the map) run as a run of its own:
// refused while another run is active; meanwhile queue_run_active is set and the menus are locked,
// so an exit waits for it and drops are refused; afterwards a pending exit goes ahead.
// False when it was refused.
bool RunGuardedDrawing(const std::function<void()>& draw);

// "&S.终止绘画": stop_drawing_request takes the value of queue_run_active, so a stop
// asked for outside a run is not left over for the next one.
void OnMainDrawingMenuStop();

}  // namespace vantorel
