#pragma once
// Line and field handling shared by the ATCF converters (best track, wind radii, forecast).
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// Calls fn(line) for every LF-separated line of `text`, with every CR removed first.
// Removing CRs line by line gives the same lines as removing them from the whole text.
template <typename Fn>
void ForEachAtcfLine(std::string_view text, Fn&& fn) {
  std::string scratch;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.find('\r') != std::string_view::npos) {
      scratch.clear();
      for (const char c : line) {
        if (c != '\r') scratch.push_back(c);
      }
      line = scratch;
    }
    fn(line);
    start = end + 1;
  }
}

// ATCF lines are split into at most 48 comma-separated fields. Each converter stops
// splitting earlier, at the last column it uses: that gives the same fields and the same
// answers to every "at least N fields" test it makes.

// A double brought into single-precision range (beyond it: +-infinity), so converting
// it to float is always defined.
float ToSingle(double value);

// Appends "%.6g" of the value taken as a single-precision number.
void AppendSingle(std::string& out, double value);

// Appends a latitude or longitude token: the number of the (trimmed) field in tenths of a
// degree, negated when the field holds `negative_letter` ('S' or 'W') anywhere, "%.6g",
// with ".0" added when the number holds no ".": 123N -> 12.3, 50N -> 5.0, 1800W -> -180.0.
void AppendCoordinate(std::string& out, std::string_view field, char negative_letter);

// Appends the tokens of columns 7 to 10 (latitude, longitude, wind in kt, pressure in hPa),
// each followed by one blank, as far as the line's fields reach.
void AppendPositionAndIntensity(std::string& out, const std::vector<std::string_view>& fields);

}  // namespace vantorel
