/*
 * Splits a group's quadrant text, capping the field count at four quadrants.
 */
#include "tracks/radii_file_line.h"

namespace vantorel {

std::vector<std::string_view> RadiiFileLine::QuadrantRadii(std::size_t group) const {
  return SplitView(QuadrantText(group), ",", static_cast<int>(kRadiiQuadrantCount));
}

}  // namespace vantorel
