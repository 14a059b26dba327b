#pragma once
// The user's reference lines (latitude and longitude lines or any others) from "Line.set"
// in the program folder. Each CR LF line is name|R/G/B/width/style|lat1/lon1/lat2/lon2;
// a longitude written with a leading "-" is west and lands at longitude + 360.
#include <string_view>

#include "mapview/canvas.h"

namespace vantorel {

// Draws the lines of `text` at the canvas's current size; malformed lines are skipped,
// the pen stays as the last line that set it. Returns the number of lines drawn.
int DrawLineSetText(Canvas& canvas, std::string_view text);

// Reads "Line.set" of the program folder (a missing file draws nothing) and draws it.
int DrawLineSet(Canvas& canvas);

}  // namespace vantorel
