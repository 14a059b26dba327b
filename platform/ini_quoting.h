#pragma once
// A text written as a double-quoted profile value, so that IniRead gives it back as it was:
// blanks at either end and quotes inside kept, and the closing quote always there. A value is
// one line of the file, so a line break cannot stay one; each rule says what it becomes. Every
// writer of a quoted value comes here, so no file stores an unclosed quote.
#include <string>
#include <string_view>

namespace vantorel {

enum class IniQuoting {
  // Folders, storm ids and names, colour triples, remark texts and lists, the "Result" flags:
  // every CR, LF and NUL becomes a blank, so a text from outside never starts a key of its own
  // and reads back with a blank where each break was.
  kBreaksAsBlanks,
  // The capture text templates ("images" "TextA", "TextB") keep their lines through escapes:
  // a line break (CR LF, a lone LF or a lone CR) is stored as kCaptureTemplateLineBreak, a
  // double quote as kCaptureTemplateQuote, and a NUL is dropped.
  kCaptureTemplate,
};

inline constexpr std::string_view kCaptureTemplateLineBreak = "\\n";  // backslash and n
inline constexpr std::string_view kCaptureTemplateQuote = "~~";

// The text as it stands between the quotes: changed by the rule, then cut to what a read gives
// back (kIniValueCap bytes), never inside a character or an escape.
std::string IniQuotedText(std::string_view text, IniQuoting rule);
// The same enclosed in double quotes, ready for IniWrite.
std::string QuotedIniValue(std::string_view text, IniQuoting rule = IniQuoting::kBreaksAsBlanks);

}  // namespace vantorel
