#include "platform/dialog_filter.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

// What a language file may hold, hostile lines included, and the entries the dialog gets.
TEST(DialogFilterTest, EveryUsablePairBecomesOneEntry) {
  const struct {
    const char* pairs;
    const char* filter;
  } cases[] = {
      {"PNG picture (*.png)|*.png|", "PNG picture (*.png) (*.png *.PNG)"},
      {"PNG图片（24位）|*.png|", "PNG图片（24位） (*.png *.PNG)"},
      {"A (*.dat;*.txt)|*.dat; *.txt|B|*.fst", "A (*.dat;*.txt) (*.dat *.DAT *.txt *.TXT);;B (*.fst *.FST)"},
      {"All|*|", "All (*)"},
      // Nothing the dialog would not read as a pattern: it would end the patterns or hide the entry.
      {"A|*.x)(;*.png|", "A (*.png *.PNG)"},
      {"A|*.图;\"*.q\";*.a b|", ""},
      {"Two\r\nlines|*.png|", "Two  lines (*.png *.PNG)"},
      {"", ""},
      {"Only a description", ""},
      {"A||B|*.rad", "B (*.rad *.RAD)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pairs);
    EXPECT_EQ(DialogFilterFromPairs(c.pairs), c.filter);
  }
}

}  // namespace
}  // namespace vantorel
