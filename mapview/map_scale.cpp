/*
 * Builds the translated texts and the zoom-button states for a display-scale change, and decides
 * from the view-mode settings whether a repaint backs up the map.
 */
#include "mapview/map_scale.h"

#include "mapview/view_mode_settings.h"
#include "state/display_scale.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "state/settings.h"

namespace vantorel {

// The scale is in tens of percent: scale 3 shows "30 %". The missing and unreadable texts below
// write "30%" with no space.
std::string ZoomCaption(int scale) {
  return TranslateFormat("main.zoom", "显示比例：%s", {std::to_string(scale * 10) + " %"});
}

std::string ZoomMissingText(int scale, const std::string& pattern) {
  return TranslateFormat("main.zoom_not_exist", "%s 显示比例所指定的文件“%s”不存在！",
                         {std::to_string(scale * 10) + "%", pattern});
}

std::string ZoomUnreadableText(int scale, const std::string& path) {
  return TranslateFormat("main.zoom_unreadable", "%s 显示比例所指定的文件“%s”无法读取！",
                         {std::to_string(scale * 10) + "%", path});
}

std::string ZoomMissingCaption() { return Translate("main.zoom_not_exist.title", "更改显示比例"); }

// Only the smallest scale disables minus, and only the largest disables plus. Any other value
// enables both.
ZoomButtonState ZoomButtonsFor(int checked_scale) {
  if (checked_scale == kSmallestDisplayScale) return {false, true};
  return {true, checked_scale != kLargestDisplayScale};
}

// Both the checked scale and the target must be valid scales, so a step past either end gives
// nullopt, not a clamped scale.
std::optional<int> ZoomStepTarget(int checked_scale, int step) {
  if (!IsDisplayScale(checked_scale)) return std::nullopt;
  const int target = checked_scale + step;
  if (!IsDisplayScale(target)) return std::nullopt;
  return target;
}

// Auto-draw alone is enough. Without it, the map is backed up only in a batch run with the
// anti-aliased look.
bool RepaintBacksUpMap() {
  const ViewModeSettings settings = ReadViewModeSettings(SettingsPath());
  if (settings.auto_draw) return true;
  return Globals().batch_mode != BatchMode::kNone && IsAntiAliasedLook(AppOptions().view_mode, settings);
}

}  // namespace vantorel
