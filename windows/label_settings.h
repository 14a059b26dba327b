#pragma once
// The label settings window's routines: the colour and font size of the three overlay
// labels (0 position readout, 1 storm number and name, 2 ACE), applied in that order.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "mapview/form_theme.h"
#include "mapview/overlay_labels.h"

namespace vantorel {

// What the window needs of the overlay labels; the command that opens it passes them.
struct OverlayLabelAccess {
  std::function<LabelLook(int label)> get;
  std::function<void(int label, std::uint32_t colour, int font_size)> set;
};

// A size box's text as an integer: its leading number truncated, 0 when there is none.
int ReadLabelFontSize(std::string_view text);
// The labels' own size range, kMinLabelFontSize..kMaxLabelFontSize (1..99): what OK accepts.
bool LabelFontSizeAllowed(int points);

// One page of the window: its picker's colour (0x00BBGGRR) and its size box's text.
struct LabelSettingsEntry {
  std::uint32_t colour = 0;
  std::string size_text;
};

// OK: label after label, a valid size applies colour and size at once; the first invalid
// one stops there and its index is returned (earlier labels keep what was just applied).
// -1 when all three were applied.
int ApplyLabelSettings(const std::array<LabelSettingsEntry, 3>& entries, const OverlayLabelAccess& labels);

// The window's error box for a size outside 1..99.
void ShowLabelSizeOverflow();

}  // namespace vantorel
