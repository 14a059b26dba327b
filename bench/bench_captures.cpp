// Capture speed on the real map: the whole map at display scale 3 (5400 x 2700) to a 24-bit
// PNG from the canvas, and a track-area capture of the size Halong (bwp112014) gives at that scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "mapview/map_picture.h"
#include "mapview/recording_canvas.h"
#include "mapview/recording_map_view_host.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "windows/draw/image_captures.h"

namespace vantorel {
namespace {

// The real scale-3 map (nasa_3.jpg of the assembled program folder) on the map canvas.
std::unique_ptr<RecordingMapViewHost> MakeHost() {
  auto host = std::make_unique<RecordingMapViewHost>(5400, 2700, 1280, 800);
  host->set_record_calls(false);
  RecordingCanvas& map = host->Recording();
  map.set_record_pixels(false);
  const auto picture =
      DecodePicture(ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/nasa/nasa_3.jpg").value_or(""));
  const CanvasPixels p = map.Pixels();
  if (!picture || picture->width != p.width || picture->height != p.height) std::abort();
  for (int y = 0; y < p.height; ++y) {
    std::copy_n(picture->pixels.data() + static_cast<std::ptrdiff_t>(y) * p.width, p.width,
                p.data + static_cast<std::ptrdiff_t>(y) * p.stride);
  }
  host->SetLabelTexts("Typhoon HALONG", "ACE 40");
  return host;
}

void BM_CaptureWholeMapScale3(benchmark::State& state) {
  const auto host = MakeHost();
  SetMapViewHost(host.get());
  ScriptedServices services;
  ScopedServices scoped(&services);
  const std::string out = PrivateTempFolder() + "/bench_whole.png";
  for (auto _ : state) {
    services.save_answers.push_back(out);
    CaptureWholeMap();
  }
  state.counters["bytes"] = static_cast<double>(ReadWholeFile(out)->size());
  RemoveFile(out);
  SetMapViewHost(nullptr);
}
BENCHMARK(BM_CaptureWholeMapScale3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CaptureTrackAreaHalong(benchmark::State& state) {
  const auto host = MakeHost();
  SetMapViewHost(host.get());
  ScriptedServices services;
  ScopedServices scoped(&services);
  // Halong 2014 at scale 3: about 128E-150E, 10N-45N.
  Globals().track_extent = {2130, 675, 2500, 1200};
  Globals().last_export_folder = "/tmp";
  const std::string out = PrivateTempFolder() + "/bench_track.png";
  for (auto _ : state) {
    services.save_answers.push_back(out);
    CaptureTrackArea();
  }
  // VANTOREL_KEEP_CAPTURE=path keeps one picture for a look by eye.
  if (const char* keep = std::getenv("VANTOREL_KEEP_CAPTURE")) std::rename(out.c_str(), keep);
  RemoveFile(out);
  SetMapViewHost(nullptr);
}
BENCHMARK(BM_CaptureTrackAreaHalong)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantorel

BENCHMARK_MAIN();
