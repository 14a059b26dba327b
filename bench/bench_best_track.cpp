// Drawing Halong (2014, 58 fixes after conversion) at scale 3 (5400 x 2700) with no pause
// and no following, in each look with anti-aliasing on; the surface is prepared once outside
// the timing. A second set saves "Map.png" at the end of each track ("AutoSave").
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/ace_grid.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/best_track_surface.h"
#include "mapview/draw/map_surface.h"
#include "mapview/recording_map_view_host.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "tracks/bdeck_converter.h"

namespace vantorel {
namespace {

void DrawLook(benchmark::State& state, ViewMode look, bool auto_save) {
  const std::string save = auto_save ? "1" : "0";
  const std::string folder = MakeBenchProgramFolder(
      "bench_best_track",
      "[VKSRMode]\r\nNoSawtooth=1\r\n[WikipediaMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoSave=" + save + "\r\n");
  const std::string track = folder + "/halong.tcl";
  WriteFileAtomic(track, BdeckToTclText(*ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/bwp112014.dat")));
  ScriptedServices services;
  ScopedServices scope(&services);
  ResetGlobals();
  ResetOptions();
  AppOptions().view_mode = look;
  AppOptions().track_follow = TrackFollow::kNever;
  AppOptions().intensity_mark = IntensityMark::kOnChange;
  SetFixPauseMilliseconds(0);
  GdipSessionStartup();
  // A map view without a window around a real canvas of the map's size.
  QtCanvas canvas(nullptr, 5400, 2700);
  RecordingMapViewHost host(canvas, 1280, 800);
  host.set_record_calls(false);
  GdipMapLayer layer;
  // The one-time surface preparation; the drawer's own calls then keep the bitmap.
  PrepareGdipSurface(canvas, false, false);
  for (auto _ : state) {
    DrawBestTrack(host, layer, track, 0);
    if (look == ViewMode::kWikiProject) DrawBestTrack(host, layer, track, 1);
  }
  ReleaseMapDrawingObjects();
  GdipSessionShutdown();
  SetProgramFolder("");
}

void BM_Plain(benchmark::State& s) { DrawLook(s, ViewMode::kPlain, false); }
void BM_Vksr(benchmark::State& s) { DrawLook(s, ViewMode::kVksr, false); }
void BM_WikiTwoPasses(benchmark::State& s) { DrawLook(s, ViewMode::kWikiProject, false); }
void BM_VksrAutoSave(benchmark::State& s) { DrawLook(s, ViewMode::kVksr, true); }
void BM_WikiTwoPassesAutoSave(benchmark::State& s) { DrawLook(s, ViewMode::kWikiProject, true); }
BENCHMARK(BM_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vksr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WikiTwoPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VksrAutoSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WikiTwoPassesAutoSave)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) { return vantorel::RunQtBenchmarks(argc, argv); }
