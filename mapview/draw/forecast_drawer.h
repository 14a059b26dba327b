#pragma once
// Forecast tracks from the program's own forecast file (*.log): each fix is joined to the
// one before by a dotted line in the colour of the fix the segment starts from; a base fix
// (hour 0) starts a new track, a falling hour without one restarts from the last base fix;
// hour and intensity labels (+12h, 40kt) follow the forecast-mark option.
#include <string>
#include <string_view>

#include "state/globals.h"
#include "state/options.h"

namespace vantorel {

class Canvas;
class AntiAliasedLayer;

struct ForecastLook {
  bool marks = true;          // labels at all ("Result" item 11 wide / 12 narrow)
  bool bold = true;           // 2-pixel anti-aliased segments for tropical fixes ("Result" item 15 / 16)
  ForecastMark forecast_mark = ForecastMark::kHours;
  bool reset_extent = false;  // "images" "FstReset"
};

// The marks and bold flags from "VKSRMode" "When" and "Result" for a canvas this wide.
void ReadForecastFlags(int canvas_width, ForecastLook* look);

// Draws the forecast text onto `canvas` (and into `layer` when not null): segments, then
// the labels in the forecast colour ("MC7"). Keeps the track box up to date.
// Pauses 20 ms after each drawn fix and returns early when an exit is pending. The caller
// sets the font and restores it.
void DrawForecastText(Canvas& canvas, std::string_view text, const ForecastLook& look, AntiAliasedLayer* layer);

// The full routine over the file at `path`: settings, Consolas 12 on the canvas, nothing in
// the WikiProject look, the anti-aliased back end in the VKSR look with "NoSawtooth", save
// and paint-back, then the font restored and the text colour white.
void DrawForecastTrack(const std::string& path);
void DrawForecastTrack(Canvas& canvas, const std::string& path);

// The track box update for one more point (rounded pixels) on a map `width` wide: the box
// widens across the seam instead of spanning the whole map.
void WidenTrackExtent(CanvasRect& box, int bx, int by, int width);

}  // namespace vantorel
