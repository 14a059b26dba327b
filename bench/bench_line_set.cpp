// A "Line.set" of 100,000 lines drawn at scale 3 and at scale 10, on the two paths that draw it:
// the map canvas after a change of scale (DrawLineSet on a canvas shown in an 800 x 600 window,
// as the main window shows it, over the shipped map of that scale), and the start's worker,
// which draws the lines on the first map while the splash fades (the time of the worker with
// the lines less the same worker with an empty "Line.set", so the map's read and decode are out).
//
// Two sets of lines, each with solid, dashed, dotted and 2-pixel pens in turn: the 1-degree
// graticule cut into 1-degree pieces (Arg 1 0), and lines 30 degrees of longitude by 15 degrees
// of latitude long in all four diagonal directions from spread-out starts (Arg 1 1). The long
// set is drawn once per figure, the short one three times (the median).
//   build/bench/bench_line_set
#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/bench_load.h"
#include "bench/bench_support.h"
#include "mapview/draw/line_set.h"
#include "mapview/map_picture.h"
#include "mapview/ui/qt_canvas.h"
#include "mapview/ui/start_map_picture.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/program_folder.h"

namespace {

using namespace vantorel;

constexpr int kLines = 100000;

const char* const kPens[] = {"255/255/255/1/1", "255/0/0/1/2", "0/255/0/1/3", "0/0/255/2/1"};

void AddLine(std::string& text, int n, int lat1, int lon1, int lat2, int lon2) {
  text += 'L';
  text += std::to_string(n);
  text += '|';
  text += kPens[n % 4];
  const int ends[] = {lat1, lon1, lat2, lon2};
  for (int i = 0; i < 4; ++i) {
    text += i == 0 ? '|' : '/';
    text += std::to_string(ends[i]);
  }
  text += "\r\n";
}

std::string ShortLines() {
  std::string text;
  int n = 0;
  for (int lat = -89; lat <= 89 && n < kLines; ++lat) {
    for (int lon = 0; lon < 360 && n < kLines; ++lon) {
      AddLine(text, n, lat, lon, lat, lon + 1);
      ++n;
      if (n < kLines) AddLine(text, n, lat, lon, lat + 1, lon);
      ++n;
    }
  }
  return text;
}

std::string LongLines() {
  std::string text;
  for (int n = 0; n < kLines; ++n) {
    const int lat = -60 + (n * 7) % 121, lon = (n * 13) % 330;
    const int down = (n / 2) % 2 == 0 ? 15 : -15;
    AddLine(text, n, lat, n % 2 == 0 ? lon : lon + 30, std::clamp(lat + down, -90, 90), n % 2 == 0 ? lon + 30 : lon);
  }
  return text;
}

std::string Lines(benchmark::State& state) { return state.range(1) == 0 ? ShortLines() : LongLines(); }
int Repeats(benchmark::State& state) { return state.range(1) == 0 ? 3 : 1; }

std::string MapPath(int scale) {
  return std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/nasa/nasa_" + std::to_string(scale) + ".jpg";
}

// DrawLineSet at a change of scale: the map shown, nothing drawn yet.
void BM_LineSetOnTheMapCanvas(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::string text = Lines(state);
  const auto map = ReadWholeFile(MapPath(scale), kMaxMapPictureFileBytes);
  if (!map) {
    state.SkipWithError("no built map picture");
    return;
  }
  QWidget window;
  window.resize(800, 600);
  QtCanvas canvas(&window, 1800 * scale, 900 * scale);
  if (!canvas.SetBackgroundPicture(*map)) {
    state.SkipWithError("the map did not decode");
    return;
  }
  window.show();
  int drawn = 0;
  const double seconds = MedianSeconds(
      Repeats(state), [&] { drawn = DrawLineSetText(canvas, text); }, [&] { canvas.Clear(); });
  for (auto _ : state) state.SetIterationTime(seconds);
  state.counters["lines"] = drawn;
  state.counters["s_per_set"] = seconds;
  ReportLoadAverage(state);
}
BENCHMARK(BM_LineSetOnTheMapCanvas)->ArgsProduct({{3, 10}, {0, 1}})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The start's worker at that scale, with the lines and with an empty "Line.set".
double StartWorkerSeconds(int scale, const std::string& folder, const std::string& line_set, int repeats) {
  WriteFileAtomic(folder + "/Line.set", line_set);
  const MapStartRequest request{scale, TerrainDrawing::kBackgroundPicture, true};
  const std::string path = folder + "/nasa/nasa_" + std::to_string(scale) + ".jpg";
  return MedianSeconds(repeats, [&] {
    BeginStartMapPicture(request);
    FinishStartMapPicture();
    benchmark::DoNotOptimize(TakeStartMapPicture(path, request));
  });
}

void BM_LineSetOnTheStartPicture(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::string folder = MakeBenchProgramFolder("bench_line_set", "");
  MakeDirectoryPath(folder + "/nasa");
  WriteFileAtomic(folder + "/nasa/nasa_" + std::to_string(scale) + ".jpg",
                  ReadWholeFile(MapPath(scale), kMaxMapPictureFileBytes).value_or(""));
  const double bare = StartWorkerSeconds(scale, folder, "", Repeats(state));
  const double lined = StartWorkerSeconds(scale, folder, Lines(state), Repeats(state));
  for (auto _ : state) state.SetIterationTime(lined - bare);
  state.counters["s_without_lines"] = bare;
  state.counters["s_with_lines"] = lined;
  state.counters["s_for_the_lines"] = lined - bare;
  ReportLoadAverage(state);
  SetProgramFolder("");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LineSetOnTheStartPicture)->ArgsProduct({{3, 10}, {0, 1}})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vantorel::RunQtBenchmarks(argc, argv); }
