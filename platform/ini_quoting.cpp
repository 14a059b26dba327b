#include "platform/ini_quoting.h"

#include <algorithm>

#include "platform/ini_profile.h"
#include "platform/text.h"

namespace vantorel {

namespace {

// What one character of the text becomes between the quotes; `i` moves past a CR LF pair.
std::string_view Stored(std::string_view text, std::size_t& i, IniQuoting rule) {
  const char c = text[i];
  const bool line_break = c == '\r' || c == '\n';
  if (rule == IniQuoting::kBreaksAsBlanks) {
    return line_break || c == '\0' ? std::string_view(" ") : text.substr(i, 1);
  }
  if (c == '"') return kCaptureTemplateQuote;
  if (line_break) {
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    return kCaptureTemplateLineBreak;
  }
  return c == '\0' ? std::string_view() : text.substr(i, 1);
}

}  // namespace

std::string IniQuotedText(std::string_view text, IniQuoting rule) {
  std::string stored;
  stored.reserve(std::min(text.size(), kIniValueCap) + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view piece = Stored(text, i, rule);
    const std::size_t piece_start = stored.size();
    stored.append(piece);
    if (stored.size() > kIniValueCap) {
      // Cut where a read would, never inside a character; an escape stays whole or goes.
      std::size_t keep = CutToUtf8Boundary(stored, kIniValueCap).size();
      if (piece.size() > 1 && keep > piece_start) keep = piece_start;
      stored.resize(keep);
      break;
    }
  }
  return stored;
}

std::string QuotedIniValue(std::string_view text, IniQuoting rule) {
  // Appended, not "\"" + text: g++ 12 at -O3 warns falsely (-Wrestrict) on that form.
  return std::string("\"").append(IniQuotedText(text, rule)).append("\"");
}

}  // namespace vantorel
