// Remote pages and FTP listings are hostile input: the scrapers must never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/internet_client.h"
#include "online/remote_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& item : vantorel::ParseDirectoryPage(text)) {
    if (!vantorel::IsSafeBdeckFileName(std::string_view(item).substr(0, 13))) __builtin_trap();
  }
  for (const std::string& item : vantorel::ParseMirrorPage(text)) {
    if (!vantorel::IsSafeBdeckFileName(std::string_view(item).substr(0, 13))) __builtin_trap();
  }
  (void)vantorel::ParseMlsdLine(text);
  (void)vantorel::ParseListLine(text, 2024, 6);
  (void)vantorel::SplitFtpAddress(text);
  return 0;
}
