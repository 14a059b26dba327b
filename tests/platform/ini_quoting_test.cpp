/*
 * Checks how IniQuotedText and QuotedIniValue make text fit inside one double-quoted INI value
 * under the two IniQuoting rules. Each case checks the inner text, checks that the quoted form is
 * just that text between quotes, and then stores it with IniWrite and reads it back with IniRead.
 * A second key, After, is written after each value to show that the value stayed on its own line.
 */
#include "platform/ini_quoting.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "tests/support/test_folder.h"

namespace vantorel {
namespace {

class IniQuotingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("quoting-");
    ASSERT_FALSE(folder_.empty());
    file_ = folder_ + "/Quoted.ini";
  }
  void TearDown() override { RemoveTestFolder(folder_); }

  std::string folder_;
  std::string file_;
};

// The three-byte UTF-8 character is used to test the cut at the cap, which never splits a
// character.
const std::string kZhong = "\xE4\xB8\xAD";  // 中, three bytes

TEST_F(IniQuotingTest, EachRuleClosesItsQuotesAndReadsBackAsStored) {
  using enum IniQuoting;
  const std::size_t cap = kIniValueCap;
  struct Case {
    const char* name;
    IniQuoting rule;
    std::string text;
    std::string inside;  // between the quotes, and what the read gives back
  };
  // Under kBreaksAsBlanks, each CR, LF and NUL becomes one blank, so "\r\n" turns into two blanks.
  // Under kCaptureTemplate, a double quote becomes "~~", any line break becomes the two characters
  // \n, and NUL is dropped. A replacement that would pass kIniValueCap is dropped whole; for
  // example, cap-1 x's followed by "\r\n" keep only the x's.
  const Case cases[] = {
      {"breaks", kBreaksAsBlanks, "a\r\nb\nc\rd", "a  b c d"},
      {"NUL", kBreaksAsBlanks, std::string("x\0y", 3), "x y"},
      {"quotes", kBreaksAsBlanks, "\"q\" \"", "\"q\" \""},
      {"blanks at both ends", kBreaksAsBlanks, "  lead\t ", "  lead\t "},
      {"empty", kBreaksAsBlanks, "", ""},
      {"long", kBreaksAsBlanks, std::string(cap + 5, 'x'), std::string(cap, 'x')},
      {"character at the cap", kBreaksAsBlanks, std::string(cap - 1, 'x') + kZhong, std::string(cap - 1, 'x')},
      {"template escapes", kCaptureTemplate, std::string("a\"b\r\nc\nd\re\0f", 13), "a~~b\\nc\\nd\\nef"},
      {"template blanks and empty", kCaptureTemplate, "  x ", "  x "},
      {"template empty", kCaptureTemplate, "", ""},
      {"template escape fits", kCaptureTemplate, std::string(cap - 2, 'x') + "\"", std::string(cap - 2, 'x') + "~~"},
      {"template escape halved", kCaptureTemplate, std::string(cap - 1, 'x') + "\r\n", std::string(cap - 1, 'x')},
      {"template character at the cap", kCaptureTemplate, std::string(cap - 2, 'x') + kZhong,
       std::string(cap - 2, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IniQuotedText(c.text, c.rule), c.inside);
    const std::string quoted = QuotedIniValue(c.text, c.rule);
    EXPECT_EQ(quoted, "\"" + c.inside + "\"");
    ASSERT_TRUE(IniWrite(file_, "S", "K", quoted));
    // If the value had spilled a line break or left a quote open, After would be lost or read
    // wrongly.
    ASSERT_TRUE(IniWrite(file_, "S", "After", "1"));  // a key after it stays its own
    EXPECT_EQ(IniRead(file_, "S", "K", "(missing)"), c.inside);
    EXPECT_EQ(IniRead(file_, "S", "After", "(missing)"), "1");
    EXPECT_EQ(IniSectionKeys(file_, "S"), (std::vector<std::string>{"K", "After"}));
  }
}

}  // namespace
}  // namespace vantorel
