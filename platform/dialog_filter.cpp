#include "platform/dialog_filter.h"

#include <vector>

#include "platform/text.h"

namespace vantorel {

namespace {

// The characters the dialog reads inside the last parentheses of an entry; anything else would
// end the patterns early or make the whole entry its own pattern.
bool IsPatternCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("_.,*?+#-[]@{}/!<>$%&=^~:").find(c) != std::string_view::npos;
}

bool IsReadablePattern(std::string_view pattern) {
  for (const char c : pattern) {
    if (!IsPatternCharacter(c)) return false;
  }
  return !pattern.empty();
}

std::string OneLine(std::string description) {
  for (char& c : description) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return description;
}

}  // namespace

std::string DialogFilterFromPairs(std::string_view pairs) {
  const std::vector<std::string> parts = SplitText(pairs, "|");
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns;
    for (const std::string& raw : SplitText(parts[i + 1], ";")) {
      const std::string pattern = TrimText(raw);
      if (!IsReadablePattern(pattern)) continue;
      if (!patterns.empty()) patterns += ' ';
      patterns += pattern;
      const std::string upper = AsciiUpper(pattern);
      if (upper != pattern) patterns += ' ' + upper;
    }
    if (patterns.empty()) continue;
    if (!out.empty()) out += ";;";
    out += OneLine(parts[i]) + " (" + patterns + ")";
  }
  return out;
}

}  // namespace vantorel
