// The automatic update left to itself: 50 cycles of the real window (its tick called directly,
// no real minutes) against a loopback server that fails every third request and whose listing
// changes from cycle to cycle (a storm listed only in odd cycles, one that disappears after
// cycle 10, one always too old). Each cycle lists, loads, labels, draws and exports
// "Latest.png", as the program does, on the map view's own canvas at scale 3 (5400 x 2700, the
// scale the recommended settings show) under the real map picture: the canvas knows the
// picture by its file and stamp, and each cycle's clear goes through the main window's repaint
// hook (the map view's RepaintBaseMap), so the map's decode at each clear is in the time per
// cycle. The pause per fix is out (0 ms), as the label says.
//
// Reported, no bar: s_per_cycle, the time per cycle.
//
// Bar (the run fails when one is missed):
//   - no dialog or message is asked for;
//   - resident memory after cycle 50 within 5 % of that after cycle 2;
//   - "Latest.png" is a complete PNG after every cycle, and a reader polling it all the while
//     never finds half a file;
//   - after every cycle the labels in "Remarks/Present.ini" are exactly those due for what the
//     server served: a storm's label when its b-deck came, "@ XXXX " when its fetch failed,
//     nothing for a failed listing, and the tracks and the one forecast drawn accordingly.
// Run by hand: build/bench/bench_auto_update
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "app/main_commands.h"
#include "bench/bench_support.h"
#include "gdiplus/gdip_globals.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/recording_map_view_host.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
#include "online/internet_client.h"
#include "online/remote_download.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/options.h"
#include "windows/remarks_file.h"
#include "windows/ui/auto_update_window.h"

