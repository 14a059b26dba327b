#include "tracks/track_file_line.h"

#include "platform/text.h"

namespace vantorel {

std::vector<std::string_view> SplitTrackLines(std::string_view text) { return SplitView(text, "\r\n"); }

std::vector<std::string_view> SplitTrackTokens(std::string_view line) { return SplitView(line, " "); }

double TrackFileLine::Number(TrackColumn column) const { return ReadNumber(Text(column)); }

bool IsSynopticTime(std::string_view time) {
  if (time.size() < 4) return false;
  const std::string_view hhmm = time.substr(time.size() - 4);
  return hhmm == "0000" || hhmm == "0600" || hhmm == "1200" || hhmm == "1800";
}

}  // namespace vantorel
