/*
 * Builds the text the automatic update writes into the present remarks file and holds the small
 * rules it decides by. FormatGmtDate turns a local date-time into a GMT text by moving it back by
 * the zone offset in whole seconds and rebuilding the calendar date from a day count.
 * BuildStormLabel turns a track file's last line, from LastTrackLine, into a label whose wind
 * feeds LabelColour. WritePresentLabel, WritePresentTime and ClearPresentLabel store text and
 * colour pairs in one section each through WritePresent. The forecast test, the interval
 * conversion and the run count are pure functions of their inputs.
 */
#include "windows/auto_update_routines.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "mapview/view_mode_settings.h"
#include "platform/civil_date.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/ini_profile.h"
#include "platform/ini_quoting.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/options.h"
#include "state/settings.h"
#include "tracks/converter_output.h"
#include "tracks/forecast_file_line.h"
#include "tracks/track_file_line.h"
#include "windows/remarks_file.h"

namespace vantorel {
namespace {

// Both keys are written even when the first write fails; the result is true only when both writes
// succeeded.
bool WritePresent(std::string_view section, std::string_view text, std::string_view colour) {
  const std::string file = RemarksFilePath(kPresentRemarksFile);
  const bool text_written = IniWrite(file, section, "Text", QuotedIniValue(text));
  const bool colour_written = IniWrite(file, section, "Color", colour);
  return text_written && colour_written;
}

}  // namespace

std::string WeekdayAbbreviation(int weekday) {
  static constexpr const char* kNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // Weekday 1 is Sunday, so kNames[weekday - 1] maps 1 to "Sun" and 7 to "Sat".
  return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : "";
}

std::string MonthAbbreviation(int month) {
  static constexpr const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

std::string FormatGmtDate(const CivilDateTime& when, int hours, int minutes) {
  if (!IsValidDate(when.year, when.month, when.day) || when.hour < 0 || when.hour > 23 || when.minute < 0 ||
      when.minute > 59 || when.second < 0 || when.second > 59) {
    return {};
  }
  // The offset is taken off in minutes before scaling to seconds; 1970-01-01 02:30:00 with hours 3
  // and minutes 0 gives (0 + 150 - 180) * 60 = -1800.
  const std::int64_t seconds = (DaysFromCivil(when.year, when.month, when.day) * 1440 + when.hour * 60 + when.minute -
                                std::int64_t{hours} * 60 - minutes) *
                                   60 +
                               when.second;
  // Floor division, so a negative count lands on the day before: -1800 gives days -1 and in_day
  // 84600, that is 23:30:00 on 1969-12-31.
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const std::int64_t in_day = seconds - days * 86400;
  std::int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  // The year is checked after the move, because an offset can carry a valid date out of the
  // four-digit range.
  if (year < 1 || year > 9999) return {};
  // Day 0 gives (0 + 7 + 4) % 7 + 1 = 5, Thursday; day -1 gives (-1 + 11) % 7 + 1 = 4, Wednesday.
  // Adding 7 keeps C++'s negative remainder from going below zero.
  const int weekday = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;  // 1970-01-01 was a Thursday
  // Every part is non-negative here (year 1 to 9999, in_day below 86400).
  return WeekdayAbbreviation(weekday) + ", " + ZeroPad(day, 2) + " " + MonthAbbreviation(month) + " " +
         ZeroPad(year, 4) + " " + ZeroPad(in_day / 3600, 2) + ":" + ZeroPad(in_day / 60 % 60, 2) + ":" +
         ZeroPad(in_day % 60, 2) + " GMT";
}

CivilDateTime LocalClockDateTime() {
  const std::time_t now = static_cast<std::time_t>(Svc().WallClockSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  // A leap second can give tm_sec 60; it is held at 59 so FormatGmtDate accepts the value.
  return CivilDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

StormLabel BuildStormLabel(std::string_view last_line) {
  // Every line is labelled, the header too: the track of a failed download holds only that.
  const TrackFileLine line(last_line);
  const auto text = [&line](TrackColumn column) { return std::string(line.Text(column)); };
  StormLabel label;
  if (line.Has(TrackColumn::kStormId)) label.text += text(TrackColumn::kStormId) + " ";
  // A line without a name still gets a placeholder, so the later fields keep their places in the
  // label.
  label.text += (line.Has(TrackColumn::kName) ? text(TrackColumn::kName) : std::string("XXXX")) + " ";
  // A leading "-" is the southern (western) half; it goes, the hemisphere letter comes.
  const auto hemisphere = [](std::string value, char negative, char positive) {
    // "-12.3" becomes "12.3S" and "140.5" becomes "140.5E".
    if (!value.empty() && value.front() == '-') return value.substr(1) + negative;
    return value + positive;
  };
  if (line.Has(TrackColumn::kLatitude)) label.text += hemisphere(text(TrackColumn::kLatitude), 'S', 'N') + " ";
  if (line.Has(TrackColumn::kLongitude)) label.text += hemisphere(text(TrackColumn::kLongitude), 'W', 'E') + " ";
  if (line.Has(TrackColumn::kWind)) {
    label.text += text(TrackColumn::kWind) + "kts ";
    label.has_wind = true;
    // The wind is truncated toward zero, so a wind of 35.9 colours as 35.
    label.wind = TruncToInt(line.Number(TrackColumn::kWind));
  }
  if (line.Has(TrackColumn::kPressure)) label.text += text(TrackColumn::kPressure) + "mb ";
  if (line.Has(TrackColumn::kType)) label.text += text(TrackColumn::kType);
  if (line.Has(TrackColumn::kTime)) {
    const std::string_view time = line.Text(TrackColumn::kTime);
    // The last two characters, the minutes, are dropped, so a twelve-digit time keeps its
    // ten-digit hour for ForecastNearFix; a time shorter than two characters gives an empty fix
    // time.
    label.fix_time = std::string(time.substr(0, time.size() >= 2 ? time.size() - 2 : 0));
  }
  return label;
}

std::string LabelColour(int wind) {
  // The subtraction is done in 64 bits, so no int wind can overflow it; wind 35 gives "255,220,0"
  // and any wind from 255 up gives "255,0,0".
  const std::int64_t green = std::clamp<std::int64_t>(std::int64_t{255} - wind, 0, 255);
  return "255," + std::to_string(green) + ",0";
}

std::optional<std::string> LastTrackLine(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path, kMaxTrackFileBytes);
  if (!text) return std::nullopt;
  const std::vector<std::string_view> lines = SplitTrackLines(*text);
  // A file that splits into no lines gives no last line.
  if (lines.empty()) return std::nullopt;
  return std::string(lines.back());
}

bool ClearPresentLabel(int position) { return WritePresent("Time" + std::to_string(position), "", "0,0,0"); }

bool WritePresentLabel(int k, const StormLabel& label) {
  return WritePresent("Time" + std::to_string(k), label.text, LabelColour(label.wind));
}

bool WritePresentTime(const std::string& date_text, int highest_wind) {
  return WritePresent("Time", date_text, LabelColour(highest_wind));
}

std::optional<std::int64_t> TenDigitHours(std::string_view text) {
  if (text.size() != 10 || !AllDigits(text)) return std::nullopt;
  // "2023091706" reads as year 2023, month 9, day 17, hour 6; AllDigits has already ruled out
  // signs and blanks.
  const int year = Digits(text, 0, 4), month = Digits(text, 4, 2), day = Digits(text, 6, 2), hour = Digits(text, 8, 2);
  if (!IsValidDate(year, month, day) || hour > 23) return std::nullopt;
  return DaysFromCivil(year, month, day) * 24 + hour;
}

bool ForecastNearFix(std::string_view forecast_time, std::string_view fix_time) {
  const std::optional<std::int64_t> forecast = TenDigitHours(forecast_time);
  const std::optional<std::int64_t> fix = TenDigitHours(fix_time);
  if (!forecast || !fix) return false;
  // The limit is inclusive: base 2023091700 against fix 2023091706 is 6 hours apart and matches,
  // while 2023091707 is 7 apart and does not.
  return std::abs(*forecast - *fix) <= 6;
}

std::string ForecastBaseTime(const std::string& log_path) {
  const std::optional<std::string> text = ReadWholeFile(log_path, kMaxForecastFileBytes);
  if (!text) return {};
  return std::string(ForecastFileBaseTime(*text));
}

bool AutoCycleAntiAliased() { return IsAntiAliasedAutoCycle(SettingsPath(), AppOptions().view_mode); }

std::optional<int> IntervalMilliseconds(std::string_view minutes_text) {
  const double minutes = ReadNumber(minutes_text);
  // Written as a negated comparison so a NaN is refused along with negative numbers.
  if (!(minutes >= 0)) return std::nullopt;
  // 1.5 minutes gives 90000 ms; any fraction of a millisecond is cut off.
  const double milliseconds = std::trunc(minutes * 60000.0);
  // Checked while still a double, so the cast to int never sees a value out of range: 35791
  // minutes fits and 35792 does not.
  if (milliseconds > static_cast<double>(kMaxTimerMilliseconds)) return std::nullopt;
  return static_cast<int>(milliseconds);
}

bool MoreRunsToGo(int run_count, std::string_view runs_text, bool unlimited) {
  // A runs box of "3" allows cycles while run_count is 0, 1 or 2; "2.9" counts as 2.
  return unlimited || run_count < TruncToInt(ReadNumber(runs_text));
}

}  // namespace vantorel
