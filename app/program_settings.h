#pragma once
// The program settings window's routines: the options it copies from the main menu when it
// opens, and applying them again by running the same menu commands, in group order; the zoom
// slider's text and fall-back; the menu-colour helpers; the discard question.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/main_commands.h"
#include "mapview/form_theme.h"
#include "state/display_scale.h"

namespace vantorel {

struct ProgramSettingsForm {
  std::array<int, 5> groups{};    // the checked item of each option group, in kAllOptionGroups order; -1 none
  bool auto_mark = false;         // "&A.自动标记"
  int zoom_position = 0;          // the slider, 0 ("10 %") to 9 ("100 %")
  bool show_map = true;           // "&D.显示地图"
  MenuStyleColours menu_style{};  // as edited
  bool scale_changed = false;     // the slider or the show-map box was changed
};

// The form as the main menu shows the options now, and the menu colours in use.
ProgramSettingsForm LoadProgramSettingsForm();

// The zoom slider's positions run from 0 (the smallest display scale) to this one.
inline constexpr int kZoomSliderLastPosition = kLargestDisplayScale - kSmallestDisplayScale;

// SyncZoomSlider: the position of the checked scale (0 when none is checked).
int ZoomSliderPosition();
// ShowZoomSliderText: "30 %" for position 2, followed by " (此显示比例无效)" when the folder
// "nasa" holds no map picture of that scale.
std::string ZoomSliderText(int position);

// The option command of a group's item: the same routine as the main-menu item's.
void RunOptionCommand(OptionGroup group, int item);

// OK and "应用全部": the first checked item of each group runs its command, in the order view
// mode, intensity, forecast, radii, tracking (a group with none checked is left as it is);
// "&A.自动标记" takes the box's state. The map is touched only when the scale or the show-map
// switch changed: a new scale is applied (a scale that cannot be applied puts the slider back
// to the checked one), then a changed show-map switch. Then menu_style takes the edited colours
// and `apply_menu_style` restyles the menu bars.
void ApplyProgramSettings(ProgramSettingsForm& form, const std::function<void()>& apply_menu_style);

// FormatHexDigits: upper-case hexadecimal, zero-padded to `digits`.
std::string FormatHexDigits(std::uint32_t value, int digits);
// "#RRGGBB" of a colour 0x00BBGGRR.
std::string SchemeColourHex(std::uint32_t colour);
// The colour (0x00BBGGRR) of three slider values 0..255.
std::uint32_t ColourFromSliders(int red, int green, int blue);

// ConfirmDiscardSettings: true without unapplied changes; otherwise the Yes/No question.
bool ConfirmDiscardSettings(bool modified);

}  // namespace vantorel
