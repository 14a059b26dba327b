#pragma once
// Texts and control states of a display-scale change (the map area does the change itself).
#include <optional>
#include <string>

namespace vantorel {

// The scale caption between the zoom buttons: "显示比例：30 %".
std::string ZoomCaption(int scale);

// The box shown when the picture of `scale` is missing: text and caption.
std::string ZoomMissingText(int scale, const std::string& pattern);
std::string ZoomMissingCaption();
// The box shown, under the same caption, when the picture of `scale` at `path` is there but
// cannot be read: its header refused (the old scale stays) or its pixels damaged (the scale
// applies without map).
std::string ZoomUnreadableText(int scale, const std::string& path);

// The zoom-out and zoom-in buttons for the checked scale item (0 when none is checked).
struct ZoomButtonState {
  bool minus_enabled = true;
  bool plus_enabled = true;
  bool operator==(const ZoomButtonState&) const = default;
};
ZoomButtonState ZoomButtonsFor(int checked_scale);
// The scale the "+" (step 1) or "-" (step -1) button goes to from the checked one; nullopt at the
// end of the range or with no scale checked.
std::optional<int> ZoomStepTarget(int checked_scale, int step);

// "WikipediaMode"/"VKSRMode" "NoSawtooth" and "GenMode" "AutoDraw": whether the repaint backs
// the bare map up into the anti-aliased bitmap and "Map.png".
bool RepaintBacksUpMap();

}  // namespace vantorel
