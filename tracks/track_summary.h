#pragma once
// The storm summary written in the header line of a track file (*.tcl), worked out from
// ATCF b-deck text, and the basin region that decides which fixes count.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

struct BdeckSummary {
  std::string storm_id;    // basin + cyclone number of the last line of 9 fields or more, "WP01"
  std::string storm_name;  // last non-empty column 28
  std::string first_time;  // YYYYMMDDHHMM of the first counted fix, empty when none counts
  std::string last_time;   // YYYYMMDDHHMM of the last counted fix
  std::int32_t peak_wind_kt = 0;
  std::int32_t lowest_pressure_hpa = 0;  // 0 when no counted fix has a positive pressure
  float ace = 0.0f;                      // 10^4 kt^2, counted fixes at 00/06/12/18 UTC
};

// Region code 0, 1 or 2 of one fix from the trimmed latitude and longitude columns
// ("123N", "1405E"). North: east of 100 degrees E and west of 140 degrees W give 0, the
// Atlantic and eastern Pacific up to 140 degrees W give 1, west of 100 degrees E gives 2.
// South: the eastern hemisphere and west of 60 degrees W give 2, up to 60 degrees W gives 1.
int BasinRegionCode(std::string_view latitude, std::string_view longitude);

// Fills `summary` (reset first) from the b-deck text; returns whether a storm id was found.
bool SummariseBdeck(std::string_view text, BdeckSummary& summary);

// The summary worked out line by line, so the track converter can make it in the same
// pass as its data lines. Lines are fed split at "," (at least kSummaryColumns fields
// when the line has them), CR removed.
class BdeckSummariser {
 public:
  void Add(const std::vector<std::string_view>& fields);
  const BdeckSummary& Result() const { return summary_; }

 private:
  BdeckSummary summary_;
  std::string previous_key_;  // time key of the previous line of 9 fields or more
  std::string key_;
};

// Nothing past column 28 (the storm name) counts for the summary.
inline constexpr int kSummaryColumns = 28;

// "@ TCL 1.1 <id> <name> <first> <last> <peak> <pressure> <ace>" and CR LF.
std::string TclHeaderLine(const BdeckSummary& summary);

}  // namespace vantorel
