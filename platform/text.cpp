/*
 * Implements the split, trim, number, rounding, formatting, case and UTF-8 rules declared in
 * text.h as free functions with no shared state beyond the full-width blank that the trims look
 * for. Reading goes through std::from_chars and printing through std::to_chars, so neither depends
 * on the process locale. The rounding helpers reach their saturation through TruncToInt and
 * TruncToInt64, and the split that copies is built on the one that does not.
 */
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vantorel {

namespace {
constexpr std::string_view kFullWidthBlank = "\xE3\x80\x80";  // U+3000 in UTF-8
}

// Trace "a,,b," with ",": the pieces are "a", "" and "b". After the last comma start equals the
// size, so find gives npos and the empty rest is not added.
std::vector<std::string_view> SplitView(std::string_view text, std::string_view sep, int limit) {
  std::vector<std::string_view> pieces;
  if (text.empty()) return pieces;
  if (sep.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  std::size_t start = 0;
  const bool single = sep.size() == 1;
  while (true) {
    // The limit is checked before each search, so the text after the limit-th piece is dropped,
    // not folded into the last piece: "a,b,c" with limit 2 gives "a" and "b".
    if (limit > 0 && static_cast<int>(pieces.size()) >= limit) return pieces;
    // One-byte separators (",", " ") are the common case of every track reader: memchr.
    const std::size_t at = single ? text.find(sep.front(), start) : text.find(sep, start);
    if (at == std::string_view::npos) {
      if (start < text.size()) pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

std::vector<std::string> SplitText(std::string_view text, std::string_view sep, int limit) {
  std::vector<std::string> out;
  for (std::string_view piece : SplitView(text, sep, limit)) out.emplace_back(piece);
  return out;
}

std::string_view TrimView(std::string_view text) {
  // Fast exit for the usual field with nothing to trim.
  if (text.empty()) return text;
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  // The full-width blank begins with byte 0xE3 and ends with 0x80, so when neither end is a space
  // or one of those bytes there is nothing to trim.
  if (first != ' ' && first != 0xE3 && last != ' ' && last != 0x80) return text;
  while (true) {
    if (!text.empty() && text.front() == ' ') {
      text.remove_prefix(1);
    } else if (text.starts_with(kFullWidthBlank)) {
      text.remove_prefix(kFullWidthBlank.size());
    } else {
      break;
    }
  }
  while (true) {
    if (!text.empty() && text.back() == ' ') {
      text.remove_suffix(1);
    } else if (text.ends_with(kFullWidthBlank)) {
      text.remove_suffix(kFullWidthBlank.size());
    } else {
      break;
    }
  }
  return text;
}

std::string TrimText(std::string_view text) { return std::string(TrimView(text)); }

std::string_view TrimSpacesAndTabs(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

double ReadNumber(std::string_view text) {
  // Find the longest prefix of the form [+-]digits[.digits][(e|E)[+-]digits].
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits_start = i;
  while (i < n && IsDigit(text[i])) ++i;
  std::size_t mantissa_digits = i - digits_start;
  if (i < n && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < n && IsDigit(text[j])) ++j;
    mantissa_digits += j - i - 1;
    if (mantissa_digits > 0) i = j;
  }
  // A lone sign, a lone point or a non-number has no mantissa digits and reads 0 before from_chars
  // runs. A point counts only with digits on one side, so ".5" reads 0.5.
  if (mantissa_digits == 0) return 0.0;
  std::size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exp_start = j;
    while (j < n && IsDigit(text[j])) ++j;
    // An exponent letter with no digits after it stays outside the parsed range, so "3e" and "3e+"
    // both read 3.
    if (j > exp_start) end = j;
  }
  // from_chars takes no leading '+'.
  std::size_t from = (text[0] == '+') ? 1 : 0;
  double value = 0.0;
  const auto result = std::from_chars(text.data() + from, text.data() + end, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range: strtod gives +-HUGE_VAL for too large and 0 for too small. Which one it
    // is follows from the decimal exponent of the first significant digit, not from the
    // sign of the written exponent ("0.000…1" with hundreds of zeros is tiny).
    const bool negative = text[0] == '-';
    // Trace "0.00012e-400": two zeros after the point give position -2 (the 1 itself, being after
    // the point, adds nothing), and exponent -400 makes the sum negative, so it reads 0. "123e400"
    // gives 3 + 400 > 0, infinity.
    long long position = 0;  // digits before the point, counted from the first non-zero one
    bool significant = false;
    bool after_point = false;
    std::size_t k = from;
    if (k < end && (text[k] == '-' || text[k] == '+')) ++k;
    for (; k < end && text[k] != 'e' && text[k] != 'E'; ++k) {
      if (text[k] == '.') {
        after_point = true;
        continue;
      }
      if (!significant && text[k] == '0') {
        if (after_point) --position;
        continue;
      }
      significant = true;
      if (!after_point) ++position;
    }
    long long exponent = 0;
    if (k < end) {
      ++k;
      const bool exp_negative = text[k] == '-';
      if (text[k] == '-' || text[k] == '+') ++k;
      for (; k < end; ++k) {
        // Accumulation stops once the exponent passes 1e8, so a long run of exponent digits cannot
        // overflow. The sign decision still holds, because the digit position cannot come near
        // that size.
        if (exponent < 100000000) exponent = exponent * 10 + (text[k] - '0');
      }
      if (exp_negative) exponent = -exponent;
    }
    if (!significant || position + exponent <= 0) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  // Any other error from from_chars reads as 0.
  if (result.ec != std::errc()) return 0.0;
  return value;
}

// The bounds compare as doubles. The static_cast is only reached strictly inside the int32 range,
// where it truncates toward zero: -3.9 gives -3.
std::int32_t TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int64_t TruncToInt64(double value) {
  if (std::isnan(value)) return 0;
  // 9223372036854775807.0 is not representable and becomes 2^63 as a double, so the first test
  // catches exactly the values the cast could not hold.
  if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// The floor is already whole, so the truncation only saturates it: the two widths agree.
std::int32_t RoundHalfUpToInt(double value) { return TruncToInt(std::floor(value + 0.5)); }
// 2.5 becomes floor(3.0) = 3; 2.4 becomes floor(2.9) = 2.
std::int64_t RoundHalfUpToInt64(double value) { return TruncToInt64(std::floor(value + 0.5)); }

// Both tests work on the difference: 1.0000002 is greater than 1, while 1.00000005 is not.
bool IsGreater(double value, double limit) { return value - limit > kTolerance; }
bool IsZero(double value) { return std::fabs(value) <= kTolerance; }

double RoundHalfAway(double value, int places) {
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, places);
  const double scaled = value * scale;
  // A scale that overflows the product leaves the value unrounded rather than turning it into
  // infinity.
  if (!std::isfinite(scaled)) return value;
  // Nudge by a relative epsilon so decimal halves stored slightly below .5 still round away.
  const double nudged = scaled + std::copysign(std::fabs(scaled) * 1e-12, scaled);
  // Trace 1.005 with 2 places: the product is 100.49999999999999. The nudge of about 1e-10 lifts
  // it past 100.5, round gives 101, and the result is 1.01.
  return std::round(nudged) / scale;
}

std::string FormatGeneral(double value, int precision) {
  char buffer[64];
  // std::to_chars with general format and a precision prints as printf's %g does. If the output
  // does not fit the buffer, the result is "0".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

std::string FormatSingle(double value) {
  // Beyond float's range the cast is undefined: such values print as the infinity they round to.
  constexpr double kFloatMax = static_cast<double>(std::numeric_limits<float>::max());
  if (std::isnan(value)) return FormatGeneral(value, 6);
  if (value > kFloatMax) return FormatGeneral(std::numeric_limits<double>::infinity(), 6);
  if (value < -kFloatMax) return FormatGeneral(-std::numeric_limits<double>::infinity(), 6);
  // Rounding through float first makes 0.1 print as "0.1", the six-digit form of the float nearest
  // it.
  return FormatGeneral(static_cast<double>(static_cast<float>(value)), 6);
}
std::string FormatDouble(double value) { return FormatGeneral(value, 13); }

std::string FormatFixed(double value, int places) {
  char buffer[512];
  // The buffer holds the 309 integer digits of the largest double plus a long fraction; output
  // that still does not fit returns "0".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLowerChar(c);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpperChar(c);
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// At most 9 characters are read: "1234567890" with count 12 gives 123456789. A run past the end of
// the text stops there.
int Digits(std::string_view text, std::size_t pos, std::size_t count) {
  int value = 0;
  count = std::min<std::size_t>(count, 9);
  for (std::size_t i = pos; i < text.size() && i - pos < count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Trace "aé" (61 C3 A9) cut to 2 bytes: the byte before the cut, C3, is a lead, so lead is 2. That
// lead needs 2 bytes from position 1, which reaches 3, past the cut, so the cut moves back to 1
// and gives "a".
std::string_view CutToUtf8Boundary(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t cut = max_bytes;
  // Step back over continuation bytes to the lead byte of the last character.
  std::size_t lead = cut;
  while (lead > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[lead - 1]))) --lead;
  // Every byte before the cut is a continuation byte.
  if (lead == 0) return text.substr(0, cut);  // no lead byte at all: not UTF-8, cut as bytes
  // A byte that starts no character (length 0) stays, as ASCII does.
  const std::size_t need = Utf8LeadLength(static_cast<unsigned char>(text[lead - 1]));
  if (need > 1 && (lead - 1) + need > cut) cut = lead - 1;
  return text.substr(0, cut);
}

// i must lie inside the text; text[i] is read unchecked.
std::size_t Utf8CharLength(std::string_view text, std::size_t i) {
  const std::size_t length = Utf8LeadLength(static_cast<unsigned char>(text[i]));
  if (length < 2 || i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if (!IsUtf8Continuation(static_cast<unsigned char>(text[i + k]))) return 1;
  }
  return length;
}

std::string ZeroPad(long long value, int width) {
  width = std::clamp(width, 0, 64);
  if (value < 0) {
    char buffer[96];
    // snprintf puts the minus sign inside the width: -5 with width 3 gives "-05".
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
  }
  // Every listing item passes here several times: digits by hand, not through printf.
  char digits[24];
  int n = 0;
  auto rest = static_cast<unsigned long long>(value);
  do {
    digits[n++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  // Trace 42 with width 5: digits holds "24" in reverse, three zeros are laid down, then "4" and
  // "2" are appended, giving "00042". A number wider than the width gets no padding and is never
  // cut.
  std::string text(static_cast<std::size_t>(std::max(width - n, 0)), '0');
  while (n > 0) text += digits[--n];
  return text;
}

}  // namespace vantorel
