// Translate sees the language file as it is now on every call (an unchanged file is parsed once
// and then only its stamp is checked); this measures one call and the 84 calls the main window
// makes when it applies its texts, on a file of ~440 keys in GBK.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "state/language.h"

namespace {

using namespace vantorel;

struct LanguageFolder {
  LanguageFolder() {
    std::string pattern = PrivateTempFolder() + "/benchXXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    SetProgramFolder(folder);
    MakeDirectoryPath(folder + "/Language");
    std::string file = "[type]\r\ncharset=GBK\r\nname=bench\r\n[language]\r\n";
    for (int i = 0; i < 440; ++i) {
      // "\xC2\xB7\xBE\xB6" is two GBK characters; values of typical caption length.
      file +=
          "main.menu.key" + std::to_string(i) + "=&" + std::to_string(i % 10) + ".\xC2\xB7\xBE\xB6 caption text\r\n";
    }
    WriteFileAtomic(folder + "/Language/bench.lang", file);
    SetLanguage("bench", "GBK");
  }
  ~LanguageFolder() {
    SetProgramFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
};

void BM_TranslateOne(benchmark::State& state) {
  LanguageFolder language;
  for (auto _ : state) benchmark::DoNotOptimize(Translate("main.menu.key400", "default"));
}
BENCHMARK(BM_TranslateOne);

void BM_ApplyMainWindowTexts(benchmark::State& state) {
  LanguageFolder language;
  for (auto _ : state) {
    for (int i = 0; i < 84; ++i) benchmark::DoNotOptimize(Translate("main.menu.key" + std::to_string(i * 5), "x"));
  }
}
BENCHMARK(BM_ApplyMainWindowTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
