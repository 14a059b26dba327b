// Language files come from users: any bytes, in any declared charset, must give texts without
// a crash, and a translation can never change the placeholders a formatted text is filled by.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/program_folder.h"
#include "state/language.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    vantorel::SetIniFlushToDisk(false);
    const std::string f = vantorel::PrivateTempFolder() + "/fuzz_language";
    vantorel::MakeDirectoryPath(f + "/Language");
    vantorel::SetProgramFolder(f);
    return f;
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string file = folder + "/Language/Fuzz.lang";
  if (!vantorel::WriteFileAtomic(file, bytes)) std::abort();

  // The charset the file declares, as the language window takes it.
  if (!vantorel::SaveLanguageChoice("Fuzz")) std::abort();
  for (const std::string& key : vantorel::IniSectionKeys(file, "language")) {
    (void)vantorel::Translate(key);
    const std::string filled = vantorel::TranslateFormat(key, "%s: %d", {std::string("<name>"), std::int64_t{7}});
    if (filled.find("<name>") == std::string::npos || filled.find('7') == std::string::npos) std::abort();
  }
  (void)vantorel::Translate("main.menu.file.open", "打开");
  // The same file read in a few fixed charsets, stateful ones included.
  for (const char* charset : {"GB18030", "UTF-8", "BIG5", "ISO-2022-JP", "UTF-16", "UTF-7"}) {
    vantorel::TextSource source;
    source.charset = charset;
    for (const std::string& key : vantorel::IniSectionKeys(file, "language")) {
      (void)vantorel::Translate(key, std::string_view("default"), source);
    }
  }
  (void)vantorel::ConvertToUtf8(bytes, "GB18030", true);
  (void)vantorel::ExpandLineBreaks(bytes);
  vantorel::SaveLanguageChoice(vantorel::kDefaultLanguage);
  return 0;
}
