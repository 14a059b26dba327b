#pragma once
// What the automatic update does without a window: the storm labels and the GMT date it
// writes into "Remarks/Present.ini", the six-hour rule that decides whether a storm's
// forecast is drawn, the look that decides whether the map is backed up, and the timer's
// arithmetic (interval in minutes, counted runs).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// ---- Dates ------------------------------------------------------------------------------

// A calendar date and time without a zone.
struct CivilDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// "Sun" .. "Sat" for weekdays 1 .. 7 (Sunday first); "Jan" .. "Dec" for months 1 .. 12.
// Anything else gives an empty text.
std::string WeekdayAbbreviation(int weekday);
std::string MonthAbbreviation(int month);

// The date-time moved back by `hours` and `minutes`, as "Sun, 17 Sep 2023 04:05:06 GMT".
// A date the calendar cannot hold (year outside 1..9999 after the move) gives an empty text.
std::string FormatGmtDate(const CivilDateTime& when, int hours, int minutes);

// Now on the computer's clock (Svc()'s wall clock in the system's zone).
CivilDateTime LocalClockDateTime();

// ---- Storm labels -------------------------------------------------------------------------

// The label of one storm, made from the last line of its track file.
struct StormLabel {
  std::string text;       // "WP01 NAME 12.3N 140.5E 35kts 1000mb TS"
  bool has_wind = false;  // the line had a wind token (6 tokens or more)
  int wind = 0;           // kt, that token read as an integer; 0 without one
  std::string fix_time;   // the time token without its minutes (YYYYMMDDHH); empty below 3 tokens
};
StormLabel BuildStormLabel(std::string_view last_line);

// "255," + (255 - wind) + ",0": yellow for a weak storm, red from 255 kt on. The middle part
// is kept within 0..255, so a wind above 255 kt or below 0 still gives a colour.
std::string LabelColour(int wind);

// The last line of a track file split at CR LF (a final CR LF adds no line); nullopt when the
// file is missing, unreadable, oversized or holds no line.
std::optional<std::string> LastTrackLine(const std::string& path);

// ---- "Remarks/Present.ini" ------------------------------------------------------------------

inline constexpr int kAutoUpdatePositions = 18;
inline constexpr std::string_view kPresentRemarksFile = "Present.ini";
inline constexpr std::string_view kExampleRemarksFile = "Example.ini";

// Empties [Time<n>] "Text" and sets its "Color" to "0,0,0", before position n is loaded.
bool ClearPresentLabel(int position);
// Writes the label in double quotes to [Time<k>] "Text", and LabelColour(wind) to its "Color".
bool WritePresentLabel(int k, const StormLabel& label);
// Writes the date text in double quotes to [Time] "Text", and LabelColour(highest wind) to its
// "Color".
bool WritePresentTime(const std::string& date_text, int highest_wind);

// ---- Forecasts ------------------------------------------------------------------------------

// Hours since 1970-01-01 00:00 of a YYYYMMDDHH text (exactly ten digits of a real date and
// an hour below 24); nullopt otherwise.
std::optional<std::int64_t> TenDigitHours(std::string_view text);
// A forecast is drawn with its storm when its base time lies at most 6 whole hours from the
// storm's last fix, either side. Unreadable times never match.
bool ForecastNearFix(std::string_view forecast_time, std::string_view fix_time);
// The base time of a forecast file, ForecastFileBaseTime of its whole text (the text between
// its first and second blank). Empty when the file is missing, oversized or has fewer than two
// blanks.
std::string ForecastBaseTime(const std::string& log_path);

// ---- The look --------------------------------------------------------------------------------

// Whether the cycle draws into the anti-aliased map: the WikiProject look with [WikipediaMode]
// "NoSawtooth" above 0, or the VKSR look with [VKSRMode] "NoSawtooth" above 0 (the view-mode
// reader's IsAntiAliasedAutoCycle).
bool AutoCycleAntiAliased();

// ---- The timer -------------------------------------------------------------------------------

// The timer counts milliseconds in a signed 32-bit number: 35,791 minutes is the most it takes.
inline constexpr std::int64_t kMaxTimerMilliseconds = 2147483647;
// The interval box (minutes, decimals allowed; a text that is no number reads 0) in whole
// milliseconds; nullopt when negative or beyond what the timer can count.
std::optional<int> IntervalMilliseconds(std::string_view minutes_text);
// Whether another cycle follows the one just done: always when unlimited, otherwise while
// the counted runs are below the runs box read as an integer.
bool MoreRunsToGo(int run_count, std::string_view runs_text, bool unlimited);

}  // namespace vantorel
