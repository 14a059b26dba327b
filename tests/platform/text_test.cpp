/*
 * Checks the text and number helpers against tables of inputs and expected results: splitting,
 * trimming, reading and formatting numbers, rounding and truncating to integers, ASCII case
 * folding, UTF-8 cutting and character lengths, and digit reading. Most tests loop over a const
 * array of cases and stream the input into the failure message, so a failing row can be told
 * apart. One formatting test switches LC_NUMERIC and puts the saved locale back at its end; the
 * printf comparison later relies on the C numeric locale being in force again.
 */
#include "platform/text.h"

#include <gtest/gtest.h>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <tuple>

namespace vantorel {
namespace {

// A limit of 0 sets no cap on the number of pieces; a positive limit keeps only that many pieces
// from the front, so "a,b,c,d" with 2 yields "a" and "b".
struct SplitCase {
  const char* text;
  const char* sep;
  int limit;
  std::vector<std::string> pieces;
};

TEST(SplitText, FollowsTheSharedRule) {
  // One trailing separator adds no empty piece ("a,b," gives two), but empty pieces between
  // separators stay ("a,,b" gives three, "a  b " gives "a", "", "b"). An empty text gives no
  // pieces and a lone "," gives one empty piece. A separator of several bytes, such as "\r\n", is
  // matched whole.
  const SplitCase cases[] = {
      {"", ",", 0, {}},
      {"a", ",", 0, {"a"}},
      {"a,b,", ",", 0, {"a", "b"}},
      {"a,,b", ",", 0, {"a", "", "b"}},
      {",", ",", 0, {""}},
      {",,", ",", 0, {"", ""}},
      {"WP 01 202301 ", " ", 0, {"WP", "01", "202301"}},
      {"a  b ", " ", 0, {"a", "", "b"}},
      {"a,b,c,d", ",", 2, {"a", "b"}},
      {"a\r\nb\r\n", "\r\n", 0, {"a", "b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitText(c.text, c.sep, c.limit), c.pieces) << "text=[" << c.text << "]";
  }
}

// Only the ASCII space and the three-byte full-width blank are taken off the ends; tab, CR and LF
// stay, and an all-blank text trims to empty.
TEST(TrimText, RemovesOnlyBlanksAndFullWidthBlanks) {
  EXPECT_EQ(TrimText("  ab  "), "ab");
  EXPECT_EQ(TrimText("\xE3\x80\x80 ab\xE3\x80\x80"), "ab");
  EXPECT_EQ(TrimText("\tab\r\n"), "\tab\r\n");
  EXPECT_EQ(TrimText("   "), "");
  EXPECT_EQ(TrimText(""), "");
}

TEST(ReadNumber, ReadsFromTheStartOnly) {
  // Only the number at the very start is read and the rest is ignored: "123N" gives 123, and "1e"
  // gives 1 because an exponent without digits is dropped. A leading space, hex, "nan" and "inf"
  // all give 0, although strtod would accept them. A text with no number also gives 0.
  const std::pair<const char*, double> cases[] = {
      {"123N", 123}, {"-45.5", -45.5}, {"+7", 7}, {"1e3x", 1000},    {"1e", 1},     {".5", 0.5},
      {"5.", 5},     {"abc", 0},       {"", 0},   {" 12", 0},        {"0x10", 0},   {"nan", 0},
      {"inf", 0},    {"-", 0},         {".", 0},  {"1.5e-2", 0.015}, {"00090", 90},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(ReadNumber(text), value) << text;
}

// TruncToInt drops the fraction toward zero, clamps to the int32 range and maps NaN to 0. The
// IsGreater and IsZero rows place the tolerance between 1e-7 and 2e-7: 140.0000002 is 2e-7 above
// 140 and counts as greater, while 5e-8 above does not.
TEST(Numbers, TruncationSaturatesAndToleranceHolds) {
  EXPECT_EQ(TruncToInt(2.9), 2);
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(TruncToInt(1e300), 2147483647);
  EXPECT_EQ(TruncToInt(-1e300), -2147483647 - 1);
  EXPECT_EQ(TruncToInt(std::nan("")), 0);
  EXPECT_TRUE(IsGreater(140.0000002, 140));
  EXPECT_FALSE(IsGreater(140.00000005, 140));
  EXPECT_TRUE(IsZero(1e-7));
  EXPECT_FALSE(IsZero(2e-7));
  EXPECT_DOUBLE_EQ(RoundHalfAway(2.5, 0), 3);
  EXPECT_DOUBLE_EQ(RoundHalfAway(-2.5, 0), -3);
  // 1.005 is stored in binary slightly below 1.005, yet it rounds to 1.01, so the decimal half is
  // treated as a half.
  EXPECT_DOUBLE_EQ(RoundHalfAway(1.005, 2), 1.01);
  EXPECT_DOUBLE_EQ(RoundHalfAway(-0.125, 2), -0.13);
}

TEST(Formatting, IsLocaleIndependent) {
  // The name is copied into a std::string because the pointer setlocale returns may be overwritten
  // by the next setlocale call.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may not exist; the check holds either way
  EXPECT_EQ(FormatSingle(17.4675), "17.4675");
  EXPECT_EQ(FormatSingle(28.4), "28.4");
  EXPECT_EQ(FormatSingle(0), "0");
  // Six significant digits, like %g: at seven digits the exponent form appears, so 1234567 becomes
  // "1.23457e+06".
  EXPECT_EQ(FormatSingle(1234567), "1.23457e+06");
  EXPECT_EQ(FormatSingle(-180.0), "-180");
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatDouble(-1234.5), "-1234.5");
  EXPECT_EQ(FormatFixed(2.5, 2), "2.50");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ReadNumber, OutOfRangeFollowsStrtod) {
  // Four hundred zeros after the point put the tiny text below the smallest subnormal, so it reads
  // as 0; the huge text has 401 digits and reads as HUGE_VAL with its sign kept. The later rows
  // show that digits and exponent are combined before the range is judged: 0.001e309 is 1e306, and
  // 1 followed by 400 zeros times 1e-500 is 1e-100.
  const std::string tiny = "0." + std::string(400, '0') + "1";
  const std::string huge = "1" + std::string(400, '0');
  const std::pair<std::string, double> cases[] = {
      {tiny, 0.0},
      {"-" + tiny, 0.0},
      {huge, HUGE_VAL},
      {"-" + huge, -HUGE_VAL},
      {"1e400", HUGE_VAL},
      {"1e-400", 0.0},
      {"0.001e309", 1e306},
      {"100000e-320", 1e-315},  // subnormal, still a value
      {"1" + std::string(400, '0') + "e-500", 1e-100},
      {"0.0000001e400", HUGE_VAL},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadNumber(text), value) << text;
}

TEST(Formatting, MatchesPrintfInTheCLocale) {
  // Negative zero, halves, values beside %g's switch to exponent form (999999.5, 9999999.5) and
  // very large and very small magnitudes are included.
  const double values[] = {0,       -0.0,  1,           0.1,   1.0 / 3, 2.5,      123456.5,
                           1234567, 1e-5,  1e-4,        99.5,  -180.25, 1e21,     123e-300,
                           28.4,    140.0, 0.000999999, 1e100, -7e-7,   999999.5, 9999999.5};
  char buffer[512];
  for (double v : values) {
    // snprintf follows LC_NUMERIC, so these reference texts use a point only while the C locale is
    // in force.
    std::snprintf(buffer, sizeof buffer, "%.13g", v);
    EXPECT_EQ(FormatDouble(v), buffer);
    // FormatSingle must equal %.6g of the value after a round trip through float, and FormatDouble
    // must equal %.13g of the double itself.
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(static_cast<float>(v)));
    EXPECT_EQ(FormatSingle(v), buffer);
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    EXPECT_EQ(FormatFixed(v, 3), buffer);
  }
}

TEST(RoundHalfAway, RoundsDecimalHalvesAwayFromZero) {
  // A negative place count rounds to tens: 15 at -1 becomes 20. Like 1.005, both 2.675 and 0.285
  // are stored just below the half and still round up, while 1.0049 stays at 1.0.
  const std::tuple<double, int, double> cases[] = {
      {2.5, 0, 3},      {-2.5, 0, -3},          {0.5, 0, 1},
      {1.5, 0, 2},      {2.4999, 0, 2},         {1.005, 2, 1.01},
      {2.675, 2, 2.68}, {-0.125, 2, -0.13},     {0.285, 2, 0.29},
      {1.0049, 2, 1.0}, {1234.5678, 1, 1234.6}, {15, -1, 20},
      {0, 3, 0},
  };
  for (const auto& [value, places, expected] : cases) {
    EXPECT_DOUBLE_EQ(RoundHalfAway(value, places), expected) << value << " @" << places;
  }
}

TEST(Text, CaseFoldingIsAsciiOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("ZENTHA", "zentha"));
  EXPECT_FALSE(EqualsIgnoreCase("ZENTHA", "zenth"));
  // Bytes above 0x7F are never folded, so two-byte letters that differ only in case compare
  // unequal.
  EXPECT_FALSE(EqualsIgnoreCase("\xC3\x84", "\xC3\xA4"));  // Ä and ä stay different
  EXPECT_EQ(AsciiLower("AbC\xE4\xB8\xAD"), "abc\xE4\xB8\xAD");
}

// The bytes on either side of each letter range stay, as do NUL and the UTF-8 bytes whose low
// seven bits spell a letter.
TEST(Text, CaseFoldingChangesOnlyTheAsciiLetters) {
  struct Case {
    char c, lower, upper;
  };
  // 0xC1 without its high bit is 0x41 ('A'), and 0xFA gives 0x7A ('z'); both must come back
  // unchanged.
  const Case cases[] = {
      {'A', 'a', 'A'},          {'Z', 'z', 'Z'},          {'a', 'a', 'A'},          {'z', 'z', 'Z'},
      {'m', 'm', 'M'},          {'@', '@', '@'},          {'[', '[', '['},          {'`', '`', '`'},
      {'{', '{', '{'},          {'0', '0', '0'},          {'\0', '\0', '\0'},       {'\xC3', '\xC3', '\xC3'},
      {'\xE1', '\xE1', '\xE1'}, {'\xC1', '\xC1', '\xC1'}, {'\xFA', '\xFA', '\xFA'}, {'\x7F', '\x7F', '\x7F'},
  };
  for (const Case& c : cases) {
    // Widening through unsigned char makes the message print 0 to 255, not a negative number for
    // bytes above 0x7F.
    const int byte = static_cast<unsigned char>(c.c);
    EXPECT_EQ(AsciiLowerChar(c.c), c.lower) << byte;
    EXPECT_EQ(AsciiUpperChar(c.c), c.upper) << byte;
    // Running each byte through the string forms as well makes the per-byte and per-string folding
    // agree.
    EXPECT_EQ(AsciiLower(std::string(1, c.c)), std::string(1, c.lower)) << byte;
    EXPECT_EQ(AsciiUpper(std::string(1, c.c)), std::string(1, c.upper)) << byte;
  }
  EXPECT_EQ(AsciiUpper("wp112014.dat\xE4\xB8\xAD"), "WP112014.DAT\xE4\xB8\xAD");
  // The explicit length keeps the embedded NUL inside the text, so the string form must fold the
  // letter after it too.
  EXPECT_EQ(AsciiUpper(std::string_view("a\0b", 3)), std::string("A\0B", 3));
}

TEST(Utf8, CutNeverSplitsACharacter) {
  // At most the given number of bytes are kept, backing off to the start of a character: with
  // limits 4 and 3 the three-byte character at byte 2 does not fit, so only "ab" remains.
  const std::string text = "ab\xE4\xB8\xAD";  // "ab中"
  EXPECT_EQ(CutToUtf8Boundary(text, 10), text);
  EXPECT_EQ(CutToUtf8Boundary(text, 5), text);
  EXPECT_EQ(CutToUtf8Boundary(text, 4), "ab");
  EXPECT_EQ(CutToUtf8Boundary(text, 3), "ab");
  EXPECT_EQ(CutToUtf8Boundary(text, 2), "ab");
  EXPECT_EQ(CutToUtf8Boundary("\xF0\x9F\x8C\x80x", 3), "");         // a four-byte character
  // Continuation bytes alone have no character start to back off to, so the cut falls at exactly
  // two bytes.
  EXPECT_EQ(CutToUtf8Boundary("\x80\x80\x80\x80", 2), "\x80\x80");  // not UTF-8: cut as bytes
}

// The one UTF-8 scan: what each byte announces, and the length of the character at a place.
TEST(Utf8, LeadBytesAndCharacterLengths) {
  // A lead length of 0 marks a byte that starts no character: the continuation bytes 0x80 to 0xBF
  // and 0xF8 to 0xFF. 0xC0 still counts as a two-byte lead.
  const struct {
    unsigned char byte;
    bool continuation;
    std::size_t lead_length;
  } bytes[] = {{0x00, false, 1}, {0x41, false, 1}, {0x7F, false, 1}, {0x80, true, 0},  {0xBF, true, 0},
               {0xC0, false, 2}, {0xDF, false, 2}, {0xE0, false, 3}, {0xEF, false, 3}, {0xF0, false, 4},
               {0xF7, false, 4}, {0xF8, false, 0}, {0xFF, false, 0}};
  for (const auto& b : bytes) {
    EXPECT_EQ(IsUtf8Continuation(b.byte), b.continuation) << int{b.byte};
    EXPECT_EQ(Utf8LeadLength(b.byte), b.lead_length) << int{b.byte};
  }

  // The full lead length is returned only when all its continuation bytes are present inside the
  // text; otherwise a stray or broken byte counts as 1, never 0.
  const struct {
    std::string_view text;
    std::size_t at;
    std::size_t length;
  } chars[] = {
      {"a", 0, 1},
      {"\xE4\xB8\xAD", 0, 3},          // 中
      {"x\xE4\xB8\xAD", 1, 3},         // not at the start
      {"\xE4\xB8\xAD", 1, 1},          // a continuation byte stands alone
      {"\xE4\xB8", 0, 1},              // cut short by the end of the text
      {"\xE4\x61\xAD", 0, 1},          // a lead byte without its continuation bytes ("a" between)
      {"\xF0\x9F\x8C\x80", 0, 4},      // four bytes
      {"\xC0\x80", 0, 2},              // overlong: the shape is whole, decoders check the value
      {"\xED\xA0\x80", 0, 3},          // a surrogate, likewise
      {"\xF8\x80\x80\x80\x80", 0, 1},  // no lead byte
      {"\xFF", 0, 1},
  };
  for (const auto& c : chars) {
    EXPECT_EQ(Utf8CharLength(c.text, c.at), c.length) << c.text << " at " << c.at;
  }
}

TEST(TrimSpacesAndTabs, RemovesOnlySpacesAndTabsAtTheEnds) {
  // Unlike TrimText, a tab is trimmed too, but CR, LF, vertical tab, form feed and the full-width
  // blank stay, as do blanks inside the text.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {" \t ", ""},
      {"Draw", "Draw"},
      {" \tDraw\t ", "Draw"},
      {"Remark one", "Remark one"},
      {"\t a \t b \t", "a \t b"},
      {"name\r\n", "name\r\n"},
      {"\rname", "\rname"},
      {"\xE3\x80\x80name\xE3\x80\x80", "\xE3\x80\x80name\xE3\x80\x80"},  // the full-width blank stays
      {"\vname\f", "\vname\f"},
  };
  for (const auto& [text, trimmed] : cases) {
    EXPECT_EQ(TrimSpacesAndTabs(text), trimmed) << "[" << text << "]";
  }
}

// Rounding is floor(value + 0.5), so halves go toward positive infinity: -2.5 gives -2 but
// -2.5000001 gives -3. The 64-bit form clamps to the int64 range, infinities included, and NaN
// gives 0; 2147483647.5 rounds to 2147483648, which the 32-bit form clamps to kMax32.
TEST(RoundHalfUp, HalvesGoUpAndBothWidthsSaturate) {
  constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
  constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::int64_t wide;
    std::int32_t narrow;
  };
  const Case cases[] = {
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {0.5, 1, 1},
      {-0.5, 0, 0},
      {1.4999, 1, 1},
      {2.5, 3, 3},
      {-2.5, -2, -2},
      {-2.5000001, -3, -3},
      {0.49999999999999994, 1, 1},  // the sum rounds to 1 before the floor
      {1234.5f, 1235, 1235},
      {2147483646.5, 2147483647, kMax32},
      {2147483647.5, 2147483648LL, kMax32},
      {-2147483648.5, -2147483648LL, kMin32},
      {-2147483649.0, -2147483649LL, kMin32},
      {4.0e18, 4000000000000000000LL, kMax32},
      {1e30, kMax64, kMax32},
      {-1e30, kMin64, kMin32},
      {3.4e38f, kMax64, kMax32},
      {inf, kMax64, kMax32},
      {-inf, kMin64, kMin32},
      {std::nan(""), 0, 0},
  };
  for (const Case& c : cases) {
    // Seventeen digits let the trace tell 0.49999999999999994 apart from 0.5.
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.value);
    EXPECT_EQ(RoundHalfUpToInt64(c.value), c.wide);
    EXPECT_EQ(RoundHalfUpToInt(c.value), c.narrow);
    // The 32-bit result must equal truncating the 64-bit one, so both clamp the same way.
    EXPECT_EQ(RoundHalfUpToInt(c.value), TruncToInt(static_cast<double>(RoundHalfUpToInt64(c.value))));
    // Where a plain conversion is defined, both agree with it.
    const double rounded = std::floor(c.value + 0.5);
    // ±9.2e18 lies just inside the int64 range, where converting a double is defined; outside it,
    // and for NaN, whose comparisons are false, the check is skipped.
    if (rounded > -9.2e18 && rounded < 9.2e18) {
      EXPECT_EQ(RoundHalfUpToInt64(c.value), static_cast<long long>(rounded));
    }
  }
}

