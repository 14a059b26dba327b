/*
 * Works out the overlay labels' font sizes, heights, boxes and captions. LayoutOverlayLabels sets
 * the heights from the font sizes. PlaceOverlayLabels then uses the storm box's height to put the
 * ACE box under it, so the layout should run first.
 */
#include "mapview/overlay_labels.h"

#include <algorithm>

#include "platform/text.h"
#include "state/language.h"

namespace vantorel {

// The clamp is done in 64 bits before the cast, so 5,000,000,000 becomes 99 instead of wrapping.
int ClampLabelFontSize(std::int64_t size) {
  return static_cast<int>(std::clamp<std::int64_t>(size, kMinLabelFontSize, kMaxLabelFontSize));
}

// For example, 9 points gives 11.25, truncated to 11.
int LabelHeightForFont(int font_size) { return TruncToInt(font_size * 1.25); }

// Negating the canvas offset gives the visible top-left in canvas coordinates. With left -200, top
// -50 and client width 800, the position box goes to (600, 50) and the storm box to (200, 50),
// each 400 wide.
void PlaceOverlayLabels(OverlayLabelState& labels, int canvas_left, int canvas_top, int client_width) {
  const int half = client_width / 2;
  if (labels.visible[0]) {
    labels.boxes[0].left = -canvas_left + half;
    labels.boxes[0].top = -canvas_top;
    labels.boxes[0].width = half;
  }
  if (labels.visible[1]) {
    labels.boxes[1].left = -canvas_left;
    labels.boxes[1].top = -canvas_top;
    labels.boxes[1].width = half;
    // The ACE label follows the storm label only while that one is shown.
    labels.boxes[2].left = -canvas_left;
    labels.boxes[2].top = -canvas_top + labels.boxes[1].height;
    labels.boxes[2].width = half;
  }
}

void LayoutOverlayLabels(OverlayLabelState& labels) {
  labels.boxes[0].height = LabelHeightForFont(labels.font_size[0]);
  labels.boxes[1].height = LabelHeightForFont(labels.font_size[1]);
  // This is relative to the canvas origin; PlaceOverlayLabels adds the pan offset later.
  labels.boxes[2].top = labels.boxes[1].height;
  labels.boxes[2].height = LabelHeightForFont(labels.font_size[2]);
}

std::string StormLabelCaption(const std::string& storm_id, const std::string& storm_name, const std::string& current,
                              bool keep_when_no_id) {
  // An empty id ignores the name entirely.
  if (storm_id.empty()) return keep_when_no_id ? current : Translate("main.invalid_file", "文件无效。");
  if (storm_name.empty()) return storm_id;
  return storm_id + " - " + storm_name;
}

std::string AceLabelCaption(double ace) {
  if (IsGreater(ace, 0)) {
    // The ACE is kept in single precision, so "%g" shows at most six significant digits of it.
    const double single = static_cast<double>(static_cast<float>(ace));
    return TranslateFormat("main.ace_is", "ACE %g", {single});
  }
  return Translate("main.unit.ace", "ACE 0");
}

}  // namespace vantorel
