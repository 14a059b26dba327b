/*
 * Tests the calendar helpers against fixed cases. They count days from 1970-01-01, convert a count
 * back to a date, check which dates are valid, give the length of each month, and map three-letter
 * English month names to 1 to 12. Each expected value is checked directly rather than derived, so
 * a case that fails points at one helper.
 */
#include "platform/civil_date.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace vantorel {
namespace {

// Day 0 is 1970-01-01 and earlier dates are negative. For 2000-02-29: 30 years with 7 leap days
// give 10957, plus 31 + 28 = 11016.
TEST(CivilDate, DaysRoundTripAcrossLeapYearsAndEras) {
  struct Case {
    std::int64_t year;
    int month, day;
    std::int64_t days;
  };
  for (const Case& c : {Case{1970, 1, 1, 0}, Case{1969, 12, 31, -1}, Case{2000, 2, 29, 11016}, Case{2014, 7, 16, 16267},
                        Case{2100, 3, 1, 47541}, Case{1, 1, 1, -719162}}) {
    EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
    std::int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(c.days, year, month, day);
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
  }
}

// Years 1 to 9999 are valid. 1900 is not a leap year and 2000 is, by the century rule.
TEST(CivilDate, ValidDates) {
  EXPECT_TRUE(IsValidDate(2024, 2, 29));
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_FALSE(IsValidDate(2023, 2, 29));
  EXPECT_FALSE(IsValidDate(2023, 4, 31));
  EXPECT_FALSE(IsValidDate(2023, 13, 1));
  EXPECT_FALSE(IsValidDate(0, 1, 1));
  EXPECT_FALSE(IsValidDate(10000, 1, 1));
  EXPECT_TRUE(IsValidDate(9999, 12, 31));
}

TEST(CivilDate, DaysInMonth) {
  struct Case {
    std::int64_t year;
    int month;
    int days;
  };
  // Year 0 counts as a leap year here even though IsValidDate refuses it. A month outside 1 to 12
  // gives 0 rather than failing.
  for (const Case c : {Case{2023, 1, 31}, Case{2023, 2, 28}, Case{2024, 2, 29}, Case{1900, 2, 28}, Case{2000, 2, 29},
                       Case{0, 2, 29}, Case{2023, 4, 30}, Case{2023, 12, 31}, Case{2023, 0, 0}, Case{2023, 13, 0}}) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

TEST(CivilDate, MonthOfAbbreviationKnowsTheTwelveInAnyCase) {
  const std::pair<std::string_view, int> cases[] = {
      {"jan", 1},
      {"Feb", 2},
      {"MAR", 3},
      {"apr", 4},
      {"May", 5},
      {"JUN", 6},
      {"jul", 7},
      {"aUG", 8},
      {"Sep", 9},
      {"oCt", 10},
      {"NOV", 11},
      {"dec", 12},
      // Not a month: other lengths, full names, blanks, letters beyond ASCII folding.
      {"", 0},
      {"ja", 0},
      {"janu", 0},
      {"January", 0},
      {"Sept", 0},
      {" jan", 0},
      {"jan ", 0},
      {"j n", 0},
      {"abc", 0},
      {"123", 0},
      {"\xC3\xA4pr", 0},
      {std::string_view("ja\0", 3), 0},
  };
  // The cases show a match needs exactly three ASCII letters. The three-byte view with a NUL is
  // not cut short at the NUL and is refused.
  for (const auto& [name, month] : cases) EXPECT_EQ(MonthOfAbbreviation(name), month) << "[" << name << "]";
  for (int m = 1; m <= 12; ++m) {
    static constexpr const char* kUpper[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Lower and title case are derived from the upper-case names by shifting ASCII letters, so all
    // twelve months are checked in three spellings.
    std::string lower = kUpper[m - 1], title = kUpper[m - 1];
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    for (std::size_t i = 1; i < title.size(); ++i) title[i] = static_cast<char>(title[i] - 'A' + 'a');
    EXPECT_EQ(MonthOfAbbreviation(kUpper[m - 1]), m);
    EXPECT_EQ(MonthOfAbbreviation(lower), m);
    EXPECT_EQ(MonthOfAbbreviation(title), m);
  }
}

}  // namespace
}  // namespace vantorel
