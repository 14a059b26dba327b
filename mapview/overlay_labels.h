#pragma once
// The three overlay labels over the map: the position readout, the storm's id and name, and
// the ACE. Their boxes are in map-canvas coordinates, so they stay at
// the top of the visible part while the map is panned. Pure logic; the map area shows them.
#include <array>
#include <cstdint>
#include <string>

namespace vantorel {

struct LabelBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const LabelBox&) const = default;
};

struct OverlayLabelState {
  std::array<LabelBox, 3> boxes;             // position, storm, ACE
  std::array<bool, 3> visible{true, true, true};
  std::array<int, 3> font_size{9, 9, 9};     // points
  std::array<std::uint32_t, 3> colour{};     // 0x00BBGGRR
};

// Font sizes a label accepts from files and settings; others are clamped into the range. The
// label settings window accepts exactly this range.
inline constexpr int kMinLabelFontSize = 1;
inline constexpr int kMaxLabelFontSize = 99;
int ClampLabelFontSize(std::int64_t size);

// Height of a label for its font size: size x 1.25, truncated.
int LabelHeightForFont(int font_size);

// Top of the visible part of the map at (-left, -top); half the client width for each label.
void PlaceOverlayLabels(OverlayLabelState& labels, int canvas_left, int canvas_top, int client_width);

// Heights from the font sizes; the ACE label goes under the storm label.
void LayoutOverlayLabels(OverlayLabelState& labels);

// The storm label's caption: id, " - " and name; without an id "文件无效。", or `current`
// unchanged when keep_when_no_id is set.
std::string StormLabelCaption(const std::string& storm_id, const std::string& storm_name, const std::string& current,
                              bool keep_when_no_id);

// "ACE %g" of the ACE as a single-precision number, or "ACE 0".
std::string AceLabelCaption(double ace);

}  // namespace vantorel
