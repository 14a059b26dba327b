// libFuzzer target: b-deck or forecast text -> wind-radii file; the first byte picks the mode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "tracks/radii_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no mode byte, so it is skipped before data[0] is read.
  if (size == 0) return 0;
  using vantorel::RadiiMode;
  constexpr RadiiMode kModes[] = {RadiiMode::kAll, RadiiMode::kLast, RadiiMode::kTropical};
  // The first byte picks the mode modulo the three entries, e.g. byte 4 gives 4 % 3 = 1, kLast.
  const RadiiMode mode = kModes[data[0] % std::size(kModes)];
  // The rest of the input, without the mode byte, is the converter's text.
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string rad = vantorel::BdeckToRadiiText(text, mode);
  // std::abort makes libFuzzer report the input as a crash: any non-empty output must end in CRLF.
  if (!rad.empty() && !rad.ends_with("\r\n")) std::abort();
  // The output is bounded by a constant factor of the input size plus a fixed slack.
  if (rad.size() > text.size() * vantorel::kRadiiOutputFactor + vantorel::kRadiiOutputSlack) std::abort();
  return 0;
}
