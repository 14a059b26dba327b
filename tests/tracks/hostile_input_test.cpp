// Input from files and the network is hostile: whatever arrives, the converters return a
// well-formed file and stay within memory proportional to the input.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/text.h"
#include "track_test_support.h"
#include "tracks/bdeck_converter.h"
#include "tracks/forecast_converter.h"
#include "tracks/radii_converter.h"

namespace vantorel {
namespace {

// Every non-empty output is whole lines ending in CR LF; the track file starts with its header.
void ExpectWellFormed(std::string_view text) {
  const std::string tcl = BdeckToTclText(text);
  EXPECT_TRUE(tcl.starts_with("@ TCL 1.1"));
  EXPECT_TRUE(tcl.ends_with("\r\n"));
  BdeckSummary summary;
  SummariseBdeck(text, summary);
  for (const RadiiMode mode : {RadiiMode::kAll, RadiiMode::kLast, RadiiMode::kTropical}) {
    const std::string rad = BdeckToRadiiText(text, mode);
    EXPECT_TRUE(rad.empty() || rad.ends_with("\r\n"));
  }
  const std::string log = FstToLogText(text);
  EXPECT_TRUE(log.empty() || log.ends_with("\r\n"));
  // Output lines never break inside: the only LFs are those of CR LF.
  for (std::size_t at = tcl.find('\n'); at != std::string::npos; at = tcl.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && tcl[at - 1] == '\r');
  }
}

std::string RealBdeck() { return testing_support::ReadFixture(testing_support::AtcfPath("bal092022.dat")); }

TEST(HostileInput, EmptyAndTiny) {
  for (const char* text : {"", "\n", "\r", ",", ",,,,", "\n\n\n", "@", "\xE3\x80\x80"}) ExpectWellFormed(text);
}

TEST(HostileInput, BinaryGarbage) {
  std::mt19937 random(20140716);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 50; ++round) {
    std::string text(4096, '\0');
    for (char& c : text) c = static_cast<char>(byte(random));
    ExpectWellFormed(text);
  }
}

TEST(HostileInput, NulBytesAreOrdinaryBytes) {
  std::string text = RealBdeck();
  for (std::size_t i = 3; i < text.size(); i += 97) text[i] = '\0';
  ExpectWellFormed(text);
  using namespace std::string_literals;
  EXPECT_EQ(BdeckToTclText("WP,0\0 1,2023042100,00,BEST,0,123N,1405E,35,1000,TS\n"s),
            "@ TCL 1.1 WP0\0 1  202304210000 202304210000 35 1000 0.1225\r\n"
            "WP0\0 1  202304210000 12.3 140.5 35 1000 TS \r\n"s);
}

TEST(HostileInput, CarriageReturnsOnlyMakeOneLongLine) {
  std::string text = RealBdeck();
  for (char& c : text) {
    if (c == '\n') c = '\r';
  }
  ExpectWellFormed(text);
  // Without LF the whole text is one line: one data line from its first 48 fields.
  const std::string tcl = BdeckToTclText(text);
  EXPECT_EQ(std::count(tcl.begin(), tcl.end(), '\n'), 2);
  EXPECT_LE(FstToLogText(text).size(), 200u);
}

TEST(HostileInput, TenThousandFieldLines) {
  std::string line = "WP, 01, 2023042100, 00, BEST, 0, 123N, 1405E, 35, 1000, TS";
  for (int i = 12; i <= 10000; ++i) line += ", " + std::to_string(i);  // column n holds n
  std::string text;
  for (int hour = 0; hour < 50; ++hour) {
    std::string row = line;
    row.replace(row.find("2023042100"), 10, "20230421" + std::to_string(10 + hour % 14));
    text += row + "\n";
  }
  ExpectWellFormed(text);
  const std::string tcl = BdeckToTclText(text);
  // Columns past 48 never reach the data line: name and gusts are columns 28 and 21.
  EXPECT_NE(tcl.find("WP01 23 202304211000 12.3 140.5 35 1000 TS 28 21 \r\n"), std::string::npos);
}

TEST(HostileInput, ABigFileConvertsInProportion) {
  // About 8 MB of real rows, with a storm coming back in every copy.
  const std::string one = RealBdeck();
  std::string text;
  while (text.size() < (std::size_t{8} << 20)) text += one;
  const std::string tcl = BdeckToTclText(text);
  EXPECT_LT(tcl.size(), text.size());
  EXPECT_LT(BdeckToRadiiText(text, RadiiMode::kAll).size(), text.size());
  EXPECT_LT(FstToLogText(text).size(), text.size());
  BdeckSummary s;
  ASSERT_TRUE(SummariseBdeck(text, s));
  EXPECT_EQ(s.peak_wind_kt, 140);
}

TEST(HostileInput, HugeNumbersAndOddForms) {
  const std::string text =
      "WP,01,2023042100,00,BEST,0,1e999N,-1e999W,1e30,1e300,TS,34,AAA,1e999,0,0,0\n"
      "WP,01,2023042106,00,BEST,0,+5.N,.5E,1e22,-5,TS,34,NEQ,1,2,3,4\n"
      "WP,01,2023042112,00,BEST,0,nanN,infE,0x10,1e-999,TS\n";
  ExpectWellFormed(text);
  BdeckSummary s;
  ASSERT_TRUE(SummariseBdeck(text, s));
  EXPECT_EQ(s.peak_wind_kt, 2147483647);  // saturates
  EXPECT_EQ(FstToLogText(text), "WP01 2023042100 P+0 inf.0 inf.0 1e+30 inf TS\r\n");
}

// Inputs that once crashed a fuzz target stay here as regression tests.
TEST(HostileInput, KeptFuzzCrashersConvert) {
  const std::string root = std::string(VANTOREL_TESTDATA_DIR) + "/crashers";
  int replayed = 0;
  for (const char* target :
       {"fuzz_bdeck_converter", "fuzz_radii_converter", "fuzz_forecast_converter", "fuzz_field_splitter"}) {
    const std::string folder = root + "/" + target;
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
      SCOPED_TRACE(entry.path().string());
      const std::string text = testing_support::ReadFixture(entry.path().string());
      ExpectWellFormed(text);
      SplitView(text, ",", 48);
      TrimView(text);
      ReadNumber(text);
      ++replayed;
    }
  }
  RecordProperty("replayed", replayed);
}

}  // namespace
}  // namespace vantorel
