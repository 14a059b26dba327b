#pragma once
// Wind radii from the program's own radii file (*.rad): every threshold group of a fix
// becomes one closed outline of four quarter ellipses (northeast, southeast, southwest,
// northwest, each with its own radius) joined by straight pieces, coloured by threshold,
// drawn at the fix and once more one map width aside so it continues across the seam.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel {

class Canvas;
class AntiAliasedLayer;

// Outline colour of a threshold in kt, 0x00BBGGRR: 24..33 green, 34..49 yellow, 50..63
// orange, 64 and up red, below 24 white.
std::uint32_t RadiiThresholdColour(int threshold_kt);

// Share of the map width / height a radius in nautical miles covers (at this latitude, degrees).
float RadiusToLonFraction(int nautical_miles, float latitude);
float RadiusToLatFraction(int nautical_miles);

// Draws the radii text onto `canvas` (and into `layer` when not null). Pauses 1 ms after
// every line and returns early when an exit is pending. Groups at or beyond the poles are
// skipped, and a radius never reaches further than the map's own width or height.
void DrawWindRadiiText(Canvas& canvas, std::string_view text, AntiAliasedLayer* layer);

// The full routine: nothing when the radii option is "none"; otherwise reads the look
// settings, prepares the anti-aliased bitmap in an anti-aliased look, draws the file at
// `path` on the map canvas and saves and paints back the bitmap.
void DrawWindRadii(const std::string& path);
void DrawWindRadii(Canvas& canvas, const std::string& path);

}  // namespace vantorel
