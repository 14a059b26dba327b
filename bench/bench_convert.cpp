// Converter throughput, text to text in memory (file writes excluded), in MB of input per
// second. Every ATCF test file is converted in each iteration; the "large" case runs a
// 50 MB b-deck made of copies of the real files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "tracks/bdeck_converter.h"
#include "tracks/forecast_converter.h"
#include "tracks/radii_converter.h"
#include "tracks/track_summary.h"

namespace {

using namespace vantorel;

// Built once, on first call, through a function-local static: every ".dat" file in the atcf test
// folder, then the two forecast files. A file that fails to read is skipped, so the list can be
// shorter than the paths. Directory order is unspecified, so the file order can differ between
// machines.
const std::vector<std::string>& TestFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::directory_iterator(std::string(VANTOREL_TESTDATA_DIR) + "/atcf")) {
      if (e.path().extension() == ".dat") paths.push_back(e.path());
    }
    for (const char* fst : {"wp092014_forecast.fst", "sh172014_forecast.fst"}) {
      paths.emplace_back(std::string(VANTOREL_SOURCE_DIR) + "/tests/data/tracks/" + fst);
    }
    for (const auto& p : paths) {
      if (auto text = ReadWholeFile(p.string())) out.push_back(std::move(*text));
    }
    return out;
  }();
  return files;
}

const std::string& LargeBdeck() {
  static const std::string text = [] {
    std::string out;
    // Whole passes over all test files are appended until the text reaches 50 << 20 = 52,428,800
    // bytes. The check runs only between passes, so the result usually ends a little past that
    // size.
    while (out.size() < (std::size_t{50} << 20)) {
      for (const auto& f : TestFiles()) out += f;
    }
    return out;
  }();
  return text;
}

template <typename Convert>
void RunOver(benchmark::State& state, const std::vector<std::string>& files, Convert convert) {
  // Input size is summed once, before timing. SetBytesProcessed multiplies it by the iteration
  // count, so the reported rate counts input bytes, not output bytes. For example, 2 MB of files
  // over 10 iterations gives 20 MB.
  std::size_t bytes = 0;
  for (const auto& f : files) bytes += f.size();
  for (auto _ : state) {
    // DoNotOptimize keeps each result, so the compiler cannot drop the conversion as unused.
    for (const auto& f : files) benchmark::DoNotOptimize(convert(f));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

const auto kTcl = [](const std::string& t) { return BdeckToTclText(t); };
// A fresh summary object is filled on every call, so no state carries over between files.
const auto kSummary = [](const std::string& t) {
  BdeckSummary s;
  return SummariseBdeck(t, s);
};
const auto kRadii = [](const std::string& t) { return BdeckToRadiiText(t, RadiiMode::kAll); };
const auto kRadiiTropical = [](const std::string& t) { return BdeckToRadiiText(t, RadiiMode::kTropical); };
const auto kLog = [](const std::string& t) { return FstToLogText(t); };

void BM_BdeckToTcl(benchmark::State& s) { RunOver(s, TestFiles(), kTcl); }
void BM_SummariseBdeck(benchmark::State& s) { RunOver(s, TestFiles(), kSummary); }
void BM_BdeckToRadii(benchmark::State& s) { RunOver(s, TestFiles(), kRadii); }
void BM_BdeckToRadiiTropical(benchmark::State& s) { RunOver(s, TestFiles(), kRadiiTropical); }
void BM_FstToLog(benchmark::State& s) { RunOver(s, TestFiles(), kLog); }
// All three converters and the summary on every file, as a download would run them;
// MB/s of input, each file counted once.
void BM_AllConverters(benchmark::State& s) {
  // The three output sizes are added and returned, which keeps all three conversions in use. Each
  // input is still counted once, although three converters read it.
  RunOver(s, TestFiles(), [](const std::string& t) {
    return BdeckToTclText(t).size() + BdeckToRadiiText(t, RadiiMode::kAll).size() + FstToLogText(t).size();
  });
}
// The braced list copies the 50 MB text into a one-element vector before RunOver starts timing.
void BM_BdeckToTcl50MB(benchmark::State& s) { RunOver(s, {LargeBdeck()}, kTcl); }
void BM_BdeckToRadii50MB(benchmark::State& s) { RunOver(s, {LargeBdeck()}, kRadii); }
void BM_FstToLog50MB(benchmark::State& s) { RunOver(s, {LargeBdeck()}, kLog); }

BENCHMARK(BM_BdeckToTcl);
BENCHMARK(BM_SummariseBdeck);
BENCHMARK(BM_BdeckToRadii);
BENCHMARK(BM_BdeckToRadiiTropical);
BENCHMARK(BM_FstToLog);
BENCHMARK(BM_AllConverters);
BENCHMARK(BM_BdeckToTcl50MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BdeckToRadii50MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FstToLog50MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
