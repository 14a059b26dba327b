// libFuzzer target: b-deck text -> track file and its summary.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tracks/bdeck_converter.h"
#include "tracks/track_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string tcl = vantorel::BdeckToTclText(text);
  // Whatever the bytes, even none, the converted text must open with the "@ TCL 1.1" header and
  // end in CRLF; the abort makes libFuzzer report the input.
  if (!tcl.starts_with("@ TCL 1.1") || !tcl.ends_with("\r\n")) std::abort();
  vantorel::BdeckSummary summary;
  vantorel::SummariseBdeck(text, summary);
  if (text.size() >= 8) {
    // The input splits into two halves for the two arguments, e.g. 9 bytes into 4 and 5.
    const std::size_t half = text.size() / 2;
    vantorel::BasinRegionCode(text.substr(0, half), text.substr(half));
  }
  return 0;
}
