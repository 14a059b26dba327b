/*
 * Turns the main window's settings, zoom, label, document and exit commands into changes of
 * AppOptions() and Globals(), then tells the windows through the CommandHooks() hooks. Each option
 * group pairs an array of text keys with an array of options in the same order, so an item number
 * maps to an option by position; CheckedOption and SelectOption convert both ways. Exits go
 * through RequestExit. While a guarded run is active they are stored in g_pending_exit and carried
 * out by FinishPendingExit once RunGuardedDrawing clears queue_run_active; otherwise the main
 * window closes at once.
 */
#include "app/main_commands.h"

#include <algorithm>
#include <iterator>

#include "app/restart.h"
#include "mapview/map_scale.h"
#include "platform/file_io.h"
#include "platform/optional_hook.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"

namespace vantorel {

namespace {

// Empty when no exit is pending. Only RequestExit sets it, and a later request overwrites an
// earlier one.
std::optional<ExitKind> g_pending_exit;

// A key's position is the item number that CheckedOption and SelectOption use.
constexpr const char* kViewModeItemKeys[] = {"main.menu.setting.view.0", "main.menu.setting.view.1",
                                             "main.menu.setting.view.2"};
constexpr const char* kIntensityItemKeys[] = {"main.menu.setting.intensity.0", "main.menu.setting.intensity.1",
                                              "main.menu.setting.intensity.2"};
constexpr const char* kForecastItemKeys[] = {"main.menu.setting.forecast.0", "main.menu.setting.forecast.1",
                                             "main.menu.setting.forecast.2", "main.menu.setting.forecast.3"};
constexpr const char* kRadiiItemKeys[] = {"main.menu.setting.radii.0", "main.menu.setting.radii.1",
                                          "main.menu.setting.radii.2", "main.menu.setting.radii.3"};
constexpr const char* kTrackingItemKeys[] = {"main.menu.setting.tracking.always", "main.menu.setting.tracking.finished",
                                             "main.menu.setting.tracking.none"};

// Each group's options in menu item order, beside the item keys above: an item stands for its
// option by name, whatever number the settings file stores for it.
constexpr ViewMode kViewModeItems[] = {ViewMode::kPlain, ViewMode::kVksr, ViewMode::kWikiProject};
constexpr IntensityMark kIntensityItems[] = {IntensityMark::kEveryFix, IntensityMark::kOnChange, IntensityMark::kOff};
constexpr ForecastMark kForecastItems[] = {ForecastMark::kHours, ForecastMark::kWinds, ForecastMark::kHoursAndWinds,
                                           ForecastMark::kOff};
constexpr RadiiDrawing kRadiiItems[] = {RadiiDrawing::kAll, RadiiDrawing::kLast, RadiiDrawing::kTropicalPart,
                                        RadiiDrawing::kOff};
constexpr TrackFollow kTrackingItems[] = {TrackFollow::kAlways, TrackFollow::kOnceDrawn, TrackFollow::kNever};
// Both arrays of a group must keep the same length, or an item number accepted against the key
// count could index past the option array in SetItem.
static_assert(std::size(kViewModeItems) == std::size(kViewModeItemKeys));
static_assert(std::size(kIntensityItems) == std::size(kIntensityItemKeys));
static_assert(std::size(kForecastItems) == std::size(kForecastItemKeys));
static_assert(std::size(kRadiiItems) == std::size(kRadiiItemKeys));
static_assert(std::size(kTrackingItems) == std::size(kTrackingItemKeys));

// The item of `option` (-1 when none stands for it, as for kUnmarked).
template <typename Option, std::size_t N>
int ItemOf(Option option, const Option (&items)[N]) {
  // Linear search; the index found is the item number, e.g. IntensityMark::kOff at index 2.
  const auto* found = std::find(std::begin(items), std::end(items), option);
  return found == std::end(items) ? -1 : static_cast<int>(found - std::begin(items));
}

// Sets `option` to the one of `item`, an item of the group.
template <typename Option, std::size_t N>
void SetItem(Option& option, int item, const Option (&items)[N]) {
  // No bounds check here. The caller ensures 0 <= item < N, which SelectOption checks against the
  // key count, equal to N by the static_asserts.
  option = items[static_cast<std::size_t>(item)];
}

// A group's option as its item number, and back.
int GroupItem(OptionGroup group) {
  const Options& o = AppOptions();
  switch (group) {
    case OptionGroup::kViewMode:
      return ItemOf(o.view_mode, kViewModeItems);
    case OptionGroup::kIntensity:
      return ItemOf(o.intensity_mark, kIntensityItems);
    case OptionGroup::kForecast:
      return ItemOf(o.forecast_mark, kForecastItems);
    case OptionGroup::kRadii:
      return ItemOf(o.radii, kRadiiItems);
    case OptionGroup::kTracking:
      return ItemOf(o.track_follow, kTrackingItems);
  }
  // Reached only for a group value outside the enumerators, reported as no checked item.
  return -1;
}

// `item` lies within the group (SelectOption checks it).
void SetGroupItem(OptionGroup group, int item) {
  Options& o = AppOptions();
  switch (group) {
    case OptionGroup::kViewMode:
      return SetItem(o.view_mode, item, kViewModeItems);
    case OptionGroup::kIntensity:
      return SetItem(o.intensity_mark, item, kIntensityItems);
    case OptionGroup::kForecast:
      return SetItem(o.forecast_mark, item, kForecastItems);
    case OptionGroup::kRadii:
      return SetItem(o.radii, item, kRadiiItems);
    case OptionGroup::kTracking:
      return SetItem(o.track_follow, item, kTrackingItems);
  }
}

// Every close of the main window here goes through this hook. When it is unset nothing closes, yet
// the callers still return true.
void CloseMainWindow() { RunHook(CommandHooks().close_main_window); }

}  // namespace

// A function-local static, so every command here shares one set of hooks, created on first use.
MainCommandHooks& CommandHooks() {
  static MainCommandHooks hooks;
  return hooks;
}

std::span<const char* const> OptionGroupItemKeys(OptionGroup group) {
  switch (group) {
    case OptionGroup::kViewMode:
      return kViewModeItemKeys;
    case OptionGroup::kIntensity:
      return kIntensityItemKeys;
    case OptionGroup::kForecast:
      return kForecastItemKeys;
    case OptionGroup::kRadii:
      return kRadiiItemKeys;
    case OptionGroup::kTracking:
      return kTrackingItemKeys;
  }
  // An unknown group gives an empty span: size 0, so SelectOption ignores every item of it.
  return {};
}

int OptionGroupSize(OptionGroup group) { return static_cast<int>(OptionGroupItemKeys(group).size()); }

int CheckedOption(OptionGroup group) {
  const int item = GroupItem(group);
  // An option missing from the group's array comes back as -1 and shows as no checked item.
  return item >= 0 && item < OptionGroupSize(group) ? item : -1;
}

void SelectOption(OptionGroup group, int item) {
  // Out-of-range items return before any option changes or the hook runs. For kForecast's four
  // items, 4 is ignored and 3 sets ForecastMark::kOff.
  if (item < 0 || item >= OptionGroupSize(group)) return;
  SetGroupItem(group, item);
  RunHook(CommandHooks().options_changed);
}

namespace {
// The option command of one option by name: the item of its group that stands for it.
void SelectNamed(ViewMode mode) { SelectOption(OptionGroup::kViewMode, ItemOf(mode, kViewModeItems)); }
// Going through the item number keeps the named commands on the same checked path as SelectOption;
// an option absent from the array becomes -1 and is ignored.
void SelectNamed(IntensityMark mark) { SelectOption(OptionGroup::kIntensity, ItemOf(mark, kIntensityItems)); }
void SelectNamed(ForecastMark mark) { SelectOption(OptionGroup::kForecast, ItemOf(mark, kForecastItems)); }
void SelectNamed(RadiiDrawing radii) { SelectOption(OptionGroup::kRadii, ItemOf(radii, kRadiiItems)); }
void SelectNamed(TrackFollow follow) { SelectOption(OptionGroup::kTracking, ItemOf(follow, kTrackingItems)); }
}  // namespace

// Each command names its option rather than an item number, so reordering a group's arrays keeps
// it pointing at the same option.
void OnMainMenuViewPlain() { SelectNamed(ViewMode::kPlain); }
void OnMainMenuViewVksr() { SelectNamed(ViewMode::kVksr); }
void OnMainMenuViewWikiProject() { SelectNamed(ViewMode::kWikiProject); }
void OnMainMenuIntensityEveryFix() { SelectNamed(IntensityMark::kEveryFix); }
void OnMainMenuIntensityOnChange() { SelectNamed(IntensityMark::kOnChange); }
void OnMainMenuIntensityNone() { SelectNamed(IntensityMark::kOff); }
void OnMainMenuForecastHours() { SelectNamed(ForecastMark::kHours); }
void OnMainMenuForecastIntensity() { SelectNamed(ForecastMark::kWinds); }
void OnMainMenuForecastHoursAndIntensity() { SelectNamed(ForecastMark::kHoursAndWinds); }
void OnMainMenuForecastNone() { SelectNamed(ForecastMark::kOff); }
void OnMainMenuRadiiAll() { SelectNamed(RadiiDrawing::kAll); }
void OnMainMenuRadiiLast() { SelectNamed(RadiiDrawing::kLast); }
void OnMainMenuRadiiTropicalPart() { SelectNamed(RadiiDrawing::kTropicalPart); }
void OnMainMenuRadiiNone() { SelectNamed(RadiiDrawing::kOff); }
void OnMainMenuTrackingAlways() { SelectNamed(TrackFollow::kAlways); }
void OnMainMenuTrackingFinished() { SelectNamed(TrackFollow::kOnceDrawn); }
void OnMainMenuTrackingNone() { SelectNamed(TrackFollow::kNever); }

void OnMainMenuShowMap() {
  AppOptions().show_map = !AppOptions().show_map;
  // The menu is refreshed before apply_show_map shows or hides the map.
  RunHook(CommandHooks().options_changed);
  RunHook(CommandHooks().apply_show_map);
}

void OnMainMenuAutoMark() {
  // Each call flips the switch; nothing here redraws.
  AppOptions().auto_mark = !AppOptions().auto_mark;
  RunHook(CommandHooks().options_changed);
}

void OnMainMenuCaptureFromGdip() {
  AppOptions().capture_from_gdip = !AppOptions().capture_from_gdip;
  RunHook(CommandHooks().options_changed);
}

void OnMainMenuDrawGridNow() { RunHook(CommandHooks().draw_line_set); }

void OnMainMenuZoom(int scale) {
  // Values IsDisplayScale rejects change nothing and run no hook.
  if (!IsDisplayScale(scale)) return;
  // The requested scale goes to the globals first; with a hook set, apply_zoom decides what the
  // options end up holding.
  Globals().display_scale = scale;
  if (CommandHooks().apply_zoom) {
    CommandHooks().apply_zoom();
  } else {
    // Without a map to load, the scale simply takes effect.
    AppOptions().display_scale = scale;
  }
  RunHook(CommandHooks().options_changed);
}

namespace {
void ZoomStep(int step) {
  // Refused with a beep while drawing, before any scale changes.
  if (Globals().drawing_in_progress) {
    Svc().Beep();
    return;
  }
  // The step starts from the scale that took effect (the options' one). When ZoomStepTarget gives
  // no scale nothing happens; otherwise OnMainMenuZoom applies its checks and hooks.
  if (const auto target = ZoomStepTarget(AppOptions().display_scale, step)) OnMainMenuZoom(*target);
}
}  // namespace

void OnZoomInClicked() { ZoomStep(1); }
void OnZoomOutClicked() { ZoomStep(-1); }

bool ZoomTextMayOpenSettings() {
  if (Globals().drawing_in_progress) {
    Svc().Beep();
    return false;
  }
  // Set only on success, so a refused request leaves the previous start page in place.
  Globals().settings_start_page = kSettingsZoomPage;
  return true;
}

void OnLabelMenuHide(int label) {
  AppGlobals& g = Globals();
  if (label == 0) {
    g.position_label_shown = false;
  } else if (label == 1 || label == 2) {
    // The storm name and its ACE belong together: hiding either hides both.
    g.storm_name_label_shown = false;
    g.ace_label_shown = false;
  } else {
    // Any other label returns before labels_changed, so it changes nothing.
    return;
  }
  RunHook(CommandHooks().labels_changed);
}

namespace {

// Opened without waiting for the opener. A missing file stays silent; one that is there but
// that no program opens is named, or the command would seem to do nothing.
void OpenProgramDocument(const std::string& name) {
  const std::string path = ProgramPath(name);
  // The callback holds its own copy of the path, since it may run after this function has
  // returned.
  Svc().OpenFileReporting(path, [path](bool opened) {
    // Silent when the file opened or is absent; only an existing file that no program opened is
    // reported.
    if (opened || !FileExists(path)) return;
    ShowMessage(TranslateFormat("main.cannot_open_document", "没有可以打开“%s”的程序。", {path}),
                Translate("main.cannot_open_document.title", "无法打开文件"), MsgButtons::Ok, MsgIcon::Warning);
  });
}

}  // namespace

void OnMainMenuGuidance() { OpenProgramDocument("XWR_Help.docx"); }
void OnMainMenuUpdateHistory() { OpenProgramDocument("ReadMe.txt"); }

bool RequestExit(ExitKind kind) {
  // During a run the request is only recorded and false is returned, so the caller must leave the
  // window open.
  if (Globals().queue_run_active) {
    // Closing now would destroy the canvas and objects the run is drawing with. A restart asked
    // for after an exit (or the other way round) keeps the later wish.
    g_pending_exit = kind;
    SetExitPending(true);
    RunHook(CommandHooks().exit_became_pending);
    return false;
  }
  // Set before the close so the destroy handler can see it.
  if (kind == ExitKind::kRestart) Globals().restart_requested = true;
  CloseMainWindow();
  return true;
}

bool OnMainMenuExit() { return RequestExit(ExitKind::kExit); }
bool OnMainMenuRestart() { return RequestExit(ExitKind::kRestart); }

std::optional<ExitKind> PendingExit() { return g_pending_exit; }

bool FinishPendingExit() {
  // Harmless to call after every run: nothing happens without a pending exit or while a run is
  // still active.
  if (!g_pending_exit || Globals().queue_run_active) return false;
  const ExitKind kind = *g_pending_exit;
  // Cleared before the close, so the pending exit is carried out once.
  ClearPendingExit();
  if (kind == ExitKind::kRestart) Globals().restart_requested = true;
  CloseMainWindow();
  return true;
}

void ClearPendingExit() {
  g_pending_exit.reset();
  // Keeps the external pending flag in step with the stored kind.
  SetExitPending(false);
}

void OnMainMenuForceExit() {
  // When set, the hook replaces the direct end; either way a pending exit and the settings are
  // ignored.
  if (CommandHooks().end_at_once) {
    CommandHooks().end_at_once(0);
    return;
  }
  EndProgramAtOnce(0);
}

void SetTopMenusEnabled(bool enabled) {
  if (CommandHooks().set_top_menus_enabled) CommandHooks().set_top_menus_enabled(enabled);
}

bool RunGuardedDrawing(const std::function<void()>& draw) {
  AppGlobals& g = Globals();
  // A second run while one is active is refused without drawing.
  if (g.queue_run_active) return false;
  g.queue_run_active = true;
  SetTopMenusEnabled(false);
  if (draw) draw();
  // The menus are unlocked and the flag cleared before FinishPendingExit, which refuses to act
  // while queue_run_active is still set.
  SetTopMenusEnabled(true);
  g.queue_run_active = false;
  // A stop the run did not take up ends with it, as a file run's does.
  g.stop_drawing_request = false;
  FinishPendingExit();
  return true;
}

// A stop asked for outside a run writes false.
void OnMainDrawingMenuStop() { Globals().stop_drawing_request = Globals().queue_run_active; }

}  // namespace vantorel
