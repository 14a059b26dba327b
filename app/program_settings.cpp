/*
 * Maps each option group's item index to the same function the main menu item runs, so the
 * settings form applies options by running menu commands. LoadProgramSettingsForm reads the
 * checked items, switches, slider position and menu colours. ApplyProgramSettings runs the
 * commands in kAllOptionGroups order, sets auto_mark, touches the map only when scale_changed is
 * set, and then restyles the menus. The zoom slider position is the display scale minus
 * kSmallestDisplayScale. The colour helpers work on 0x00BBGGRR values, red in the low byte.
 */
#include "app/program_settings.h"

#include <algorithm>

#include "mapview/map_picture.h"
#include "platform/optional_hook.h"
#include "platform/services.h"
#include "state/display_scale.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"

namespace vantorel {

namespace {

using Command = void (*)();
// Each table's order must match the item indices of its group, because CommandOf indexes it
// directly by item.
constexpr Command kViewCommands[] = {OnMainMenuViewPlain, OnMainMenuViewVksr, OnMainMenuViewWikiProject};
constexpr Command kIntensityCommands[] = {OnMainMenuIntensityEveryFix, OnMainMenuIntensityOnChange,
                                          OnMainMenuIntensityNone};
constexpr Command kForecastCommands[] = {OnMainMenuForecastHours, OnMainMenuForecastIntensity,
                                         OnMainMenuForecastHoursAndIntensity, OnMainMenuForecastNone};
constexpr Command kRadiiCommands[] = {OnMainMenuRadiiAll, OnMainMenuRadiiLast, OnMainMenuRadiiTropicalPart,
                                      OnMainMenuRadiiNone};
constexpr Command kTrackingCommands[] = {OnMainMenuTrackingAlways, OnMainMenuTrackingFinished, OnMainMenuTrackingNone};

// Any item outside 0..OptionGroupSize-1, including -1 for nothing checked, yields nullptr, so
// RunOptionCommand runs nothing for that group. The final return covers a group value outside the
// listed cases.
Command CommandOf(OptionGroup group, int item) {
  if (item < 0 || item >= OptionGroupSize(group)) return nullptr;
  const auto i = static_cast<std::size_t>(item);
  switch (group) {
    case OptionGroup::kViewMode:
      return kViewCommands[i];
    case OptionGroup::kIntensity:
      return kIntensityCommands[i];
    case OptionGroup::kForecast:
      return kForecastCommands[i];
    case OptionGroup::kRadii:
      return kRadiiCommands[i];
    case OptionGroup::kTracking:
      return kTrackingCommands[i];
  }
  return nullptr;
}

}  // namespace

ProgramSettingsForm LoadProgramSettingsForm() {
  ProgramSettingsForm form;
  // groups[g] belongs to kAllOptionGroups[g]. The apply loop relies on the same pairing.
  for (std::size_t g = 0; g < form.groups.size(); ++g) form.groups[g] = CheckedOption(kAllOptionGroups[g]);
  const Options& o = AppOptions();
  form.auto_mark = o.auto_mark;
  form.show_map = o.show_map;
  form.zoom_position = ZoomSliderPosition();
  form.menu_style = Globals().menu_style;
  return form;
}

namespace {
// Slider position 0 is the smallest scale; a position beyond either end takes that end.
int SliderScale(int position) {
  // Position 2 gives kSmallestDisplayScale + 2, and position -5 is clamped to 0, giving the
  // smallest scale.
  return std::clamp(position, 0, kZoomSliderLastPosition) + kSmallestDisplayScale;
}
}  // namespace

int ZoomSliderPosition() {
  const int scale = AppOptions().display_scale;
  // A scale that is not a display scale puts the slider at position 0.
  return IsDisplayScale(scale) ? scale - kSmallestDisplayScale : 0;
}

std::string ZoomSliderText(int position) {
  const int scale = SliderScale(position);
  // The scale is shown in tens: a scale of 3 becomes "30 %".
  std::string text = std::to_string(scale) + "0 %";
  if (!FindMapPicture(scale)) text += " (" + Translate("setting.invalid_size", "此显示比例无效") + ")";
  return text;
}

void RunOptionCommand(OptionGroup group, int item) {
  if (const Command command = CommandOf(group, item)) command();
}

void ApplyProgramSettings(ProgramSettingsForm& form, const std::function<void()>& apply_menu_style) {
  for (std::size_t g = 0; g < form.groups.size(); ++g) RunOptionCommand(kAllOptionGroups[g], form.groups[g]);
  AppOptions().auto_mark = form.auto_mark;
  // Notified once, after every group command has run and auto_mark has been set.
  RunHook(CommandHooks().options_changed);
  if (form.scale_changed) {
    // Applying the scale in force again, or the show-map switch as it is, would only reload
    // the map and wipe the drawn tracks.
    const int scale = SliderScale(form.zoom_position);
    if (scale != AppOptions().display_scale) {
      OnMainMenuZoom(scale);
      // When the zoom did not take effect, the slider goes back to the scale still in force.
      if (AppOptions().display_scale != scale) form.zoom_position = ZoomSliderPosition();
    }
    if (form.show_map != AppOptions().show_map) OnMainMenuShowMap();
    // Cleared so the next apply leaves the map alone unless the slider or the switch changes
    // again.
    form.scale_changed = false;
  }
  Globals().menu_style = form.menu_style;
  RunHook(apply_menu_style);
}

// The do-while writes at least one digit, so 0 gives "0". Padding only lengthens: 0xAB with 4
// gives "00AB", while 0x123 with 2 stays "123".
std::string FormatHexDigits(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xFu]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

// Red, the low byte, is written first: 0x00332211 gives "#112233".
std::string SchemeColourHex(std::uint32_t colour) {
  // Appended, not "#" + text: g++ 12 at -O3 warns falsely (-Wrestrict) on that form.
  return std::string("#")
      .append(FormatHexDigits(colour & 0xFFu, 2))
      .append(FormatHexDigits((colour >> 8) & 0xFFu, 2))
      .append(FormatHexDigits((colour >> 16) & 0xFFu, 2));
}

std::uint32_t ColourFromSliders(int red, int green, int blue) {
  // Out-of-range slider values are clamped: 300 becomes 255 and -1 becomes 0.
  const auto byte = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return byte(red) | byte(green) << 8 | byte(blue) << 16;
}

bool ConfirmDiscardSettings(bool modified) {
  // Nothing changed, so the form may close without asking.
  if (!modified) return true;
  return ShowMessage(Translate("setting.cancel", "您的修改未保存。\\n确定放弃修改吗？"),
                     Translate("setting.cancel.title", "放弃修改"), MsgButtons::YesNo,
                     MsgIcon::Question) == MsgResult::Yes;
}

}  // namespace vantorel
