/*
 * Tests a fix time's last four characters against the four synoptic hours; shorter strings fail.
 */
#include "tracks/track_file_line.h"

namespace vantorel {

bool IsSynopticTime(std::string_view time) {
  if (time.size() < 4) return false;
  const std::string_view hhmm = time.substr(time.size() - 4);
  return hhmm == "0000" || hhmm == "0600" || hhmm == "1200" || hhmm == "1800";
}

}  // namespace vantorel
