// The anti-aliased VKSR look with radii, pause 0, the "Map.png" writer on its worker as in
// the program. Times are ratios to one libpng encoding of the same map at the fast level
// (the writer's reference), measured in the same run; memory is the peak resident size of a
// process that does nothing else, in GB of 10^9 bytes.
//   BM_ThirteenStormsScale3   the 13 real b-decks on one map at scale 3 (5400 x 2700), until
//                             the last storm is painted; the median of three draws in one
//                             process. Bar: ratio <= 6.
//   BM_HalongScale10          Halong (bwp112014) at scale 10 (18000 x 9000), from a bare map
//                             to the painted storm; the median of three draws in one process.
//                             Bar: ratio <= 1.
//   BM_HalongScale10Memory    the same run in a process of its own. Bar: peak <= 2.0 GB.
//   BM_HideShowScale10Memory  the storm drawn at scale 10, then the map hidden and shown
//                             again, in a process of its own. Bar: peak <= 2.0 GB.
//   BM_FirstDrawScale10       the first draw in a new process, five processes: each shows the
//                             bare scale-10 map (timed apart: bare_ms, and its peak bare_GB),
//                             then draws Halong once (first_ms, peak first_GB). Its reference
//                             is the first encode in a process of its own that has decoded
//                             the map (first_reference_ms); first_touch_ms is the first write
//                             of the full-size buffer the draw cannot do without (the bitmap),
//                             beside a bare map. Each process starts after a 3 s pause.
//                             Medians. Bars: first ratio <= 1, first_GB <= 2.0.
//   BM_FirstDrawThirteenScale3  the same for the 13 storms at scale 3. Bar: first ratio <= 2.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_anti_aliased_map
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

#include "bench/bench_load.h"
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
#include "platform/file_stamp.h"
#include "platform/large_memory.h"
#include "platform/png_writer.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"

namespace vantorel {
namespace {

constexpr int kRepeats = 3;
constexpr int kFreshProcesses = 5;
constexpr double kBytesPerGb = 1e9;

double KbToGb(long kb) { return static_cast<double>(kb) * 1024.0 / kBytesPerGb; }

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
    map_path_ = MapPicture(scale);
    map_stamp_ = CurrentFileStamp(map_path_).value_or(FileStamp{});
    map_bytes_ = ReadWholeFile(map_path_).value_or(std::string());
    host_.set_record_calls(false);
    SetMapViewHost(&host_);
    ResetGlobals();
    ResetOptions();
    AppOptions().view_mode = ViewMode::kVksr;
    AppOptions().radii = RadiiDrawing::kAll;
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
  // The canvas is told the picture's file, as the program tells it.
  void BareMap() {
    MapPngCache().WaitAll();
    ReleaseMapSurface();
    canvas_.SetBackgroundPicture({});
    canvas_.SetBackgroundPicture(map_bytes_);
    canvas_.SetBackgroundSource(map_path_, map_stamp_);
  }
  // Until DrawQueuedFiles returns: the last storm is painted; "Map.png" may still be on its way.
  void Draw(const std::vector<std::string>& decks) {
    Globals().open_file_queue = decks;
    DrawQueuedFiles();
  }
  int Messages() const { return static_cast<int>(services_.CountOf("message")); }
  // The program lets go of the picture file's bytes once the map shows; a process measured
  // for one first draw does the same.
  void ForgetMapBytes() { std::string().swap(map_bytes_); }
  // The map hidden and shown again, as the show-map option does it: the picture file is read
  // when the map is shown, and its bytes let go of once it shows.
  void HideAndShowMap() {
    canvas_.SetBackgroundPicture({});
    std::string bytes = ReadWholeFile(map_path_).value_or(std::string());
    canvas_.SetBackgroundPicture(bytes);
    canvas_.SetBackgroundSource(map_path_, map_stamp_);
  }

