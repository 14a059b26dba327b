// All thirteen real b-decks queued and drawn on one map (scale 3: 5400 x 2700) with the
// pause at 0, radii on, plain look, converter writes included. Bar: under 1 s per run.
// Until the best-track drawer is wired in, the run's best-track step is an empty hook, so
// the figure covers conversion, radii drawing and the run's own work.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/globals.h"
#include "app/options.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/map_view_host.h"
#include "mapview/recording_canvas.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"

namespace vantorel {
namespace {

class BenchHost : public MapViewHost {
 public:
  RecordingCanvas canvas{5400, 2700};
  Canvas& MapCanvas() override { return canvas; }
  int ClientWidth() const override { return 1280; }
  int ClientHeight() const override { return 800; }
  void SetOverlayLabelsVisible(bool, bool, bool) override {}
  void PlaceOverlayLabels() override {}
  void UpdateStormLabels(bool) override {}
  std::string StormLabelText() const override { return {}; }
  std::string AceLabelText() const override { return {}; }
  void LayoutMainWindow() override {}
  void UpdateMapView(int, int, int) override {}
};

void BM_DrawThirteenBdecks(benchmark::State& state) {
  const std::string folder = PrivateTempFolder() + "/bench_driver";
  MakeDirectoryPath(folder);
  std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", folder + "/color.dll",
                             std::filesystem::copy_options::overwrite_existing);
  SetProgramFolder(folder);
  std::vector<std::string> decks;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VANTOREL_TESTDATA_DIR) + "/atcf")) {
    if (entry.path().extension() == ".dat") decks.push_back(entry.path().string());
  }
  std::sort(decks.begin(), decks.end());
  ScriptedServices services;
  ScopedServices scoped(&services);
  BenchHost host;
  SetMapViewHost(&host);
  ResetOptions();
  AppOptions().view_mode = 0;
  AppOptions().radii = 0;
  for (auto _ : state) {
    host.canvas.ClearCommands();
    Globals().open_file_queue = decks;
    DrawQueuedFiles();
  }
  state.counters["files"] = static_cast<double>(decks.size());
  state.counters["canvas_commands"] = static_cast<double>(host.canvas.Commands().size());
  SetMapViewHost(nullptr);
  SetProgramFolder("");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DrawThirteenBdecks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantorel

BENCHMARK_MAIN();
