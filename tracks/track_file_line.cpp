#include "tracks/track_file_line.h"

#include "platform/text.h"

namespace vantorel {

std::vector<std::string_view> SplitTrackLines(std::string_view text) { return SplitView(text, "\r\n"); }

std::vector<std::string_view> SplitTrackTokens(std::string_view line) { return SplitView(line, " "); }

double TrackFileLine::Number(TrackColumn column) const { return ReadNumber(Text(column)); }

}  // namespace vantorel
