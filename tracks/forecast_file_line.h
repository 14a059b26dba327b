#pragma once
// Reading one line of the program's own forecast file (*.log), as FstToLogText writes it:
// "WP01 2023042100 P+12 12.5 141.0 40 998 TS" and CR LF, one line per forecast period, no
// header. A row too short for a wind, a pressure or a type gives a line that ends in a blank
// after the last token it has.
#include <cstddef>
#include <string_view>

#include "tracks/own_file_line.h"

namespace vantorel {

// The tokens of a forecast line, counted from 0.
enum class ForecastColumn : std::size_t {
  kStormId = 0,    // basin and cyclone number, "WP01"
  kBaseTime = 1,   // YYYYMMDDHH the forecast starts from
  kPeriod = 2,     // "P+12": "P", a sign and the hours ahead
  kLatitude = 3,   // degrees north
  kLongitude = 4,  // degrees east (negative west)
  kWind = 5,       // kt
  kPressure = 6,   // hPa
  kType = 7,       // "TS", "TY", "EX", ...; "XX" when the row had none
};

// One line of the forecast file, read by ForecastColumn.
using ForecastFileLine = OwnFileLine<ForecastColumn>;

// The base time as the automatic update takes it from a whole forecast file: the text between
// the file's first and second blank, whatever lines they are in, not the first line's
// kBaseTime. For a converted file the two agree. They differ when the first line holds fewer
// than two blanks: "WP11 2014080400" alone gives "" here (and followed by more lines, a text
// that runs into the next line), and when the first line starts with a blank. Empty when the
// text holds fewer than two blanks.
std::string_view ForecastFileBaseTime(std::string_view text);

}  // namespace vantorel