TEST(StartsWithIgnoreCase, ComparesThePrefixUnderAsciiFolding) {
  struct Case {
    std::string_view text, prefix;
    bool starts;
  };
  // An empty prefix matches any text, an empty one included, and a prefix longer than the text
  // never matches. "nasa_30.jpg" fails because the byte after "nasa_3" is '0', not '.', and
  // non-ASCII bytes must match exactly.
  const Case cases[] = {
      {"ftp://host/", "ftp://", true},
      {"FTP://host/", "ftp://", true},
      {"Https://a", "https://", true},
      {"http://a", "https://", false},
      {"ftp:/", "ftp://", false},
      {"", "", true},
      {"abc", "", true},
      {"", "a", false},
      {" ftp://a", "ftp://", false},
      {"nasa_3.JPG", "nasa_3.", true},
      {"nasa_30.jpg", "nasa_3.", false},
      {"\xC3\x84x", "\xC3\xA4", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartsWithIgnoreCase(c.text, c.prefix), c.starts) << "[" << c.text << "] [" << c.prefix << "]";
  }
}

TEST(Digits, ReadsCheckedDigitsWithinTheTextAndNineAtMost) {
  EXPECT_TRUE(IsDigit('0'));
  EXPECT_TRUE(IsDigit('9'));
  EXPECT_FALSE(IsDigit('/'));
  EXPECT_FALSE(IsDigit(':'));
  EXPECT_FALSE(IsDigit('\xD9'));  // a UTF-8 byte
  EXPECT_TRUE(IsLetter('a') && IsLetter('Z'));
  EXPECT_FALSE(IsLetter('@') || IsLetter('[') || IsLetter('`') || IsLetter('{') || IsLetter('5'));
  EXPECT_TRUE(IsOctalDigit('0') && IsOctalDigit('7'));
  EXPECT_FALSE(IsOctalDigit('8') || IsOctalDigit('/') || IsOctalDigit('9'));
  struct Case {
    std::string_view text;
    std::size_t pos, count;
    int value;
    bool all_digits;  // of the whole text
  };
  // At most count digits are read from pos, stopping at the end of the text and at nine digits, so
  // the value fits in int: thirteen digits give 123456789. A pos at or past the end gives 0.
  // AllDigits is false for an empty text and for any text holding a sign, a space or a letter.
  const Case cases[] = {
      {"202309150600", 0, 4, 2023, true},
      {"202309150600", 4, 2, 9, true},
      {"202309150600", 10, 2, 0, true},
      {"09-15-23", 6, 2, 23, false},
      {"12", 1, 5, 2, true},                      // stops at the end of the text
      {"12", 2, 3, 0, true},                      // starts at the end
      {"12", 7, 3, 0, true},                      // starts past it
      {"1234567890123", 0, 13, 123456789, true},  // nine digits at most
      {"999999999999", 0, 12, 999999999, true},
      {"", 0, 4, 0, false},
      {"12a4", 0, 2, 12, false},
      {"-12", 1, 2, 12, false},
      {" 12", 1, 2, 12, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Digits(c.text, c.pos, c.count), c.value) << c.text << " @" << c.pos << "+" << c.count;
    EXPECT_EQ(AllDigits(c.text), c.all_digits) << c.text;
  }
}

}  // namespace
}  // namespace vantorel
