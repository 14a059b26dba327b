#pragma once
// ATCF b-deck or forecast text -> the program's own wind-radii file (*.rad): one line per
// fix with its 34/50/64-kt radii groups, "2023042100+0 12.3 140.5 34 60,60,40,50 50 30,30,20,25".
#include <string>
#include <string_view>

#include "tracks/converter_output.h"

namespace vantorel {

// Which fixes the radii file keeps. Never stored as a number: the radii option reaches it
// through RadiiFileMode (state/options.h).
enum class RadiiMode : int {
  kAll,       // every fix with radii rows
  kLast,      // only the last fix, when it has radii rows
  kTropical,  // fixes whose first radii row is tropical and at least 24 kt
};

// The whole radii file (CR LF line ends, no header; empty when no row carries radii).
// An absurd input whose output would grow far beyond its own size is cut after the last
// whole line that fits (see kRadiiOutputFactor); real files never come near it.
std::string BdeckToRadiiText(std::string_view text, RadiiMode mode);

// Converts and writes the same bytes to the kept copy {KeptCopy::kRadii, name}, <program>/T4.rad and
// `target` (a full path, or empty for none).
ConverterWriteResult ConvertBdeckToRadii(std::string_view text, std::string_view name, RadiiMode mode,
                                         std::string_view target);

// Bound of the radii output: this many times the input size plus kRadiiOutputSlack bytes.
// A radius code that repeats the previous group copies text, so without a bound a crafted
// input could grow the output quadratically.
inline constexpr std::size_t kRadiiOutputFactor = 8;
inline constexpr std::size_t kRadiiOutputSlack = std::size_t{1} << 20;

}  // namespace vantorel
