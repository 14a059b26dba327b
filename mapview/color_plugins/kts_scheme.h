#pragma once
// Shared by the colour plug-ins: reading the fix type and picking a colour by wind.
// Everything here is a pure function that accepts any input: a NULL, empty, long,
// lower-case or binary type and any wind, including negative and extreme values.
#include <cstdint>

#define VANTOREL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace vantorel::color_plugin {

// The colour as the program's pens take it: 0x00BBGGRR.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

enum class FixKind {
  kTropical,       // TD, TS, TY, ST, TC, HU, "XX", empty or any code not listed below
  kSubtropical,    // SD, SS
  kExtratropical,  // EX, ET, PT (post-tropical)
  kLow,            // LO, WV, DB, MD, IN: lows, waves, disturbances, monsoon depressions, inland
};

// Reads at most a few bytes of the type: blanks are skipped, letters compared without case.
inline FixKind KindOf(const char* type) {
  if (type == nullptr) return FixKind::kTropical;
  char code[2] = {0, 0};
  int letters = 0;
  for (int i = 0; i < 16 && type[i] != '\0'; ++i) {
    char c = type[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (letters == 2) return FixKind::kTropical;  // longer than a two-letter code: unknown
    // Folded here, not by the program's AsciiUpperChar: a plug-in links nothing of the program.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    code[letters++] = c;
  }
  if (letters != 2) return FixKind::kTropical;
  auto is = [&code](const char* two) { return code[0] == two[0] && code[1] == two[1]; };
  if (is("SD") || is("SS")) return FixKind::kSubtropical;
  if (is("EX") || is("ET") || is("PT")) return FixKind::kExtratropical;
  if (is("LO") || is("WV") || is("DB") || is("MD") || is("IN")) return FixKind::kLow;
  return FixKind::kTropical;
}

struct WindStep {
  std::int32_t from_kt;  // the step applies from this wind up to the next step's
  std::uint32_t colour;
};

// The colour of the last step whose lower bound the wind reaches; below the first, the first.
template <int N>
constexpr std::uint32_t ByWind(const WindStep (&steps)[N], std::int32_t wind_kt) {
  std::uint32_t colour = steps[0].colour;
  for (int i = 0; i < N; ++i) {
    if (wind_kt >= steps[i].from_kt) colour = steps[i].colour;
  }
  return colour;
}

// The colour of a fix under one scheme: tropical and subtropical fixes by wind, the others
// one colour each.
template <int T, int S>
constexpr std::uint32_t SchemeColour(const WindStep (&tropical)[T], const WindStep (&subtropical)[S],
                                     std::uint32_t extratropical, std::uint32_t low, std::int32_t wind_kt,
                                     const char* type) {
  switch (KindOf(type)) {
    case FixKind::kSubtropical:
      return ByWind(subtropical, wind_kt);
    case FixKind::kExtratropical:
      return extratropical;
    case FixKind::kLow:
      return low;
    case FixKind::kTropical:
      break;
  }
  return ByWind(tropical, wind_kt);
}

}  // namespace vantorel::color_plugin
