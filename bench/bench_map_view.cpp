// Map view speed and memory: ApplyZoom to scale 10 against djpeg on the same picture (the
// ratio of the medians of runs taken in turn, with the cores this process may use), the first
// change of scale to 10 in a fresh process beside djpeg (BM_FirstZoomScale10VsDjpeg), peak
// resident memory at scale 10 with the anti-aliased surface, no growth over 20 repaint/backup
// cycles at scale 3, and BackupMapView at scale 3. Uses the program folder's nasa pictures
// when present, otherwise synthetic 18000 x 9000 and 5400 x 2700 JPEGs made here.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/bench_map_view
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/bench_load.h"
#include "bench/bench_support.h"
#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/map_surface.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/cpu_cores.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"

namespace vantorel {
namespace {

// A world-like picture: smooth bands and some detail, so the JPEG has realistic content.
void MakeMap(const std::string& path, int width, int height) {
  if (FileExists(path)) return;
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int land = ((x / 37) ^ (y / 23)) & 7;
      row[x] = land < 3 ? qRgb(40 + land * 30, 110 + (y & 31), 40) : qRgb(10, 40 + (x & 63), 120 + (y * 100 / height));
    }
  }
  image.save(QString::fromStdString(path), "JPEG", 85);
}

std::string Folder() {
  static const std::string folder = [] {
    const std::string built = VANTOREL_BUILT_PROGRAM_DIR;
    if (FileExists(built + "/nasa/nasa_10.jpg") && FileExists(built + "/nasa/nasa_3.jpg")) return built;
    const std::string own = PrivateTempFolder() + "/bench_map_view";
    MakeDirectoryPath(own + "/nasa");
    MakeMap(own + "/nasa/nasa_3.jpg", 5400, 2700);
    MakeMap(own + "/nasa/nasa_10.jpg", 18000, 9000);
    return own;
  }();
  return folder;
}

// A benchmark's argument names the terrain mode as the settings file does: 1 painted in.
TerrainDrawing TerrainOfArgument(int64_t argument) {
  return argument == 1 ? TerrainDrawing::kPaintedIn : TerrainDrawing::kBackgroundPicture;
}

// A 1000 x 700 px map view over Folder()'s pictures, drawn in terrain mode `terrain_mode`.
std::unique_ptr<MapArea> MakeArea(TerrainDrawing terrain_mode) {
  SetProgramFolder(Folder());
  Globals().terrain_drawing_mode = terrain_mode;
  auto area = std::make_unique<MapArea>();
  area->resize(1000, 700);
  return area;
}

// The same showing scale 3, as the program does after its start (not timed).
std::unique_ptr<MapArea> AreaAtScale3(benchmark::State& state, TerrainDrawing terrain_mode) {
  Globals().display_scale = 3;
  std::unique_ptr<MapArea> area = MakeArea(terrain_mode);
  if (!area->ApplyZoom()) state.SkipWithError("no scale-3 picture");
  return area;
}

// Untimed between the runs of a change to scale 10: a small scale and no picture, so each run
// really changes scale.
void LeaveScale10(MapArea& area) {
  Globals().display_scale = 1;
  Globals().applied_display_scale = 0;
  area.MapCanvasWidget()->SetBackgroundPicture({});
  area.MapCanvasWidget()->Resize(1, 1);
}

void BM_DjpegScale10(benchmark::State& state) {
  const std::string command = "djpeg -outfile /dev/null '" + Folder() + "/nasa/nasa_10.jpg'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg failed");
  }
}

