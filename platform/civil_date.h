#pragma once
// Dates of the proleptic Gregorian calendar as whole days from 1970-01-01 (UTC), for the
// listing times, fix times and the automatic cycle's clock. 64-bit, so no year overflows.
#include <cstdint>
#include <string_view>

namespace vantorel {

// Days from 1970-01-01 to year-month-day (month 1..12, day 1..31).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
// The days of a month (1..12) of the proleptic Gregorian calendar: February has 29 in years
// divisible by 4, except centuries not divisible by 400. 0 for another month.
int DaysInMonth(std::int64_t year, int month);
// Whether year-month-day names a day of the years 1 to 9999.
bool IsValidDate(int year, int month, int day);
// The month (1..12) an English three-letter name stands for, in any ASCII case ("Jan",
// "SEP"), as listings write it; 0 for any other text, a full name included.
int MonthOfAbbreviation(std::string_view name);
// The date `days` after 1970-01-01.
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day);

}  // namespace vantorel
