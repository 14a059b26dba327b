// Settings reads at start (about forty keys) and the writes at exit (about thirty keys, each
// flushed to disk) over a settings file of typical size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/ini_profile.h"

namespace {

std::string MakeSettings() {
  const std::string file = vantorel::PrivateTempFolder() + "/bench-Settings.ini";
  std::string text;
  for (const char* section : {"ZENTHA", "TempMemory", "Lineset", "MarkColor", "images", "VKSRMode", "ZAV"}) {
    text.append("[").append(section).append("]\r\n");
    for (int i = 0; i < 12; ++i) {
      text.append("Key").append(std::to_string(i)).append("=\"value ").append(std::to_string(i)).append("\"\r\n");
    }
  }
  vantorel::WriteFileAtomic(file, text);
  return file;
}

void BM_IniRead(benchmark::State& state) {
  const std::string file = MakeSettings();
  for (auto _ : state) benchmark::DoNotOptimize(vantorel::IniRead(file, "ZAV", "Key11", ""));
}
BENCHMARK(BM_IniRead);

void BM_IniWriteFlushed(benchmark::State& state) {
  const std::string file = MakeSettings();
  int i = 0;
  for (auto _ : state) vantorel::IniWrite(file, "TempMemory", "Key5", std::to_string(++i));
}
BENCHMARK(BM_IniWriteFlushed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