namespace vantorel {
namespace {

constexpr int kCycles = 50;
// The scale the recommended settings show: the map is 1800 x 900 px a step.
constexpr int kScale = 3;
constexpr int kMapWidth = 1800 * kScale, kMapHeight = 900 * kScale;

// The loopback server (bench/auto_update_server.py), ended when its input closes.
class CycleServer {
 public:
  bool Start() {
    int to_child[2], from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) return false;
    const std::string script = std::string(VANTOREL_SOURCE_DIR) + "/bench/auto_update_server.py";
    const std::string atcf = std::string(VANTOREL_TESTDATA_DIR) + "/atcf";
    const std::string forecasts = std::string(VANTOREL_TESTDATA_DIR) + "/forecasts";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(to_child[0], 0);
      ::dup2(from_child[1], 1);
      ::execlp("python3", "python3", script.c_str(), atcf.c_str(), forecasts.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    stdin_ = to_child[1];
    std::string line;
    pollfd p{from_child[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
      char buffer[128];
      const ssize_t n = ::read(from_child[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(from_child[0]);
    if (line.rfind("http=", 0) != 0) return false;
    base_ = "http://127.0.0.1:" + line.substr(5, line.find('\n') - 5);
    return true;
  }
  ~CycleServer() {
    if (pid_ <= 0) return;
    ::close(stdin_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  std::string Url(const std::string& path) const { return base_ + path; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string base_;
};

// Reads a whole file into `buffer`, whose memory is kept from one read to the next: the
// checks must not change the resident memory they measure.
bool ReadInto(const std::string& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  buffer.clear();
  char chunk[65536];
  ssize_t n = 0;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) buffer.insert(buffer.end(), chunk, chunk + n);
  ::close(fd);
  return n == 0;
}

// A whole PNG: the signature first and the IEND chunk last.
bool CompletePng(const std::vector<char>& bytes) {
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  static const std::string kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  return bytes.size() > 20 && std::equal(kSignature.begin(), kSignature.end(), bytes.begin()) &&
         std::equal(kEnd.begin(), kEnd.end(), bytes.end() - static_cast<std::ptrdiff_t>(kEnd.size()));
}

// Decodes the PNG row by row (every chunk's checksum and the whole image data checked, one row
// in memory); its width and height, or 0 x 0 when anything is wrong.
std::pair<int, int> DecodedSize(const std::vector<char>& bytes) {
  if (!CompletePng(bytes)) return {0, 0};
  struct Source {
    const std::vector<char>* bytes;
    std::size_t at;
  } source{&bytes, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::pair<int, int> size{0, 0};
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t count) {
      auto* s = static_cast<Source*>(png_get_io_ptr(p));
      if (s->at + count > s->bytes->size()) png_error(p, "cut short");
      std::memcpy(out, s->bytes->data() + s->at, count);
      s->at += count;
    });
    png_read_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    row.resize(png_get_rowbytes(png, info));
    for (int y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    size = {width, height};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return size;
}

// The label and colour each storm's b-deck gives, as the server serves it.
struct Expected {
  std::string text;
  int wind;
};
const std::map<std::string, Expected>& StormLabels() {
  static const std::map<std::string, Expected> labels = {
      {"bwp122014.dat", {"WP12 NAKRI 35.8N 125.6E 20kts 1007mb DB", 20}},
      {"bwp112014.dat", {"WP11 HALONG 17.0N 130.4E 105kts 944mb TY", 105}},
      {"bal092022.dat", {"AL09 IAN 35.3N 79.7W 30kts 999mb EX", 30}},
      {"bwp032014.dat", {"WP03 XXXX 22.7N 158.8E 30kts 1000mb EX", 30}},
  };
  return labels;
}

std::string Colour(int wind) { return "255," + std::to_string(std::clamp(255 - wind, 0, 255)) + ",0"; }

// What one cycle should have left, from the server's log of that cycle. Empty when it holds.
std::string CheckCycle(const std::string& log, const AutoCycleReport& report) {
  std::istringstream lines(log);
  std::string kind, outcome, rest;
  std::vector<std::string> recent;
  std::vector<std::pair<std::string, bool>> loads;  // b-deck name, served
  bool halong_served = false, forecast_served = false;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    words >> kind >> outcome >> rest;
    if (kind == "list") {
      if (outcome != "ok") continue;  // a failed page empties the list: nothing is loaded
      for (const std::string& item : SplitText(rest, ",")) {
        const std::size_t colon = item.find(':');
        if (std::stoi(item.substr(colon + 1)) < 720) recent.push_back(item.substr(0, colon));
      }
    } else if (kind == "btk") {
      loads.emplace_back(outcome, rest == "ok");
      if (outcome == "bwp112014.dat") halong_served = rest == "ok";
    } else if (kind == "fst") {
      forecast_served = rest == "ok";
    }
  }
  std::vector<std::string> loaded;
  for (const auto& load : loads) loaded.push_back(load.first);
  if (loaded != recent) return "the b-decks fetched are not the recent items listed";
  const std::string file = RemarksFilePath("Present.ini");
  int highest = 0;
  for (int k = 1; k <= 18; ++k) {
    std::string text, colour = "0,0,0";
    if (k <= static_cast<int>(loads.size())) {
      const auto& [name, served] = loads[static_cast<std::size_t>(k - 1)];
      const Expected expected = served ? StormLabels().at(name) : Expected{"@ XXXX ", 0};
      text = expected.text;
      colour = Colour(expected.wind);
      highest = std::max(highest, expected.wind);
    }
    const std::string section = "Time" + std::to_string(k);
    if (IniRead(file, section, "Text", "?") != text || IniRead(file, section, "Color", "?") != colour) {
      return section + " holds \"" + IniRead(file, section, "Text", "?") + "\" " +
             IniRead(file, section, "Color", "?") + ", not \"" + text + "\" " + colour;
    }
  }
  if (IniRead(file, "Time", "Color", "?") != Colour(highest)) return "[Time] has the wrong colour";
  if (IniRead(file, "Time", "Text", "").find(" GMT") == std::string::npos) return "[Time] has no date";
  if (report.tracks_drawn != static_cast<int>(loads.size())) return "not every loaded track was drawn";
  if (report.forecasts_drawn != (halong_served && forecast_served ? 1 : 0)) return "wrong forecasts drawn";
  return {};
}

void BM_AutoUpdateFiftyCyclesUnattended(benchmark::State& state) {
  const std::string folder = MakeBenchProgramFolder("bench_auto_update", "");
  const std::string built = VANTOREL_BUILT_PROGRAM_DIR;
  std::filesystem::copy(built + "/Remarks", folder + "/Remarks");
  std::filesystem::copy_file(built + "/Line.set", folder + "/Line.set");
  std::filesystem::create_directory_symlink(built + "/nasa", folder + "/nasa");
  CycleServer server;
  if (!server.Start()) {
    state.SkipWithError("the loopback server did not start");
    return;
  }
  InternetSettings internet;
  internet.connect_timeout_ms = 2000;
  internet.low_speed_seconds = 5;
  internet.overall_timeout_ms = 20000;
  SetInternetSettings(internet);

  ScriptedServices services;
  ScopedServices scoped(&services);
  ResetGlobals();
  ResetOptions();
  AppOptions().radii = RadiiDrawing::kAll;
  AppOptions().auto_mark = true;
  Globals().last_export_folder = folder;
  SetFixPauseMilliseconds(0);
  // The map view as the main window has it after its start: the scale's picture shown and
  // named by file and stamp, and the main window's repaint hook.
  Globals().display_scale = kScale;
  Globals().terrain_drawing_mode = TerrainDrawing::kBackgroundPicture;
  MapArea area;
  area.resize(1280, 800);
  if (!area.ApplyZoom()) {
    state.SkipWithError("no map picture for the scale");
    return;
  }
  const DrawingDriverHooks driver_hooks = DriverHooks();
  DriverHooks().repaint_base_map = [&area] { area.RepaintBaseMap(); };
  RecordingMapViewHost host(*area.MapCanvasWidget(), 1280, 800);
  host.set_record_calls(false);
  SetMapViewHost(&host);

  AutoUpdateWindowHooks hooks;
  hooks.run_guarded = [](const std::function<void()>& cycle) { return RunGuardedDrawing(cycle); };
  auto* window = new AutoUpdateWindow(nullptr, hooks);
  window->OnAutoUpdateWindowCreated(nullptr);
  window->DatSourceBox()->setEditText(QString::fromStdString(server.Url("/list/?C=M;O=D")));
  window->FstSourceBox()->setEditText(QString::fromStdString(server.Url("/fst/")));
  std::tm local{};
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &local);
  window->LocalZoneBox()->setText(QString::number(static_cast<double>(local.tm_gmtoff) / 3600.0));
  window->TemplateRemarksCheck()->setChecked(true);
  window->UnlimitedCheck()->setChecked(true);
  window->IntervalBox()->setText(QStringLiteral("35791"));
  const std::string latest = folder + "/Latest.png";

  // A reader that looks at the picture all the time, as a web server publishing it would.
  std::atomic<bool> reading{true};
  std::atomic<long> reads{0}, torn{0};
  std::thread reader([&] {
    std::vector<char> bytes;
    bytes.reserve(std::size_t{32} << 20);
    while (reading) {
      if (ReadInto(latest, bytes)) {
        ++reads;
        if (!CompletePng(bytes)) ++torn;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::vector<char> picture;
  picture.reserve(std::size_t{32} << 20);

  std::string failure;
  long rss_after_2 = 0, rss_after_last = 0;
  int failed_requests = 0, labels_checked = 0;
  double seconds = 0;
  for (auto _ : state) {
    window->StartButton()->click();
    const auto start = std::chrono::steady_clock::now();
    for (int cycle = 1; cycle <= kCycles && failure.empty(); ++cycle) {
      services.wall_seconds = std::time(nullptr);
      window->OnAutoUpdateTimerTick();
      const std::string log = HttpGet(server.Url("/log")).body;
      for (std::size_t at = log.find(" fail"); at != std::string::npos; at = log.find(" fail", at + 1))
        ++failed_requests;
      const std::string problem = CheckCycle(log, window->LastCycle());
      if (!problem.empty()) failure = "cycle " + std::to_string(cycle) + ": " + problem;
      labels_checked += static_cast<int>(window->LastCycle().labels.size());
      if (!ReadInto(latest, picture) || DecodedSize(picture) != std::pair<int, int>(kMapWidth, kMapHeight)) {
        failure = "cycle " + std::to_string(cycle) + ": Latest.png is no whole picture of the map";
      }
      if (!services.Calls().empty()) failure = "cycle " + std::to_string(cycle) + ": a dialog was asked for";
      if (cycle == 2) rss_after_2 = OwnResidentKb();
      if (std::getenv("VANTOREL_BENCH_VERBOSE") != nullptr) {
        std::fprintf(stderr, "cycle %d: rss %ld kB, %zu labels\n", cycle, OwnResidentKb(),
                     window->LastCycle().labels.size());
      }
      if (!window->Started()) failure = "the window stopped by itself";
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rss_after_last = OwnResidentKb();
    window->StopButton()->click();
  }
  reading = false;
  reader.join();
  const double growth = rss_after_2 > 0 ? 100.0 * static_cast<double>(rss_after_last - rss_after_2) / rss_after_2 : 0;
  if (failure.empty() && torn > 0) failure = "a reader found half a Latest.png";
  if (failure.empty() && growth > 5.0) failure = "resident memory grew by more than 5 %";
  state.counters["cycles"] = kCycles;
  state.counters["scale"] = kScale;
  state.counters["s_per_cycle"] = seconds / kCycles;
  state.counters["rss_cycle2_kb"] = static_cast<double>(rss_after_2);
  state.counters["rss_cycle50_kb"] = static_cast<double>(rss_after_last);
  state.counters["rss_growth_pct"] = growth;
  state.counters["failed_requests"] = failed_requests;
  state.counters["labels_checked"] = labels_checked;
  state.counters["png_reads"] = static_cast<double>(reads);
  state.counters["png_torn"] = static_cast<double>(torn);
  state.counters["dialogs"] = static_cast<double>(services.Calls().size());
  // The figures, also when the run failed (the benchmark library then shows none).
  std::fprintf(stderr,
               "%d cycles at scale %d, %.2f s a cycle (pause per fix out); resident %ld kB after cycle 2, %ld kB after cycle %d (%+.2f %%); "
               "%d failed requests; %d labels checked; Latest.png read %ld times, %ld torn; %zu dialogs\n",
               kCycles, kScale, seconds / kCycles, rss_after_2, rss_after_last, kCycles, growth, failed_requests,
               labels_checked, reads.load(), torn.load(), services.Calls().size());
  state.SetLabel(kFixPauseOutLabel);
  if (!failure.empty()) state.SkipWithError(failure.c_str());

  delete window;
  SetMapViewHost(nullptr);
  DriverHooks() = driver_hooks;
  ReleaseMapDrawingObjects();
  ClearLoadedBdeckIds();
  SetProgramFolder("");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AutoUpdateFiftyCyclesUnattended)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) { return vantorel::RunQtBenchmarks(argc, argv); }
