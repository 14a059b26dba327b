#pragma once
// ATCF b-deck text -> the program's own track file (*.tcl): a header line with the storm
// summary, then one line per fix (repeated rows of one date-time carry only more radii).
// TrackFileLine (tracks/track_file_line.h) reads its lines back.
#include <string>
#include <string_view>

#include "tracks/converter_output.h"
#include "tracks/track_summary.h"

namespace vantorel {

// The whole track file for the b-deck text, lines ending in CR LF. Never fails: lines of
// fewer than 4 fields are skipped, text without a storm id gets the bare "@ TCL 1.1" header.
std::string BdeckToTclText(std::string_view text);

// Converts and writes the same bytes to the kept copy {KeptCopy::kTrack, name}, <program>/T2.tcl and
// `target` (a full path, or empty for none).
ConverterWriteResult ConvertBdeckToTcl(std::string_view text, std::string_view name, std::string_view target);

}  // namespace vantorel
