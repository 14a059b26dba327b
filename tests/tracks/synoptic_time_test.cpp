// The one synoptic-hour rule, and the b-deck summary's ACE that counts by it.
#include <gtest/gtest.h>

#include <string>

#include "bdeck_row.h"
#include "tracks/track_file_line.h"
#include "tracks/track_summary.h"

namespace vantorel {
namespace {

using testing_support::BdeckRow;

TEST(SynopticTimeTest, TheLastFourCharactersAreASynopticHour) {
  const struct {
    const char* time;
    bool synoptic;
  } cases[] = {
      {"202304210000", true},  {"202304210600", true},  {"202304211200", true},  {"202304211800", true}, {"0600", true},
      {"202304210300", false}, {"202304210030", false}, {"202304211805", false}, {"600", false},         {"", false},
      {"1800 ", false},        {"18000", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSynopticTime(c.time), c.synoptic) << c.time;
}

// A counted 35 kt fix adds (35 / 100)^2 to the header's ACE exactly at a synoptic hour; the
// minutes column completes the time key ("" and "0" read as "00").
TEST(SynopticTimeTest, TheSummaryCountsAceAtSynopticHoursOnly) {
  const struct {
    const char* date_time;
    const char* minutes;
    bool synoptic;
  } cases[] = {
      {"2023042100", "", true},  {"2023042106", "00", true},  {"2023042112", "0", true},  {"2023042118", "", true},
      {"2023042103", "", false}, {"2023042100", "30", false}, {"2023042118", "5", false}, {"2023042121", "00", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date_time) + " " + c.minutes);
    BdeckRow row;
    row.date_time = c.date_time;
    row.minutes = c.minutes;
    BdeckSummary summary;
    ASSERT_TRUE(SummariseBdeck(row.Text(), summary));
    ASSERT_EQ(summary.first_time, summary.last_time);
    EXPECT_EQ(IsSynopticTime(summary.first_time), c.synoptic);
    EXPECT_FLOAT_EQ(summary.ace, c.synoptic ? 0.1225f : 0.0f);
  }
}

}  // namespace
}  // namespace vantorel