 private:
  std::string folder_;
  ScriptedServices services_;
  std::unique_ptr<ScopedServices> scoped_;
  QtCanvas canvas_;
  RecordingMapViewHost host_;
  std::string map_path_;
  FileStamp map_stamp_;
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
  run.ForgetMapBytes();
  for (auto _ : state) run.Draw(decks);
  WaitForMapPng();
  state.counters["peak_GB"] = KbToGb(OwnPeakRssKb());
  LeavePeakForParent();
}

// The peak of the benchmarks matching `filter`, run in a process of their own.
void PeakOfOwnProcess(benchmark::State& state, const char* filter) {
  for (auto _ : state) {
    const long peak_kb = ChildPeakRssKb(filter);
    if (peak_kb <= 0) state.SkipWithError("the measuring process failed");
    state.counters["peak_GB"] = KbToGb(peak_kb);
  }
}

void BM_HalongScale10Memory(benchmark::State& state) { PeakOfOwnProcess(state, "^BM_HalongScale10Alone/"); }

// The storm drawn, then the map hidden and shown again, in a process of its own.
void BM_HideShowScale10Alone(benchmark::State& state) {
  AntiAliasedRun run(10, 18000, 9000);
  const std::vector<std::string> decks = Decks(true);
  run.BareMap();
  run.ForgetMapBytes();
  for (auto _ : state) {
    run.Draw(decks);
    WaitForMapPng();
    run.HideAndShowMap();
  }
  LeavePeakForParent();
}

void BM_HideShowScale10Memory(benchmark::State& state) { PeakOfOwnProcess(state, "^BM_HideShowScale10Alone/"); }

// ---- first draw in a new process ------------------------------------------------------

// Figures a process started for one figure leaves for its parent, "name=value" lines, in the
// file VANTOREL_BENCH_FIGURES_FILE names.
void LeaveFigures(const std::map<std::string, double>& figures) {
  const char* file = std::getenv("VANTOREL_BENCH_FIGURES_FILE");
  if (file == nullptr) return;
  std::string text;
  for (const auto& [name, value] : figures) text += name + "=" + std::to_string(value) + "\n";
  WriteFileAtomic(file, text);
}

// Runs the benchmarks matching `filter` in a process of their own; their figures and peak.
std::map<std::string, double> FreshProcessFigures(const std::string& filter) {
  const std::string file = PrivateTempFolder() + "/bench_figures.txt";
  std::filesystem::remove(file);
  setenv("VANTOREL_BENCH_FIGURES_FILE", file.c_str(), 1);
  const long peak_kb = ChildPeakRssKb(filter);
  unsetenv("VANTOREL_BENCH_FIGURES_FILE");
  std::map<std::string, double> figures;
  const std::string text = ReadWholeFile(file).value_or(std::string());
  std::filesystem::remove(file);
  if (peak_kb <= 0) return figures;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (const std::size_t eq = line.find('='); eq != std::string::npos) {
      figures[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
    }
    at = end + 1;
  }
  figures["peak_GB"] = KbToGb(peak_kb);
  return figures;
}

// The same after a pause. Memory a process has just let go of is quick to touch again; on a
// virtual machine memory left free for a while goes back to the host and its first touch is
// slow (0.3 - 1 GB/s measured). Each figure of a first draw is taken from that settled state,
// so none profits from the process measured before it.
constexpr std::chrono::seconds kSettle{3};
std::map<std::string, double> SettledFreshProcessFigures(const std::string& filter) {
  std::this_thread::sleep_for(kSettle);
  return FreshProcessFigures(filter);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// In its own process: the first encode of the decoded map, as the reference.
void BM_FirstEncodeAlone(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const auto picture = DecodePicture(ReadWholeFile(MapPicture(scale)).value_or(std::string()));
  if (!picture) {
    state.SkipWithError("no map picture");
    return;
  }
  const PngPixels pixels{picture->pixels.data(), picture->width, picture->width, picture->height};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(EncodePng(pixels, PngLayout::kRgb24, 1));
    LeaveFigures({{"seconds", SecondsSince(start)}});
  }
  LeavePeakForParent();
}

// In its own process, as the draw's: a full-size buffer written as the bare map is (not
// timed), then the first write of the one full-size buffer of new memory the draw cannot do
// without, the anti-aliased bitmap (the canvas draws on the map's own pixels).
void BM_FirstTouchAlone(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(18000) * 9000 * 4;
  void* map = AllocateLargeBuffer(bytes);
  if (map != nullptr) std::memset(map, 0x80, bytes);
  benchmark::DoNotOptimize(map);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    void* data = AllocateLargeBuffer(bytes);
    if (data != nullptr) std::memset(data, 0xFF, bytes);
    benchmark::DoNotOptimize(data);
    LeaveFigures({{"seconds", SecondsSince(start)}});
    if (data != nullptr) FreeLargeBuffer(data, bytes);
  }
  if (map != nullptr) FreeLargeBuffer(map, bytes);
  LeavePeakForParent();
}

