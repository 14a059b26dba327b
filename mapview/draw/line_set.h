#pragma once
// The user's reference lines (latitude and longitude lines or any others) from "Line.set"
// in the program folder. Each CR LF line is name|R/G/B/width/style|lat1/lon1/lat2/lon2;
// a longitude written with a leading "-" is west and lands at longitude + 360.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "mapview/canvas.h"

namespace vantorel {

struct LineSetPen {
  std::uint32_t colour = 0;
  int width = 1;
  int style = kPenSolid;
};

// One line of the file that names a pen: the pen is set even when its ends are malformed.
struct LineSetEntry {
  LineSetPen pen;
  bool has_ends = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // pixels on the surface the plan was made for
};

// The lines of `text` on a surface of width x height pixels, in file order; lines without a
// pen are left out.
void ForEachLineSetEntry(std::string_view text, int width, int height,
                         const std::function<void(const LineSetEntry&)>& visit);

// Sets the canvas's pen as a line of the file does.
void SetLineSetPen(Canvas& canvas, const LineSetPen& pen);

// Draws the lines of `text` at the canvas's current size; malformed lines are skipped,
// the pen stays as the last line that set it. Returns the number of lines drawn.
int DrawLineSetText(Canvas& canvas, std::string_view text);

std::string LineSetPath();
// The text of "Line.set" (a missing file is empty text).
std::string ReadLineSetText();

// Reads "Line.set" of the program folder (a missing file draws nothing) and draws it.
int DrawLineSet(Canvas& canvas);

}  // namespace vantorel
