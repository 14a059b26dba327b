#pragma once
// Reading one line of the program's own radii file (*.rad), as BdeckToRadiiText writes it:
// "2023042100+0 12.3 140.5 34 60,60,40,50 50 30,30,20,25" and CR LF, one line per fix, no
// header: the fix, then one group of two tokens per wind threshold.
#include <cstddef>
#include <string_view>
#include <vector>

#include "tracks/own_file_line.h"

namespace vantorel {

// The tokens before the groups, counted from 0.
enum class RadiiColumn : std::size_t {
  kFixKey = 0,     // date-time, minutes, "+" and forecast period in h: "2023042100+0"
  kLatitude = 1,   // degrees north
  kLongitude = 2,  // degrees east (negative west)
};

// The radii of a group's quadrant text, in the order written: four numbers in nm joined by ",".
enum class RadiiQuadrant : std::size_t { kNorthEast = 0, kSouthEast = 1, kSouthWest = 2, kNorthWest = 3 };
inline constexpr std::size_t kRadiiQuadrantCount = 4;

// One line of the radii file, read by RadiiColumn and by group (counted from 0).
class RadiiFileLine : public OwnFileLine<RadiiColumn> {
 public:
  using OwnFileLine::OwnFileLine;

  // Whole groups after the fix's three tokens; a lone last token makes none.
  std::size_t group_count() const { return token_count() > kFirstGroup ? (token_count() - kFirstGroup) / 2 : 0; }
  // The group's wind threshold in kt, as written ("34"); empty past the line's end.
  std::string_view ThresholdText(std::size_t group) const { return Token(kFirstGroup + 2 * group); }
  // The group's quadrant text, as written ("60,60,40,50"); empty when the writer had no
  // radii for the group's first row, and past the line's end.
  std::string_view QuadrantText(std::size_t group) const { return Token(kFirstGroup + 2 * group + 1); }
  // The quadrant text split at "," into at most kRadiiQuadrantCount radii, indexed by
  // RadiiQuadrant (anything after a fourth "," is dropped); fewer when the text holds fewer,
  // and an empty last radius is none (",,," gives three).
  std::vector<std::string_view> QuadrantRadii(std::size_t group) const;

 private:
  static constexpr std::size_t kFirstGroup = 3;
};

}  // namespace vantorel
