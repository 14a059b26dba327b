/*
 * Tests the numeric placeholders of SafeFormat. %g and %.Nf fill from doubles or integers. A
 * translation is used only when its placeholder kinds, precision included, match the fallback's;
 * otherwise the fallback text is filled. PlaceholderKinds writes each f with its precision digit.
 */
#include <gtest/gtest.h>

#include "platform/safe_format.h"

namespace vantorel {
namespace {

struct NumberCase {
  const char* text;
  const char* fallback;
  std::vector<FormatArg> args;
  const char* expected;
};

TEST(SafeFormatNumbers, FillsGeneralAndFixedPlaceholders) {
  // "%.f" with no digits, "%q" and a lone "%" are not placeholders and come out as written.
  const NumberCase cases[] = {
      {"ACE %g", "ACE %g", {12.3456789}, "ACE 12.3457"},
      {"ACE %g", "ACE %g", {0.0}, "ACE 0"},
      {"剩余 %.1f 分钟", "剩余 %.1f 分钟", {2.26}, "剩余 2.3 分钟"},
      {"%.2f MB", "%.2f MB", {std::int64_t{3}}, "3.00 MB"},
      {"left %.1f min", "剩余 %.1f 分钟", {1.0}, "left 1.0 min"},
      // A translation with another precision or kind is not trusted.
      {"left %.3f min", "剩余 %.1f 分钟", {1.0}, "剩余 1.0 分钟"},
      {"left %s min", "剩余 %.1f 分钟", {1.0}, "剩余 1.0 分钟"},
      {"100%% %g", "100%% %g", {1.5}, "100% 1.5"},
      {"%.f %q %", "%.f %q %", {}, "%.f %q %"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFormat(c.text, c.fallback, c.args), c.expected) << c.text;
}

TEST(SafeFormatNumbers, KindsIncludePrecision) {
  EXPECT_EQ(PlaceholderKinds("%s %d %g %.1f %.2f %%"), "sdgf1f2");
}

}  // namespace
}  // namespace vantorel
