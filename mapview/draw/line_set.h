#pragma once
// The user's reference lines (latitude and longitude lines or any others) from "Line.set"
// in the program folder. Each CR LF line is name|R/G/B/width/style|lat1/lon1/lat2/lon2;
// a longitude written with a leading "-" is west and lands at longitude + 360.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapview/canvas.h"
#include "mapview/line_set_file.h"

namespace vantorel {

struct LineSetPen {
  std::uint32_t colour = 0;
  int width = 1;
  int style = kPenSolid;
};

// The lines of `text` on a surface of width x height pixels, in file order, each with the pen
// its line names; a line whose ends are malformed only sets the pen, one without a pen is left
// out.
std::vector<CanvasPenLine> LineSetLines(std::string_view text, int width, int height);

LineSetPen PenOf(const CanvasPenLine& line);

// Sets the canvas's pen as a line of the file does.
void SetLineSetPen(Canvas& canvas, const LineSetPen& pen);

// Draws the lines of `text` at the canvas's current size, all in one run (Canvas::PenLines);
// malformed lines are skipped, the pen stays as the last line that set it. Returns the number
// of lines drawn.
int DrawLineSetText(Canvas& canvas, std::string_view text);

// The text of "Line.set" (a missing file is empty text).
std::string ReadLineSetText();

// Reads "Line.set" of the program folder (a missing file draws nothing) and draws it.
int DrawLineSet(Canvas& canvas);

}  // namespace vantorel
