// A settings file is outside input: any bytes must read without a crash, and a write into
// any file must read back as written while keeping every other section readable as before.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = [] {
    vantorel::SetIniFlushToDisk(false);
    return vantorel::PrivateTempFolder() + "/fuzz.ini";
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!vantorel::WriteFileAtomic(file, bytes)) std::abort();

  for (const std::string& section : vantorel::IniSectionNames(file)) {
    for (const std::string& key : vantorel::IniSectionKeys(file, section)) {
      const std::string value = vantorel::IniRead(file, section, key, "");
      if (value.size() > vantorel::kIniValueCap) std::abort();
      vantorel::ReadNumber(value);
    }
  }
  const std::string before_other = vantorel::IniRead(file, "Other", "Key", "<none>");
  if (!vantorel::IniWrite(file, "ZENTHA", "FileDir", "\"/tmp/x \"")) std::abort();
  if (vantorel::IniRead(file, "zentha", "filedir", "") != "/tmp/x ") std::abort();
  if (vantorel::IniRead(file, "Other", "Key", "<none>") != before_other) std::abort();
  if (!vantorel::IniWrite(file, "ZENTHA", "FileDir", std::nullopt)) std::abort();
  if (!vantorel::IniDeleteSection(file, "ZENTHA")) std::abort();
  if (vantorel::IniRead(file, "Other", "Key", "<none>") != before_other) std::abort();
  return 0;
}