void BM_ApplyZoomScale10(benchmark::State& state) {
  const std::unique_ptr<MapArea> area = MakeArea(TerrainOfArgument(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    LeaveScale10(*area);
    state.ResumeTiming();
    Globals().display_scale = 10;
    if (!area->ApplyZoom()) state.SkipWithError("no scale-10 picture");
  }
  // The anti-aliased look on: MapImage as large as the map.
  PrepareGdipSurface(*area->MapCanvasWidget(), false, false);
  state.counters["peak_rss_MB"] = static_cast<double>(OwnPeakRssKb()) / 1024.0;
  ReleaseMapDrawingObjects();
}

// Bar: <= 0.6 x djpeg with 4 cores or more, <= 0.8 x with 2 (taskset -c 0,1 to try).
void BM_ApplyZoomScale10VsDjpeg(benchmark::State& state) {
  const std::unique_ptr<MapArea> area = MakeArea(TerrainOfArgument(state.range(0)));
  const std::string command = "djpeg -outfile /dev/null '" + Folder() + "/nasa/nasa_10.jpg'";
  for (auto _ : state) {
    constexpr int kRuns = 5;
    const double djpeg = MedianSeconds(kRuns, [&] {
      if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg failed");
    });
    const double zoom = MedianSeconds(
        kRuns,
        [&] {
          Globals().display_scale = 10;
          if (!area->ApplyZoom()) state.SkipWithError("no scale-10 picture");
        },
        [&] { LeaveScale10(*area); });
    state.SetIterationTime(zoom);
    state.counters["djpeg_ms"] = djpeg * 1000;
    state.counters["zoom_ms"] = zoom * 1000;
    state.counters["ratio"] = zoom / djpeg;
    state.counters["cores"] = UsableCores();
  }
}

// In its own process, as the program after its start: the map shown at scale 3 (not timed),
// then the first change of scale to 10, which makes the scale-10 canvas of new memory.
void BM_FirstZoomAlone(benchmark::State& state) {
  const std::unique_ptr<MapArea> area = AreaAtScale3(state, TerrainDrawing::kBackgroundPicture);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Globals().display_scale = 10;
    if (!area->ApplyZoom()) state.SkipWithError("no scale-10 picture");
    LeaveFigures({{"seconds", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()}});
  }
  LeavePeakForParent();
}

// The first change of scale to 10 in a fresh process, seven processes each after a 3 s pause,
// each beside one djpeg of the same picture run just before it. No bar: djpeg streams the
// picture on one core with no full-size buffer, so the ratio holds the canvas's first touch.
void BM_FirstZoomScale10VsDjpeg(benchmark::State& state) {
  const std::string command = "djpeg -outfile /dev/null '" + Folder() + "/nasa/nasa_10.jpg'";
  for (auto _ : state) {
    constexpr int kProcesses = 7;
    std::vector<double> djpeg, zoom, peak;
    for (int i = 0; i < kProcesses; ++i) {
      djpeg.push_back(MedianSeconds(1, [&] {
                        if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg failed");
                      }) * 1000);
      const auto figures = SettledFreshProcessFigures("^BM_FirstZoomAlone/");
      if (figures.empty()) {
        state.SkipWithError("the measuring process failed");
        return;
      }
      zoom.push_back(figures.at("seconds") * 1000);
      peak.push_back(figures.at("peak_GB"));
    }
    state.SetIterationTime(Median(zoom) / 1000);
    ReportMedianAndMax(state, "djpeg_ms", djpeg);
    ReportMedianAndMax(state, "first_zoom_ms", zoom);
    state.counters["ratio"] = Median(zoom) / Median(djpeg);
    ReportMedianAndMax(state, "zoom_process_GB", peak);
    state.counters["cores"] = UsableCores();
    ReportLoadAverage(state);
  }
}

void BM_BackupMapViewScale3(benchmark::State& state) {
  const std::unique_ptr<MapArea> area = AreaAtScale3(state, TerrainDrawing::kBackgroundPicture);
  for (auto _ : state) {
    if (BackupMapView(*area->MapCanvasWidget(), false) != 0) state.SkipWithError("backup failed");
  }
  ReleaseMapDrawingObjects();
}

void BM_RepaintBackupCyclesScale3(benchmark::State& state) {
  const std::unique_ptr<MapArea> area = AreaAtScale3(state, TerrainDrawing::kPaintedIn);
  for (auto _ : state) {
    long after_first = 0;
    for (int i = 0; i < 20; ++i) {
      area->RepaintBaseMap();  // "AutoDraw" defaults to "1": backs the bare map up too
      BackupMapView(*area->MapCanvasWidget(), false);
      if (i == 0) after_first = OwnResidentKb();
    }
    state.counters["rss_growth_MB"] = static_cast<double>(OwnResidentKb() - after_first) / 1024.0;
  }
  ReleaseMapDrawingObjects();
}

BENCHMARK(BM_DjpegScale10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApplyZoomScale10)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApplyZoomScale10VsDjpeg)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstZoomScale10VsDjpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// Run only by the one above, in a process of its own.
BENCHMARK(BM_FirstZoomAlone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BackupMapViewScale3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RepaintBackupCyclesScale3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  vantorel::ScriptedServices services;
  vantorel::SetServices(&services);
  vantorel::GdipSessionStartup();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vantorel::GdipSessionShutdown();
  vantorel::SetServices(nullptr);
  return 0;
}
