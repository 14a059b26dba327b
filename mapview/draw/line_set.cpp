/*
 * Reads the line-set file and draws it on the canvas. LineSetLines turns each text line with at
 * least three "|" fields into a CanvasPenLine: the second field gives the pen
 * ("r/g/b/width/style", colour channels clamped to 0..255), the third the two ends as
 * "lat/lon/lat/lon", mapped to canvas pixels. DrawLineSetText hands all entries to the canvas at
 * once.
 */
#include "mapview/draw/line_set.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/program_folder.h"
#include "platform/text.h"

namespace vantorel {

namespace {

int PenNumber(std::string_view piece) { return TruncToInt(ReadNumber(piece)); }

// Positions are worked out in single precision; the entries round them to whole pixels.
float X(std::string_view longitude_text, int width) {
  float longitude = static_cast<float>(ReadNumber(longitude_text));
  // The test is on the text, not the value. Negative longitudes wrap by 360, so the map runs
  // 0..360 eastward: "-90" becomes 270, which is x = 1080 on a 1440-wide canvas.
  if (!longitude_text.empty() && longitude_text.front() == '-') longitude += 360.0f;
  return longitude * static_cast<float>(width) / 360.0f;
}

float Y(std::string_view latitude_text, int height) {
  const float latitude = static_cast<float>(ReadNumber(latitude_text));
  // Latitude 30 on a 720-high canvas gives (90 - 30) * 720 / 180 = 240.
  return (90.0f - latitude) * static_cast<float>(height) / 180.0f;
}

}  // namespace

std::vector<CanvasPenLine> LineSetLines(std::string_view text, int width, int height) {
  std::vector<CanvasPenLine> lines;
  for (std::string_view line : SplitView(text, "\r\n")) {
    const std::vector<std::string_view> parts = SplitView(line, "|", 3);
    // Lines with fewer than three fields, or pens with fewer than five pieces, add no entry.
    if (parts.size() < 3) continue;
    const std::vector<std::string_view> pen = SplitView(parts[1], "/");
    if (pen.size() < 5) continue;
    const auto channel = [&](std::size_t i) { return std::clamp(PenNumber(pen[i]), 0, 255); };
    // The entry stays even without four end values; it then carries only its pen, with has_ends
    // false.
    CanvasPenLine& entry = lines.emplace_back();
    entry.pen_colour = Rgb(channel(0), channel(1), channel(2));
    entry.pen_width = PenNumber(pen[3]);
    entry.pen_style = PenNumber(pen[4]);
    const std::vector<std::string_view> ends = SplitView(parts[2], "/");
    if (ends.size() >= 4) {
      entry.has_ends = true;
      // Ends come latitude first, so pieces 1 and 3 give x and pieces 0 and 2 give y.
      entry.x1 = RoundHalfUpToInt(X(ends[1], width));
      entry.y1 = RoundHalfUpToInt(Y(ends[0], height));
      entry.x2 = RoundHalfUpToInt(X(ends[3], width));
      entry.y2 = RoundHalfUpToInt(Y(ends[2], height));
    }
  }
  return lines;
}

LineSetPen PenOf(const CanvasPenLine& line) { return {line.pen_colour, line.pen_width, line.pen_style}; }

void SetLineSetPen(Canvas& canvas, const LineSetPen& pen) {
  canvas.SetPenColour(pen.colour);
  canvas.SetPenWidth(pen.width);
  canvas.SetPenStyle(pen.style);
}

int DrawLineSetText(Canvas& canvas, std::string_view text) {
  const std::vector<CanvasPenLine> lines = LineSetLines(text, canvas.Width(), canvas.Height());
  canvas.PenLines(lines);
  // Only entries with ends are counted, not pen-only ones.
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const CanvasPenLine& l) { return l.has_ends; }));
}

std::string ReadLineSetText() { return ReadWholeFile(LineSetPath(), kMaxLineSetBytes).value_or(std::string()); }

int DrawLineSet(Canvas& canvas) { return DrawLineSetText(canvas, ReadLineSetText()); }

}  // namespace vantorel
