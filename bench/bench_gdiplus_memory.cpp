// Resident memory across create/release cycles of every drawing-object wrapper, measured after
// the first 100 cycles (the library's own caches fill during those). Run by hand:
//   build/bench/bench_gdiplus_memory
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_region.h"

namespace {

using namespace vantorel;

// Reads the second field of /proc/self/statm, the resident page count, and scales it by the page
// size in kB. For example, 2,000 pages × (4096 / 1024) = 8,000 kB. A failed open or parse yields
// 0.
long ResidentKilobytes() {
  long pages_total = 0, pages_resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(f);
  }
  return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Each wrapper is created and used once and goes out of scope at the end of the cycle. Only the
// family and the graphics are deleted by explicit calls.
void OneCycle() {
  GdipImage image;
  image.CreateBitmap(64, 64);
  GdipGraphics graphics;
  graphics.FromImage(image);
  graphics.SetSmoothingMode(4);
  GdipPen pen;
  pen.Create(0xFFFF0000, 1.5f);
  pen.SetDashArray({3.0f, 3.0f});
  GdipSolidBrush brush;
  brush.Create(0xFF0000FF);
  GdipFont font;
  font.CreateByName("DejaVu Sans", 12.0f, 0, 2);
  GdipStringFormat format;
  format.Create(0);
  GdipFontFamily family;
  family.CreateFromName("DejaVu Sans");
  GdipFontCollection collection;
  collection.GetFamilyCount();
  GdipRegion region;
  region.CreateRect({1, 2, 30, 40});
  graphics.DrawLine(pen, 0, 0, 60, 60);
  graphics.FillEllipse(brush, 10, 10, 7, 7);
  graphics.DrawString("台风 Typhoon", font, brush, {0, 0, 64, 20}, format);
  // The PNG save and reload also exercise the encoder and decoder in each cycle.
  std::vector<uint8_t> png = image.SaveToBytes(kGdipPngFormat);
  GdipImage loaded;
  loaded.LoadFromBytes(png);
  family.Delete();  // a family is released explicitly
  graphics.Delete();
}

void BM_WrapperCycles(benchmark::State& state) {
  GdipSessionStartup();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) OneCycle();
    // The baseline is read only after 100 cycles, so growth_kB covers just the following 900
    // cycles.
    long after_100 = ResidentKilobytes();
    for (int i = 100; i < 1000; ++i) OneCycle();
    long after_1000 = ResidentKilobytes();
    state.counters["rss_after_100_kB"] = static_cast<double>(after_100);
    state.counters["rss_after_1000_kB"] = static_cast<double>(after_1000);
    state.counters["growth_kB"] = static_cast<double>(after_1000 - after_100);
  }
  GdipSessionShutdown();
}
// One iteration is enough because the body runs its own 1,000 cycles, and the counters hold the
// readings of that single run.
BENCHMARK(BM_WrapperCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
