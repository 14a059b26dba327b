// The anti-aliased VKSR look with radii, pause 0, the "Map.png" writer on its worker as in
// the program. Times are ratios to one libpng encoding of the same map at the fast level
// (the writer's reference), measured in the same run; memory is the peak resident size of a
// process that does nothing else.
//   BM_ThirteenStormsScale3   the 13 real b-decks on one map at scale 3 (5400 x 2700), until
//                             the last storm is painted. Bar: ratio <= 6.
//   BM_HalongScale10          Halong (bwp112014) at scale 10 (18000 x 9000), from a bare map
//                             to the painted storm. Bar: ratio <= 1.
//   BM_HalongScale10Memory    the same run in a process of its own. Bar: peak <= 2.0 GB.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_anti_aliased_map
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "bench/bench_support.h"
#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/draw/gdip_anti_aliased_layer.h"
#include "mapview/draw/map_surface.h"
#include "mapview/map_picture.h"
#include "mapview/map_png_writer.h"
#include "mapview/recording_map_view_host.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/cpu_cores.h"
#include "platform/file_io.h"
#include "platform/png_writer.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"

namespace vantorel {
namespace {

constexpr int kRepeats = 3;

std::string MapPicture(int scale) {
  return std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/nasa/nasa_" + std::to_string(scale) + ".jpg";
}

std::vector<std::string> Decks(bool halong_only) {
  std::vector<std::string> decks;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VANTOREL_TESTDATA_DIR) + "/atcf")) {
    if (entry.path().extension() != ".dat") continue;
    if (!halong_only || entry.path().filename() == "bwp112014.dat") decks.push_back(entry.path().string());
  }
  std::sort(decks.begin(), decks.end());
  return decks;
}

// One libpng encoding of the map picture of this scale at the fast level, as the program's
// single-threaded writer does it: the reference the bars are measured against.
double ReferenceEncodeSeconds(int scale) {
  const auto picture = DecodePicture(ReadWholeFile(MapPicture(scale)).value_or(std::string()));
  if (!picture) return 0;
  const PngPixels pixels{picture->pixels.data(), picture->width, picture->width, picture->height};
  return MedianSeconds(kRepeats, [&] { benchmark::DoNotOptimize(EncodePng(pixels, PngLayout::kRgb24, 1)); });
}

// The program's map at `scale` with the anti-aliased VKSR look and radii, the writer on its worker.
class AntiAliasedRun {
 public:
  AntiAliasedRun(int scale, int width, int height)
      : folder_(MakeBenchProgramFolder("bench_aa_map", "[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoDraw=1\r\n")),
        canvas_(nullptr, width, height),
        host_(canvas_, 1280, 800) {
    scoped_ = std::make_unique<ScopedServices>(&services_);
    GdipSessionStartup();
    map_bytes_ = ReadWholeFile(MapPicture(scale)).value_or(std::string());
    host_.set_record_calls(false);
    SetMapViewHost(&host_);
    ResetGlobals();
    ResetOptions();
    AppOptions().view_mode = 1;
    AppOptions().radii = 0;
    SetFixPauseMilliseconds(0);
    SetAntiAliasedLayer(&ProgramAntiAliasedLayer());
    DriverHooks().draw_best_track = [](const std::string& path, int pass) { DrawBestTrack(path, pass); };
    MapPngCache().SetOnWorker(true);
  }
  ~AntiAliasedRun() {
    MapPngCache().SetOnWorker(false);
    DriverHooks() = DrawingDriverHooks{};
    SetAntiAliasedLayer(nullptr);
    SetMapViewHost(nullptr);
    ReleaseMapSurface();
    ReleaseMapDrawingObjects();
    GdipSessionShutdown();
    SetProgramFolder("");
    std::filesystem::remove_all(folder_);
  }

  // A bare map, as after a change of scale: the canvas shows the picture, MapImage is gone.
  void BareMap() {
    MapPngCache().WaitAll();
    ReleaseMapSurface();
    canvas_.SetBackgroundPicture({});
    canvas_.SetBackgroundPicture(map_bytes_);
  }
  // Until DrawQueuedFiles returns: the last storm is painted; "Map.png" may still be on its way.
  void Draw(const std::vector<std::string>& decks) {
    Globals().open_file_queue = decks;
    DrawQueuedFiles();
  }
  int Messages() const { return static_cast<int>(services_.CountOf("message")); }

 private:
  std::string folder_;
  ScriptedServices services_;
  std::unique_ptr<ScopedServices> scoped_;
  QtCanvas canvas_;
  RecordingMapViewHost host_;
  std::string map_bytes_;
};

// Median times of runs until the last storm is painted, and until "Map.png" is written too.
struct RunTimes {
  double painted = 0;
  double written = 0;
};
RunTimes TimeRuns(const std::function<void()>& run, const std::function<void()>& between) {
  std::vector<double> painted, written;
  for (int i = 0; i < kRepeats; ++i) {
    between();
    const auto start = std::chrono::steady_clock::now();
    run();
    painted.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    WaitForMapPng();
    written.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(painted.begin(), painted.end());
  std::sort(written.begin(), written.end());
  return {painted[painted.size() / 2], written[written.size() / 2]};
}

void Report(benchmark::State& state, double reference, const RunTimes& times, const AntiAliasedRun& run) {
  state.SetIterationTime(times.painted);
  state.counters["reference_ms"] = reference * 1000;
  state.counters["painted_ms"] = times.painted * 1000;
  state.counters["ratio"] = times.painted / reference;
  state.counters["written_ratio"] = times.written / reference;
  state.counters["messages"] = run.Messages();
  state.counters["cores"] = UsableCores();
}

void BM_ThirteenStormsScale3(benchmark::State& state) {
  const double reference = ReferenceEncodeSeconds(3);
  AntiAliasedRun run(3, 5400, 2700);
  const std::vector<std::string> decks = Decks(false);
  run.BareMap();
  run.Draw(decks);  // warm: the surface is made once, as in a session
  for (auto _ : state) {
    Report(state, reference, TimeRuns([&] { run.Draw(decks); }, [] { WaitForMapPng(); }), run);
  }
}

void BM_HalongScale10(benchmark::State& state) {
  const double reference = ReferenceEncodeSeconds(10);
  AntiAliasedRun run(10, 18000, 9000);
  const std::vector<std::string> decks = Decks(true);
  for (auto _ : state) {
    Report(state, reference, TimeRuns([&] { run.Draw(decks); }, [&] { run.BareMap(); }), run);
  }
}

// The run alone, for the memory figure of the process that runs it.
void BM_HalongScale10Alone(benchmark::State& state) {
  AntiAliasedRun run(10, 18000, 9000);
  const std::vector<std::string> decks = Decks(true);
  run.BareMap();
  for (auto _ : state) run.Draw(decks);
  WaitForMapPng();
  state.counters["peak_GB"] = static_cast<double>(OwnPeakRssKb()) / (1024.0 * 1024.0);
  LeavePeakForParent();
}

void BM_HalongScale10Memory(benchmark::State& state) {
  for (auto _ : state) {
    const long peak_kb = ChildPeakRssKb("^BM_HalongScale10Alone/");
    if (peak_kb <= 0) state.SkipWithError("the measuring process failed");
    state.counters["peak_GB"] = static_cast<double>(peak_kb) / (1024.0 * 1024.0);
  }
}

BENCHMARK(BM_HalongScale10Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThirteenStormsScale3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HalongScale10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HalongScale10Alone)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) { return vantorel::RunQtBenchmarks(argc, argv); }
