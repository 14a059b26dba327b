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
//   BM_FirstDrawScale10       the first draw in a new process, seven processes: each shows the
//                             bare scale-10 map (timed apart: bare_ms, and its peak bare_GB),
//                             then draws Halong once (first_ms, peak first_GB). Its reference
//                             is the first encode in a process of its own that has decoded
//                             the map (first_reference_ms); first_touch_ms is the first write
//                             of the full-size buffer the draw cannot do without (the bitmap),
//                             beside a bare map. Each process starts after a 3 s pause.
//                             Medians, and maxima as *_max. Bars: first ratio <= 1, first_GB <= 2.0.
//   BM_FirstDrawNewCanvasScale10  the same, but the canvas starts at 1 x 1 and is made at full
//                             size inside bare_ms, as a change of scale makes it: its first
//                             touch is timed. canvas_and_first_ms is that and the draw. No bar.
//   BM_FirstDrawThirteenScale3  the same for the 13 storms at scale 3. Bar: first ratio <= 2.
// Every draw runs with no pause per fix (the program pauses 20 ms after each fix for the user
// to watch); each benchmark's label says so.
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
constexpr int kFreshProcesses = 7;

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
  // The canvas at a new size, as a change of scale gives it before the picture goes on.
  void ResizeCanvas(int width, int height) {
    canvas_.ClearWithoutPicture();
    canvas_.Resize(width, height);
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
  state.SetLabel(kFixPauseOutLabel);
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
  state.SetLabel(kFixPauseOutLabel);
  LeavePeakForParent();
}

// The peak of the benchmarks matching `filter`, run in a process of their own.
void PeakOfOwnProcess(benchmark::State& state, const char* filter) {
  for (auto _ : state) {
    const long peak_kb = ChildPeakRssKb(filter);
    if (peak_kb <= 0) state.SkipWithError("the measuring process failed");
    state.counters["peak_GB"] = KbToGb(peak_kb);
  }
  state.SetLabel(kFixPauseOutLabel);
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

// In its own process: shows the bare map, then the first draw. With Arg 1 the canvas is made
// at full size inside the timing, as a change of scale makes it (from a 1 x 1 canvas: the new
// surface, then the decode into it); with Arg 0 it is built and filled before.
void BM_FirstDrawAlone(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const bool new_canvas = state.range(1) == 1;
  const bool thirteen = scale != 10;
  for (auto _ : state) {
    const int width = 1800 * scale, height = 900 * scale;
    AntiAliasedRun run(scale, new_canvas ? 1 : width, new_canvas ? 1 : height);
    const std::vector<std::string> decks = Decks(!thirteen);
    auto start = std::chrono::steady_clock::now();
    if (new_canvas) run.ResizeCanvas(width, height);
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
  state.SetLabel(kFixPauseOutLabel);
  LeavePeakForParent();
}

// The figures of kFreshProcesses first draws, each beside a first encode in the same run.
struct FirstDrawFigures {
  std::vector<double> reference, touch, bare, bare_gb, painted, bare_and_painted, written, peak;
};

bool RunFirstDraws(int scale, bool new_canvas, FirstDrawFigures& f) {
  // Built by appends: g++ 12 warns falsely on "/" + text + "$" at -O3.
  std::string arg = "/";
  arg += std::to_string(scale);
  arg += '/';
  std::string draw_arg = arg;
  draw_arg += new_canvas ? "1/" : "0/";
  // Side by side, one process at a time, so each figure meets the same machine.
  for (int i = 0; i < kFreshProcesses; ++i) {
    const auto encode = SettledFreshProcessFigures("^BM_FirstEncodeAlone" + arg);
    const auto draw = SettledFreshProcessFigures("^BM_FirstDrawAlone" + draw_arg);
    if (encode.empty() || draw.empty()) return false;
    f.reference.push_back(encode.at("seconds") * 1000);
    f.bare.push_back(draw.at("bare") * 1000);
    f.bare_gb.push_back(draw.at("bare_GB"));
    f.painted.push_back(draw.at("painted") * 1000);
    f.bare_and_painted.push_back((draw.at("bare") + draw.at("painted")) * 1000);
    f.written.push_back(draw.at("written") * 1000);
    f.peak.push_back(draw.at("peak_GB"));
    if (scale == 10 && !new_canvas) {
      const auto first_touch = SettledFreshProcessFigures("^BM_FirstTouchAlone/");
      if (!first_touch.empty()) f.touch.push_back(first_touch.at("seconds") * 1000);
    }
  }
  return true;
}

void FirstDraw(benchmark::State& state, int scale, bool new_canvas) {
  for (auto _ : state) {
    FirstDrawFigures f;
    if (!RunFirstDraws(scale, new_canvas, f)) {
      state.SkipWithError("a measuring process failed");
      return;
    }
    const double ref = Median(f.reference);
    state.SetIterationTime(Median(f.painted) / 1000);
    ReportMedianAndMax(state, "first_reference_ms", f.reference);
    ReportMedianAndMax(state, "first_ms", f.painted);
    state.counters["first_ratio"] = Median(f.painted) / ref;
    state.counters["first_written_ratio"] = Median(f.written) / ref;
    ReportMedianAndMax(state, "first_GB", f.peak);
    ReportMedianAndMax(state, "bare_ms", f.bare);
    ReportMedianAndMax(state, "bare_GB", f.bare_gb);
    if (new_canvas) {
      // The change of scale's canvas and the draw, as the user waits for both.
      ReportMedianAndMax(state, "canvas_and_first_ms", f.bare_and_painted);
      state.counters["canvas_and_first_ratio"] = Median(f.bare_and_painted) / ref;
    }
    if (!f.touch.empty()) {
      ReportMedianAndMax(state, "first_touch_ms", f.touch);
      state.counters["first_touch_ratio"] = Median(f.touch) / ref;
    }
    state.counters["cores"] = UsableCores();
    state.SetLabel(kFixPauseOutLabel);
    ReportLoadAverage(state);
  }
}

void BM_FirstDrawScale10(benchmark::State& state) { FirstDraw(state, 10, false); }
void BM_FirstDrawNewCanvasScale10(benchmark::State& state) { FirstDraw(state, 10, true); }
void BM_FirstDrawThirteenScale3(benchmark::State& state) { FirstDraw(state, 3, false); }

BENCHMARK(BM_HalongScale10Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThirteenStormsScale3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HalongScale10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HalongScale10Alone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HideShowScale10Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HideShowScale10Alone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstDrawScale10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstDrawNewCanvasScale10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstDrawThirteenScale3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// Run only by the three above (and bench_start's program draw), each in a process of its own.
BENCHMARK(BM_FirstEncodeAlone)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstDrawAlone)->Args({3, 0})->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstTouchAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) { return vantorel::RunQtBenchmarks(argc, argv); }
