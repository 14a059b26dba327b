#pragma once
// What the view-mode settings window shows and writes: the keys of "VKSRMode",
// "WikipediaMode" and "GenMode" as the window's controls hold them, the checks OK makes
// before anything is written, and the window's message boxes. The window only moves values
// between its controls and this form.
#include <string>
#include <string_view>

#include "mapview/view_mode_settings.h"

namespace vantorel {

struct ViewModeForm {
  bool only_00z = true;                      // radio "仅00Z" ("AllPoint" "1"); else "全部"
  int width_threshold = 3000;                // pixels
  VksrResultFlags flags{};                   // the sixteen boxes, element k at index k - 1
  std::string point_text;                    // marker size as typed
  SizeUnit point_unit = SizeUnit::kDegrees;  // any other value: no unit chosen (kept as stored)
  std::string line_text;                     // track width as typed
  SizeUnit line_unit = SizeUnit::kDegrees;
  bool vksr_anti_aliased = false;  // "&A.应用于VKSR模式"
  bool wiki_anti_aliased = false;  // "&B.应用于WikiProject模式"
  bool auto_save = false;          // "&1.自动保存地图用于错误恢复"
  bool auto_draw = true;           // "&2.每个路径绘画完自动更新界面"
};

// The form as "Settings.ini" holds it now (defaults for missing keys).
ViewModeForm LoadViewModeForm();

// The threshold the button accepts: a whole number of pixels from 1000 to 9999.
inline constexpr int kMinWidthThreshold = 1000;
inline constexpr int kMaxWidthThreshold = 9999;
bool WidthThresholdAllowed(int pixels);
// The input box's text as a whole number (leading number, truncated; no number reads 0).
int ReadWidthThreshold(std::string_view text);

// The captions of the two groups of decoration boxes, filled with the threshold.
std::string WideGroupCaption(int threshold);
std::string NarrowGroupCaption(int threshold);

// The first size that fails OK's checks, in the order they are made.
enum class ViewModeSizeFault { kNone, kPointPixels, kPointDegrees, kLinePixels, kLineDegrees };
// A size in pixels is a whole number from 1 to 240; in degrees a number above 0 and at most
// 10; any other unit is not checked. Text that is no number reads 0.
bool ViewModeSizeFits(std::string_view text, SizeUnit unit);
ViewModeSizeFault CheckViewModeSizes(const ViewModeForm& form);
bool IsMarkerSizeFault(ViewModeSizeFault fault);  // the marker-size box gets the focus

// Writes every key of the form, in the window's order. False when a write failed.
bool SaveViewModeForm(const ViewModeForm& form);

// The window's error boxes.
void ShowWidthThresholdOverflow();
void ShowViewModeSizeFault(ViewModeSizeFault fault);
// OK's writes failed: the window stays open rather than closing as if saved.
void ShowViewModeSaveFailed();

}  // namespace vantorel
