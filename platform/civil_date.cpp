/*
 * Converts between Gregorian dates and day counts from 1970-01-01 with integer arithmetic on
 * 400-year eras of 146097 days, and checks dates and month abbreviations.
 */
#include "platform/civil_date.h"

#include "platform/text.h"

namespace vantorel {

// Eras of 400 years repeat exactly; March starts the shifted year so February comes last.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February count as months 11 and 12 of the previous year, so the leap day ends the
  // shifted year.
  year -= month <= 2 ? 1 : 0;
  // Rounds negative years down: year -1 gives era -1 and year_of_era 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const int shifted_month = month > 2 ? month - 3 : month + 9;
  const std::int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // Subtracting 719468 puts 1970-01-01 at 0: that date shifts to 1969, era 4, year_of_era 369 and
  // day_of_year 306, so the sum is 584388 + 135080 - 719468.
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // Removes the leap days before dividing by 365, so the last day of each 4-, 100- and 400-year
  // cycle stays in its own year.
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
}

int DaysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || day < 1) return false;
  return day <= DaysInMonth(year, month);
}

int MonthOfAbbreviation(std::string_view name) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  for (int i = 0; i < 12; ++i) {
    if (EqualsIgnoreCase(name, kMonths[i])) return i + 1;
  }
  return 0;
}

}  // namespace vantorel
