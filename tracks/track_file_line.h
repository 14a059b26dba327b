#pragma once
// Reading one line of the program's own track file (*.tcl), as BdeckToTclText writes it:
// "WP01 W 202304210000 12.3 140.5 35 1000 TS NAME 45 " and CR LF, every token followed by one
// blank, as many tokens as the b-deck row had fields for. The header line starts with "@".
#include <cstddef>
#include <string_view>
#include <vector>

#include "tracks/own_file_line.h"

namespace vantorel {

// The track file's lines and tokens, by the own files' rule (own_file_line.h).
inline std::vector<std::string_view> SplitTrackLines(std::string_view text) { return SplitOwnFileLines(text); }
inline std::vector<std::string_view> SplitTrackTokens(std::string_view line) { return SplitOwnFileTokens(line); }

// The tokens of a data line, counted from 0.
enum class TrackColumn : std::size_t {
  kStormId = 0,    // basin and cyclone number, "WP01"
  kSubregion = 1,  // a letter, often empty
  kTime = 2,       // YYYYMMDDHHMM
  kLatitude = 3,   // degrees north
  kLongitude = 4,  // degrees east (negative west)
  kWind = 5,       // kt
  kPressure = 6,   // hPa
  kType = 7,       // "TS", "TY", "EX", ...
  kName = 8,       // storm name
  kGusts = 9,      // kt
};

// One line of the track file, read by TrackColumn.
class TrackFileLine : public OwnFileLine<TrackColumn> {
 public:
  using OwnFileLine::OwnFileLine;

  // Not empty and not the header: the first token is not "@".
  bool IsDataLine() const { return token_count() != 0 && Text(TrackColumn::kStormId) != "@"; }
};

// A fix time at a synoptic hour: its last four characters (HHMM) are "0000", "0600", "1200" or
// "1800" UTC. The b-deck summary's ACE and the drawers' marks and ACE both count by it.
bool IsSynopticTime(std::string_view time);

}  // namespace vantorel
