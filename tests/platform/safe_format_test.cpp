#include "platform/safe_format.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

struct FormatCase {
  const char* text;  // the translation
  const char* default_text;
  std::vector<FormatArg> args;
  const char* expected;
};

TEST(SafeFormat, FillsOrFallsBack) {
  const FormatCase cases[] = {
      {"正在寻找 ..\n已找到 %d 个文件。", "Found %d files", {std::int64_t{12}}, "正在寻找 ..\n已找到 12 个文件。"},
      {"%s: %d", "%s: %d", {std::string("WP012023"), std::int64_t{-5}}, "WP012023: -5"},
      // A hostile translation: %n and the rest are copied as text, never interpreted.
      {"%s%n%s", "%s and %s", {std::string("a"), std::string("b")}, "a%nb"},
      {"%s %x %p %08d", "%s", {std::string("a")}, "a %x %p %08d"},
      // Swapped, missing or extra placeholders: the default is used.
      {"%d then %s", "%s then %d", {std::string("x"), std::int64_t{3}}, "x then 3"},
      {"no placeholder", "%s!", {std::string("x")}, "x!"},
      {"%s %s", "%s", {std::string("x")}, "x"},
      // Literal percent signs and a trailing one.
      {"100%% of %d%", "100%% of %d%", {std::int64_t{7}}, "100% of 7%"},
      // Conversions between kinds.
      {"%s", "%s", {std::int64_t{42}}, "42"},
      {"%d", "%d", {std::string("123N")}, "123"},
      {"%d", "%d", {2.9}, "2"},
      {"ACE %g", "ACE %g", {12.3456789}, "ACE 12.3457"},
      {"%g", "%g", {std::string("1e3")}, "1000"},
      // Missing arguments fill nothing; surplus ones are ignored.
      {"%s-%s", "%s-%s", {std::string("a")}, "a-"},
      {"%s", "%s", {std::string("a"), std::string("b")}, "a"},
      // Arguments are inserted as they are, never formatted again.
      {"%s", "%s", {std::string("%s%n%d")}, "%s%n%d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeFormat(c.text, c.default_text, c.args), c.expected) << c.text;
  }
}

TEST(SafeFormat, PlaceholderKindsInOrder) {
  EXPECT_EQ(PlaceholderKinds("%s %d %g %% %x"), "sdg");
  EXPECT_EQ(PlaceholderKinds("%%s"), "");
  EXPECT_EQ(PlaceholderKinds("%"), "");
}

}  // namespace
}  // namespace vantorel
