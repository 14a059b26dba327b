// libFuzzer target: forecast text -> forecast file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tracks/forecast_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string log = vantorel::FstToLogText(text);
  // An empty result is allowed; any other output must end in CRLF, or the abort makes libFuzzer
  // report the input.
  if (!log.empty() && !log.ends_with("\r\n")) std::abort();
  return 0;
}
