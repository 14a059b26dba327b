// libFuzzer target: the shared field splitter, trimming and number reader. The pieces
// joined back with the separator must give the text again (less a final empty piece).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int limit = data[0] % 50;  // 0: no limit
  const std::string_view sep = (data[1] & 1) ? std::string_view(",") : std::string_view("\r\n");
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto pieces = vantorel::SplitView(text, sep, limit);
  if (limit > 0 && pieces.size() > static_cast<std::size_t>(limit)) std::abort();
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += sep;
    joined += pieces[i];
  }
  if (limit == 0) {
    std::string expected(text);
    if (expected.ends_with(sep)) expected.resize(expected.size() - sep.size());
    if (joined != expected) std::abort();
  } else if (!text.starts_with(joined)) {
    std::abort();
  }
  for (const std::string_view piece : pieces) {
    const std::string_view trimmed = vantorel::TrimView(piece);
    if (trimmed.size() > piece.size()) std::abort();
    vantorel::ReadNumber(trimmed);
  }
  return 0;
}
