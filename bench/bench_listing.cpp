// The remote listing's parsers and sort on listings far larger than any server sends today:
// a mirror page (all items timed, or half of them dropped for want of a time) and a directory
// page of 32 MB (the body cap) and an FTP folder of 80,000 entries. Each must stay well within
// a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "online/remote_listing.h"
#include "platform/input_limits.h"

namespace {

using namespace vantorel;

// The largest page a transfer hands over, in MB.
constexpr std::int64_t kBodyCapMb = static_cast<std::int64_t>(kMaxDownloadBodyBytes >> 20);

// A mirror page of about `bytes`: one line of names, one line of their times. With
// `every_other_untimed`, every second time is not a time, so half the items are dropped.
std::string MirrorPage(std::size_t bytes, bool every_other_untimed = false) {
  const std::size_t count = bytes / 38;
  std::string names = "<title>Orbenwick</title>\nvar FN = new Array(";
  std::string times = "var LM = new Array(";
  names.reserve(count * 16 + 64);
  times.reserve(count * 22 + 64);
  char name[32];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "\"bwp%02u%04u.dat\",", static_cast<unsigned>(i % 100),
                  static_cast<unsigned>(1000 + (i / 100) % 9000));
    names += name;
    times += every_other_untimed && i % 2 == 1 ? "\"not a time here..\"," : "\"2023-09-15 12:00:00\",";
  }
  return names + ");\n" + times + ");\n";
}

// A directory page of about `bytes`, one file per line.
std::string DirectoryPage(std::size_t bytes) {
  const std::string row =
      "<tr><td valign=\"top\"><img src=\"/icons/unknown.gif\" alt=\"[   ]\"></td><td><a "
      "href=\"bwp012023.dat\">bwp012023.dat</a></td><td align=\"right\">15-Sep-2023 12:00  </td><td "
      "align=\"right\"> 19K</td></tr>\n";
  std::string page;
  page.reserve(bytes + row.size());
  while (page.size() < bytes) page += row;
  return page;
}

void BM_MirrorPage(benchmark::State& state) {
  const std::string page = MirrorPage(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(ParseMirrorPage(page));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_MirrorPage)->Arg(6)->Arg(kBodyCapMb)->Unit(benchmark::kMillisecond);

// Half the items have no valid time and are dropped: the filter must not move the rest for each.
void BM_MirrorPageHalfDropped(benchmark::State& state) {
  const std::string page = MirrorPage(static_cast<std::size_t>(state.range(0)) << 20, true);
  std::size_t kept = 0;
  for (auto _ : state) {
    const std::vector<std::string> items = ParseMirrorPage(page);
    kept = items.size();
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["kept"] = static_cast<double>(kept);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_MirrorPageHalfDropped)->Arg(6)->Arg(kBodyCapMb)->Unit(benchmark::kMillisecond);

void BM_DirectoryPage(benchmark::State& state) {
  const std::string page = DirectoryPage(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(ParseDirectoryPage(page));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_DirectoryPage)->Arg(kBodyCapMb)->Unit(benchmark::kMillisecond);

void BM_SortFtpListing(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ListingTime> times;
    std::vector<int> attributes;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      times.push_back({2000 + i % 24, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0});
      attributes.push_back(0);
      names.push_back("bwp" + std::to_string(100000 + i) + ".dat");
    }
    state.ResumeTiming();
    SortByListingTime(times, true, &attributes, &names);
    benchmark::DoNotOptimize(names.data());
  }
}
BENCHMARK(BM_SortFtpListing)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
