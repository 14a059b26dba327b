/*
 * Checks BdeckToRadiiText, which turns b-deck or forecast rows into radii lines: one line per fix,
 * holding the fix's key and position and then a threshold plus comma-joined quadrant radii for
 * each group. Golden comparisons cover the three modes over every fixture storm. Small rows built
 * with Radii and Join then pin single rules: how groups join, quadrant codes, rows that yield
 * nothing, a key that comes back, the last and tropical modes, and the bound on output size.
 */
#include "tracks/radii_converter.h"

#include <gtest/gtest.h>

#include "bdeck_row.h"
#include "track_test_support.h"

namespace vantorel {
namespace {

using testing_support::AtcfPath;
using testing_support::BdeckRow;
using testing_support::GoldenPath;
using testing_support::Join;
using testing_support::Radii;
using testing_support::ReadFixture;

// Golden files made by tests/data/tracks/reference_convert.py, an independent implementation.
TEST(BdeckToRadiiText, MatchesTheGoldenFilesInEveryMode) {
  // Each mode is paired with the suffix of its golden file, so one b-deck stem is checked against
  // three expected outputs.
  const std::pair<RadiiMode, const char*> modes[] = {
      {RadiiMode::kAll, ".all.rad"}, {RadiiMode::kLast, ".last.rad"}, {RadiiMode::kTropical, ".tropical.rad"}};
  for (const char* stem : testing_support::kBdeckStems) {
    const std::string text = ReadFixture(AtcfPath(std::string(stem) + ".dat"));
    for (const auto& [mode, suffix] : modes) {
      SCOPED_TRACE(std::string(stem) + suffix);
      EXPECT_EQ(BdeckToRadiiText(text, mode), ReadFixture(GoldenPath(std::string(stem) + suffix)));
    }
  }
  // Forecast files go through the same converter, and only the kAll mode has golden files for
  // them.
  for (const char* stem : {"wp092014_forecast", "sh172014_forecast"}) {
    SCOPED_TRACE(stem);
    const std::string text = ReadFixture(GoldenPath(std::string(stem) + ".fst"));
    EXPECT_EQ(BdeckToRadiiText(text, RadiiMode::kAll), ReadFixture(GoldenPath(std::string(stem) + ".all.rad")));
  }
}

TEST(BdeckToRadiiText, OneBlankBetweenGroups) {
  const BdeckRow a = Radii("34", "NEQ"), zero = Radii("0", ""), b = Radii("50", "NEQ", {"30", "30", "20", "25"});
  EXPECT_EQ(BdeckToRadiiText(Join({a, b}), RadiiMode::kAll),
            "202304210000+0 12.3 140.5 34 60,60,40,50 50 30,30,20,25\r\n");
  // A row without radii between two groups of one fix changes nothing.
  EXPECT_EQ(BdeckToRadiiText(Join({a, zero, b}), RadiiMode::kAll),
            "202304210000+0 12.3 140.5 34 60,60,40,50 50 30,30,20,25\r\n");
}

TEST(BdeckToRadiiText, RadiusCodes) {
  // The "AAA" code spreads the one radius given over all four quadrants, so 80,0,0,0 is written as
  // 80,80,80,80.
  EXPECT_EQ(BdeckToRadiiText(Radii("34", "AAA", {"80", "0", "0", "0"}).Text(), RadiiMode::kAll),
            "202304210000+0 12.3 140.5 34 80,80,80,80\r\n");
  // An unknown code repeats the previous group's quadrants, or none for the first group.
  EXPECT_EQ(BdeckToRadiiText(Join({Radii("34", "NNS"), Radii("50", "NEQ"), Radii("64", "XYZ")}), RadiiMode::kAll),
            "202304210000+0 12.3 140.5 34  50 60,60,40,50 64 60,60,40,50\r\n");
}

TEST(BdeckToRadiiText, FixesWithoutRadiiAndShortLinesGiveNothing) {
  BdeckRow short_row = Radii("34", "NEQ");
  // Cutting the row to 16 fields leaves it too short to carry radii, so it must add no group.
  short_row.fields = 16;
  EXPECT_EQ(BdeckToRadiiText(Join({Radii("0", ""), Radii("0", "NEQ"), Radii("34", ""), short_row}), RadiiMode::kAll),
            "");
  // Empty input gives empty output, not a lone line break.
  EXPECT_EQ(BdeckToRadiiText("", RadiiMode::kAll), "");
}

TEST(BdeckToRadiiText, KeyComingBackStartsASecondLine) {
  BdeckRow later = Radii("34", "AAA", {"90", "0", "0", "0"});
  later.date_time = "2023042106";
  // The first key reappears after a different fix, so it opens a third line instead of being
  // merged with the first.
  EXPECT_EQ(BdeckToRadiiText(Join({Radii("34", "AAA"), later, Radii("34", "AAA")}), RadiiMode::kAll),
            "202304210000+0 12.3 140.5 34 60,60,60,60\r\n"
            "202304210600+0 12.3 140.5 34 90,90,90,90\r\n"
            "202304210000+0 12.3 140.5 34 60,60,60,60\r\n");
}

TEST(BdeckToRadiiText, LastMode) {
  BdeckRow later = Radii("34", "AAA", {"90", "0", "0", "0"});
  later.date_time = "2023042106";
  BdeckRow last_without = Radii("0", "");
  last_without.date_time = "2023042112";
  EXPECT_EQ(BdeckToRadiiText(Join({Radii("34", "AAA"), later}), RadiiMode::kLast),
            "202304210600+0 12.3 140.5 34 90,90,90,90\r\n");
  // Only the final fix counts in last mode; when that fix has no radii, the output is empty, and
  // the earlier fix is not used instead.
  EXPECT_EQ(BdeckToRadiiText(Join({Radii("34", "AAA"), later, last_without}), RadiiMode::kLast), "");
}

// One tropical-mode case: the storm type and wind of the fix's first row, and whether the fix's
// line is expected.
struct TropicalCase {
  const char* type;
  const char* wind;
  bool kept;
};

TEST(BdeckToRadiiText, TropicalModeTestsTheFirstRadiiRowOfEachFix) {
  // Going by the expected outcomes, lowercase "lo" at 30 kt is kept while "LO" at 50 kt is
  // dropped, so the type's case matters.
  const TropicalCase cases[] = {{"EX", "50", false}, {"LO", "50", false}, {"TS", "20", false},
                                {"TD", "25", true},  {"lo", "30", true},  {"MD", "40", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    BdeckRow first = Radii("34", "AAA");
    first.type = c.type;
    first.wind = c.wind;
    BdeckRow second = Radii("50", "AAA");  // the later rows of the fix do not decide
    second.type = "TS";
    second.wind = "80";
    EXPECT_EQ(BdeckToRadiiText(Join({first, second}), RadiiMode::kTropical),
              c.kept ? "202304210000+0 12.3 140.5 34 60,60,60,60 50 60,60,60,60\r\n" : "");
  }
}

TEST(BdeckToRadiiText, OutputStaysBoundedWhenGroupsRepeatHugeQuadrants) {
  // A 64 KB circle followed by thousands of rows that each repeat it would grow the
  // output to gigabytes; it is cut after the last whole line that fits.
  std::string text = Radii("34", "AAA", {std::string(65536, '9').c_str(), "0", "0", "0"}).Text();
  // The "XYZ" code repeats the previous group's quadrants, so each of these rows copies the 64 KB
  // circle again.
  const std::string repeat = Radii("50", "XYZ").Text();
  for (int i = 0; i < 5000; ++i) text += repeat;
  // A later fix follows the repeated rows, so the input goes on past the point where output must
  // be cut.
  BdeckRow other = Radii("34", "AAA", {"80", "0", "0", "0"});
  other.date_time = "2023042106";
  const std::string out = BdeckToRadiiText(text + other.Text(), RadiiMode::kAll);
  // The output may be at most the input size times kRadiiOutputFactor plus kRadiiOutputSlack.
  EXPECT_LE(out.size(), text.size() * kRadiiOutputFactor + kRadiiOutputSlack);
  // The cut falls only at a line end, so no partial line is written.
  EXPECT_TRUE(out.empty() || out.ends_with("\r\n"));
}

}  // namespace
}  // namespace vantorel
