// Number texts must not change when the desktop's locale writes decimal commas: QApplication
// takes LC_NUMERIC from the environment, and a German desktop would otherwise turn "28.4"
// into "28,4" in every track and settings file.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/safe_format.h"
#include "platform/text.h"

namespace vantorel {
namespace {

// Makes de_DE.UTF-8 usable: installed already, or compiled into a private folder that
// LOCPATH points at (needs only the "locales" sources, no root).
bool UseCommaLocale() {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
  const std::string folder = PrivateTempFolder() + "/locale";
  std::filesystem::create_directories(folder);
  const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  ::setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(QApplication::instance(), nullptr);
    const char* now = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = now ? now : "C";
    if (!UseCommaLocale()) GTEST_SKIP() << "no de_DE.UTF-8 locale and localedef could not make one";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the comma locale is not in effect";
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  std::string saved_;
};

TEST(CommaLocaleStart, TestProgramRunsWithCNumbersAfterQApplication) {
  ASSERT_NE(QApplication::instance(), nullptr);
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(CommaLocale, FormattersWritePoints) {
  const std::tuple<double, std::string, std::string> cases[] = {
      {28.4, "28.4", "28.4"},
      {-17.4675, "-17.4675", "-17.4675"},
      {1234567.0, "1.23457e+06", "1234567"},
      {0.000125, "0.000125", "0.000125"},
      {130.25, "130.25", "130.25"},
  };
  for (const auto& [value, single, dbl] : cases) {
    EXPECT_EQ(FormatSingle(value), single);
    EXPECT_EQ(FormatDouble(value), dbl);
  }
  EXPECT_EQ(FormatFixed(2.5, 2), "2.50");
  EXPECT_EQ(SafeFormat("ACE %g", "ACE %g", {12.5}), "ACE 12.5");
}

TEST_F(CommaLocale, ReaderTakesPointsAndStopsAtCommas) {
  EXPECT_DOUBLE_EQ(ReadNumber("28.4"), 28.4);
  EXPECT_DOUBLE_EQ(ReadNumber("28,4"), 28.0);
  EXPECT_DOUBLE_EQ(ReadNumber("-1.5e2"), -150.0);
}

}  // namespace
}  // namespace vantorel