// In its own process: shows the bare map, then the first draw.
void BM_FirstDrawAlone(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const bool thirteen = scale != 10;
  for (auto _ : state) {
    AntiAliasedRun run(scale, 1800 * scale, 900 * scale);
    const std::vector<std::string> decks = Decks(!thirteen);
    auto start = std::chrono::steady_clock::now();
    run.BareMap();
    run.ForgetMapBytes();
    const double bare = SecondsSince(start);
    const long bare_peak_kb = OwnPeakRssKb();
    start = std::chrono::steady_clock::now();
    run.Draw(decks);
    const double painted = SecondsSince(start);
    WaitForMapPng();
    const double written = SecondsSince(start);
    LeaveFigures({{"bare", bare}, {"bare_GB", KbToGb(bare_peak_kb)}, {"painted", painted}, {"written", written}});
  }
  LeavePeakForParent();
}

void FirstDraw(benchmark::State& state, int scale) {
  // Built by appends: g++ 12 warns falsely on "/" + text + "$" at -O3.
  std::string arg = "/";
  arg += std::to_string(scale);
  arg += '/';
  for (auto _ : state) {
    std::vector<double> reference, touch, bare, bare_gb, painted, written, peak;
    // Side by side, one process at a time, so each figure meets the same machine.
    for (int i = 0; i < kFreshProcesses; ++i) {
      const auto encode = SettledFreshProcessFigures("^BM_FirstEncodeAlone" + arg);
      const auto draw = SettledFreshProcessFigures("^BM_FirstDrawAlone" + arg);
      if (encode.empty() || draw.empty()) {
        state.SkipWithError("a measuring process failed");
        return;
      }
      reference.push_back(encode.at("seconds"));
      bare.push_back(draw.at("bare"));
      bare_gb.push_back(draw.at("bare_GB"));
      painted.push_back(draw.at("painted"));
      written.push_back(draw.at("written"));
      peak.push_back(draw.at("peak_GB"));
      if (scale == 10) {
        const auto first_touch = SettledFreshProcessFigures("^BM_FirstTouchAlone/");
        if (!first_touch.empty()) touch.push_back(first_touch.at("seconds"));
      }
    }
    const double ref = Median(reference);
    state.SetIterationTime(Median(painted));
    state.counters["first_reference_ms"] = ref * 1000;
    state.counters["first_ms"] = Median(painted) * 1000;
    state.counters["first_ratio"] = Median(painted) / ref;
    state.counters["first_written_ratio"] = Median(written) / ref;
    state.counters["first_GB"] = Median(peak);
    state.counters["bare_ms"] = Median(bare) * 1000;
    state.counters["bare_GB"] = Median(bare_gb);
    if (!touch.empty()) {
      state.counters["first_touch_ms"] = Median(touch) * 1000;
      state.counters["first_touch_ratio"] = Median(touch) / ref;
    }
    state.counters["cores"] = UsableCores();
    ReportLoadAverage(state);
  }
}

void BM_FirstDrawScale10(benchmark::State& state) { FirstDraw(state, 10); }
void BM_FirstDrawThirteenScale3(benchmark::State& state) { FirstDraw(state, 3); }

BENCHMARK(BM_HalongScale10Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThirteenStormsScale3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HalongScale10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HalongScale10Alone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HideShowScale10Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HideShowScale10Alone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstDrawScale10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstDrawThirteenScale3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// Run only by the two above, each in a process of its own.
BENCHMARK(BM_FirstEncodeAlone)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstDrawAlone)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstTouchAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) { return vantorel::RunQtBenchmarks(argc, argv); }
