#pragma once
// Text and number rules shared by every reader and writer of the program's files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// Splits at every occurrence of `sep`. Every piece before a separator counts, also an
// empty one; the rest after the last separator counts only when it is not empty; an
// empty text gives no pieces. With limit > 0 only the first `limit` pieces are kept.
std::vector<std::string> SplitText(std::string_view text, std::string_view sep, int limit = 0);

// Same rule, without copying: the pieces point into `text`.
std::vector<std::string_view> SplitView(std::string_view text, std::string_view sep, int limit = 0);

// Removes ASCII blanks and the full-width blank U+3000 at both ends; tabs, CR and LF stay.
std::string_view TrimView(std::string_view text);
std::string TrimText(std::string_view text);

// Removes spaces and tabs at both ends, the blanks a profile ignores around its section
// names, keys and values; CR, LF and the full-width blank stay.
std::string_view TrimSpacesAndTabs(std::string_view text);

// Reads a number from the start of the text: optional sign, digits, optional fraction,
// optional exponent. "123N" reads 123; a text that does not start with a number reads 0.
// No hex, nan or inf.
double ReadNumber(std::string_view text);

// Truncation toward zero, saturating at the type's range; NaN gives 0.
std::int32_t TruncToInt(double value);
std::int64_t TruncToInt64(double value);

// The nearest whole number, halves up (floor(value + 0.5), so -2.5 gives -2), saturating at
// the type's range; NaN gives 0. The int one is always TruncToInt of the 64-bit one.
std::int32_t RoundHalfUpToInt(double value);
std::int64_t RoundHalfUpToInt64(double value);

// 1e-7 tolerance: "greater" only when more than 1e-7 above, "zero" when |v| <= 1e-7.
inline constexpr double kTolerance = 1e-7;
bool IsGreater(double value, double limit);
bool IsZero(double value);

// Rounds to `places` decimal places, halves away from zero.
double RoundHalfAway(double value, int places);

// "%.6g" of the value as a single-precision number, and "%.13g" of a double,
// both as in the C locale whatever the process locale is.
std::string FormatSingle(double value);
std::string FormatDouble(double value);
// printf-style "%.<precision>g" in the C locale.
std::string FormatGeneral(double value, int precision);
// "%.<places>f" in the C locale.
std::string FormatFixed(double value, int places);

// The integer in decimal, zero-padded on the left to `width` (as "%0<width>d"; the sign
// counts in the width).
std::string ZeroPad(long long value, int width);

// ASCII-only case folding, for names and patterns: only A-Z and a-z change, every other byte
// (a UTF-8 sequence's too) stays as it is.
constexpr char AsciiLowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

// ASCII digits and letters only: no sign, no blank, no locale.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Whether the text is one or more ASCII digits.
bool AllDigits(std::string_view text);
// The number the `count` characters at `pos` write, which the caller has checked are digits.
// At most 9 are read, so it fits an int; characters past the end of the text are not read.
int Digits(std::string_view text, std::size_t pos, std::size_t count);

// Drops a trailing incomplete UTF-8 sequence, so a cut never splits a character.
std::string_view CutToUtf8Boundary(std::string_view text, std::size_t max_bytes);

// UTF-8 bytes, for every scan of the program's text: a continuation byte (10xxxxxx) carries on
// a character; a lead byte announces its character's length (1 for ASCII, 2 to 4), and a byte
// that starts no character (a continuation byte, 0xF8 and above) announces 0.
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
constexpr std::size_t Utf8LeadLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}
// The length of the character at text[i] (i inside the text): the lead byte's length when the
// text holds that many bytes from i, all after the first continuation bytes; otherwise 1, the
// byte standing alone. Overlong forms and surrogates pass: decoders check the value themselves.
std::size_t Utf8CharLength(std::string_view text, std::size_t i);

}  // namespace vantorel
