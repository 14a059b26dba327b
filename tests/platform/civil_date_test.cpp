#include "platform/civil_date.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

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
  for (const Case c : {Case{2023, 1, 31}, Case{2023, 2, 28}, Case{2024, 2, 29}, Case{1900, 2, 28}, Case{2000, 2, 29},
                       Case{0, 2, 29}, Case{2023, 4, 30}, Case{2023, 12, 31}, Case{2023, 0, 0}, Case{2023, 13, 0}}) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

}  // namespace
}  // namespace vantorel
