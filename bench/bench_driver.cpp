// All thirteen real b-decks queued and drawn on one map at scale 3 (5400 x 2700, the real
// nasa_3.jpg under a real canvas) with the pause at 0, radii on, converter writes included,
// the best-track drawer connected as the program connects it. Bar: under 1 s per run in the
// plain look. The anti-aliased VKSR look is measured too, for information: every radii file
// saves and paints back the whole bitmap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_support.h"
#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/draw/gdip_anti_aliased_layer.h"
#include "mapview/recording_map_view_host.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"

namespace vantorel {
namespace {

void DrawThirteen(benchmark::State& state, ViewMode look) {
  const std::string folder =
      MakeBenchProgramFolder("bench_driver", "[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoDraw=1\r\n");
  std::vector<std::string> decks;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VANTOREL_TESTDATA_DIR) + "/atcf")) {
    if (entry.path().extension() == ".dat") decks.push_back(entry.path().string());
  }
  std::sort(decks.begin(), decks.end());
  ScriptedServices services;
  ScopedServices scoped(&services);
  GdipSessionStartup();
  QtCanvas canvas(nullptr, 5400, 2700);
  canvas.SetBackgroundPicture(
      ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/nasa/nasa_3.jpg").value_or(std::string()));
  RecordingMapViewHost host(canvas, 1280, 800);
  host.set_record_calls(false);
  SetMapViewHost(&host);
  ResetGlobals();
  ResetOptions();
  AppOptions().view_mode = look;
  AppOptions().radii = RadiiDrawing::kAll;
  SetFixPauseMilliseconds(0);
  SetAntiAliasedLayer(&ProgramAntiAliasedLayer());
  DriverHooks().draw_best_track = [](const std::string& path, int pass) { DrawBestTrack(path, pass); };
  for (auto _ : state) {
    canvas.Clear();
    Globals().open_file_queue = decks;
    DrawQueuedFiles();
  }
  state.counters["files"] = static_cast<double>(decks.size());
  state.counters["messages"] = static_cast<double>(services.CountOf("message"));
  if (const char* keep = std::getenv("VANTOREL_KEEP_DRIVER_MAP")) canvas.Image().save(keep);
  DriverHooks() = DrawingDriverHooks{};
  SetAntiAliasedLayer(nullptr);
  SetMapViewHost(nullptr);
  ReleaseMapDrawingObjects();
  SetProgramFolder("");
  std::filesystem::remove_all(folder);
}

void BM_DrawThirteenBdecksPlain(benchmark::State& state) { DrawThirteen(state, ViewMode::kPlain); }
void BM_DrawThirteenBdecksVksrAntiAliased(benchmark::State& state) { DrawThirteen(state, ViewMode::kVksr); }
BENCHMARK(BM_DrawThirteenBdecksPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawThirteenBdecksVksrAntiAliased)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) { return vantorel::RunQtBenchmarks(argc, argv); }
