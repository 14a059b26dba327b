#include "tracks/track_summary.h"

#include <array>

#include "platform/text.h"
#include "tracks/atcf_fields.h"
#include "tracks/track_file_line.h"

namespace vantorel {

namespace {

// Fix types that never count: not tropical or not a cyclone at all.
constexpr std::array<std::string_view, 7> kNotCountingTypes = {"MD", "LO", "DB", "EX", "WV", "PT", "ET"};

bool IsOneOf(std::string_view type, const auto& list) {  // compared in ASCII upper case
  for (const std::string_view t : list) {
    if (EqualsIgnoreCase(type, t)) return true;
  }
  return false;
}

bool IsSubtropical(std::string_view type) { return EqualsIgnoreCase(type, "SS") || EqualsIgnoreCase(type, "SD"); }

char UpperLast(std::string_view text) { return text.empty() ? '\0' : AsciiUpperChar(text.back()); }

}  // namespace

int BasinRegionCode(std::string_view latitude, std::string_view longitude) {
  const bool south = UpperLast(latitude) == 'S';
  const bool west = UpperLast(longitude) == 'W';
  const double degrees = ReadNumber(longitude) / 10.0;
  if (!south) {
    if (!west) return IsGreater(100.0, degrees) ? 2 : 0;
    return IsGreater(degrees, 140.0) ? 0 : 1;
  }
  if (!west) return 2;
  return IsGreater(degrees, 60.0) ? 2 : 1;
}

void BdeckSummariser::Add(const std::vector<std::string_view>& fields) {
  const std::size_t count = fields.size();
  if (count < 9) return;
  const auto column = [&](std::size_t n) { return TrimView(fields[n - 1]); };

  summary_.storm_id.assign(column(1));
  summary_.storm_id.append(column(2));

  const std::string_view minutes = column(4);
  key_.assign(column(3));
  if (minutes.size() < 2) key_.append(2 - minutes.size(), '0');
  key_.append(minutes);

  if (count >= 28 && !column(28).empty()) summary_.storm_name.assign(column(28));

  if (key_ != previous_key_) {
    const int region = BasinRegionCode(column(7), column(8));
    const std::string_view type = count >= 11 ? column(11) : std::string_view();
    const double wind = ReadNumber(column(9));
    bool counts = wind >= 24.0 && !IsOneOf(type, kNotCountingTypes);
    if (region == 0) counts = counts && !IsSubtropical(type);
    if (region == 2) counts = counts && wind >= 34.0 && !IsSubtropical(type);

    // Times, energy, peak and pressure all come from counted fixes only.
    if (counts) {
      if (summary_.first_time.empty()) summary_.first_time = key_;
      summary_.last_time = key_;
      if (wind >= 34.0 && !IsSubtropical(type) && IsSynopticTime(key_)) {
        // Its own form of the ACE share, kept apart from the drawers' (AceShare in single
        // precision, the grid's wind x wind / 10^4 in double): (wind / 100)^2 added in double
        // and stored in single precision. One form for all would change the header's digits.
        const double share = wind / 100.0;
        summary_.ace = ToSingle(static_cast<double>(summary_.ace) + share * share);
      }
      if (wind > summary_.peak_wind_kt) summary_.peak_wind_kt = TruncToInt(wind);
      if (count >= 10) {
        const double pressure = ReadNumber(column(10));
        if ((pressure < summary_.lowest_pressure_hpa || summary_.lowest_pressure_hpa <= 0) && pressure > 0.0) {
          summary_.lowest_pressure_hpa = TruncToInt(pressure);
        }
      }
    }
  }
  previous_key_.swap(key_);
}

bool SummariseBdeck(std::string_view text, BdeckSummary& summary) {
  BdeckSummariser summariser;
  ForEachAtcfLine(text, [&](std::string_view line) { summariser.Add(SplitView(line, ",", kSummaryColumns)); });
  summary = summariser.Result();
  return !summary.storm_id.empty();
}

std::string TclHeaderLine(const BdeckSummary& summary) {
  std::string line = "@ TCL 1.1 ";
  line += summary.storm_id;
  line += ' ';
  line += summary.storm_name;
  line += ' ';
  line += summary.first_time;
  line += ' ';
  line += summary.last_time;
  line += ' ';
  line += std::to_string(summary.peak_wind_kt);
  line += ' ';
  line += std::to_string(summary.lowest_pressure_hpa);
  line += ' ';
  AppendSingle(line, summary.ace);
  line += "\r\n";
  return line;
}

}  // namespace vantorel
