#include "mapview/draw/line_set.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/text.h"

namespace vantorel {

namespace {

// Positions are worked out in single precision and rounded to whole pixels.
int RoundPixel(float v) { return TruncToInt(std::floor(static_cast<double>(v) + 0.5)); }

int PenNumber(std::string_view piece) { return TruncToInt(ReadNumber(piece)); }

float X(std::string_view longitude_text, int width) {
  float longitude = static_cast<float>(ReadNumber(longitude_text));
  if (!longitude_text.empty() && longitude_text.front() == '-') longitude += 360.0f;
  return longitude * static_cast<float>(width) / 360.0f;
}

float Y(std::string_view latitude_text, int height) {
  const float latitude = static_cast<float>(ReadNumber(latitude_text));
  return (90.0f - latitude) * static_cast<float>(height) / 180.0f;
}

}  // namespace

int DrawLineSetText(Canvas& canvas, std::string_view text) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  int drawn = 0;
  for (std::string_view line : SplitView(text, "\r\n")) {
    const std::vector<std::string_view> parts = SplitView(line, "|", 3);
    if (parts.size() < 3) continue;
    const std::vector<std::string_view> pen = SplitView(parts[1], "/");
    if (pen.size() < 5) continue;
    const auto channel = [&](std::size_t i) { return std::clamp(PenNumber(pen[i]), 0, 255); };
    canvas.SetPenColour(Rgb(channel(0), channel(1), channel(2)));
    canvas.SetPenWidth(PenNumber(pen[3]));
    canvas.SetPenStyle(PenNumber(pen[4]));
    const std::vector<std::string_view> ends = SplitView(parts[2], "/");
    if (ends.size() < 4) continue;
    canvas.Line(RoundPixel(X(ends[1], w)), RoundPixel(Y(ends[0], h)), RoundPixel(X(ends[3], w)),
                RoundPixel(Y(ends[2], h)));
    ++drawn;
  }
  return drawn;
}

int DrawLineSet(Canvas& canvas) {
  const std::string text = ReadWholeFile(ProgramPath("Line.set"), 16u << 20).value_or(std::string());
  return DrawLineSetText(canvas, text);
}

}  // namespace vantorel
