// The program's own start, each run a new process from its exec, beside its reference started
// the same way in the same run, the kinds taking turns so that a busy machine weighs on all
// alike. A small library loaded into each (LD_PRELOAD, bench/start_watch.cpp) reports the
// moments. Seven processes of each kind; medians, maxima as *_max, memory in GB of 10^9 bytes,
// the 1-minute load average beside them.
//   BM_StartUntilMainWindowExposed  the recommended settings of an earlier clean run (scale 3,
//       reference lines on, not a first run) until the main window is exposed, beside an empty
//       Qt window (an 800 x 600 QWidget, nothing else). Arg 0 runs with the built-in texts,
//       Arg 1 with the English language file. The difference holds the splash's 400 ms fade
//       in; the bar is that + 100 ms on the median of program_over_empty_ms
//       (bar_over_empty_ms); program_GB is the peak at the exposure.
//   BM_StartScale10  the same settings with scale 10 saved, reference lines on (lines_*) and
//       off (no_lines_*), beside the empty window; *_GB is the peak at the exposure (the bare
//       map), *_process_GB that of the whole process, which closes the window at once and
//       saves its settings. Goals, no bar: lines_over_empty_ms <= 500, lines_GB <= 0.72.
//   BM_FirstDrawAfterStartScale10  the program started with Halong's b-deck (bwp112014.dat) on
//       its command line, the command-line window answered with "each file drawn and saved"
//       (batch mode 1), scale 10 with the lines, the anti-aliased VKSR look with all radii.
//       draw_ms runs from the main window's show (the batch run's start) to its end-of-run
//       report: the draw, the track's picture written as "<b-deck>.png", the bare map back;
//       to_picture_ms ends when that picture is written. start_to_shown_ms and
//       start_to_drawn_ms run from the exec; drawn_GB is the peak at the report, process_GB
//       that of the whole process. The reference is one first encode of the scale-10 map
//       (bench_anti_aliased_map's, as in BM_FirstDrawScale10) in a process of its own; each
//       process starts after a 3 s pause. Goal, no bar: process_GB <= 2.0.
// The program's pause per fix (20 ms, for the user to watch) is taken out of the draw through
// the program's own setter; the label says so.
// Run under a display of its own:
//   Xvfb :72 -screen 0 1600x1000x24 &
//   DISPLAY=:72 build/bench/bench_start
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_load.h"
#include "bench/bench_support.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"

namespace vantorel {
namespace {

constexpr int kRounds = 7;

long long MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string ProgramName() { return std::filesystem::path(VANTOREL_PROGRAM).filename().string(); }

// A program folder of the built executable (copied: the program folder is the executable's own)
// with links to the assembled folder's files, but settings of its own.
std::string MakeStartFolder() {
  const std::string folder = PrivateTempFolder() + "/bench_start";
  std::filesystem::remove_all(folder);
  MakeDirectoryPath(folder);
  const std::filesystem::path program(VANTOREL_PROGRAM);
  for (const auto& entry : std::filesystem::directory_iterator(program.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name == "Settings.ini" || name == "Form.tfm" || name == "Map.png" || name == program.filename()) continue;
    std::filesystem::create_symlink(entry.path(), folder + "/" + name);
  }
  std::filesystem::copy_file(program, folder + "/" + ProgramName());
  return folder;
}

// Settings on top of the recommended ones: section, key, value.
struct SettingChange {
  const char* section;
  const char* key;
  const char* value;
};

// The recommended settings a first run imports, as an earlier clean run leaves them, with
// `changes` on top.
void WriteSettings(const std::string& folder, bool english, const std::vector<SettingChange>& changes = {}) {
  const std::filesystem::path program(VANTOREL_PROGRAM);
  std::string settings =
      ReadWholeFile((program.parent_path() / "Help/Settings.ini").string()).value_or("[ZENTHA]\r\n");
  if (english) settings += "\r\n[Language]\r\nCurrent=\"English\"\r\n";
  const std::string path = folder + "/Settings.ini";
  WriteFileAtomic(path, settings);
  for (const SettingChange& change : changes) IniWrite(path, change.section, change.key, change.value);
  std::filesystem::remove(folder + "/Form.tfm");
}

const std::vector<SettingChange> kScale10Lines = {{"ZENTHA", "View", "10"}, {"Lineset", "Drawing", "1"}};
const std::vector<SettingChange> kScale10NoLines = {{"ZENTHA", "View", "10"}, {"Lineset", "Drawing", "0"}};
// The anti-aliased VKSR look with all radii, as BM_FirstDrawScale10 draws.
const std::vector<SettingChange> kScale10AntiAliasedVksr = {{"ZENTHA", "View", "10"},   {"Lineset", "Drawing", "1"},
                                                            {"ZENTHA", "Mode", "1"},    {"ZENTHA", "Radii", "0"},
                                                            {"VKSRMode", "NoSawtooth", "1"}, {"GenMode", "AutoDraw", "1"}};

// What the watch library reported of one process, in ms from its spawn; < 0 when not reported.
struct WatchedRun {
  double shown_ms = -1, exposed_ms = -1, drawn_ms = -1;
  double file_written_ms = -1;  // the watched file closed after writing, or moved into place
  double exposed_gb = 0, drawn_gb = 0;
  double process_gb = 0;  // the peak of the whole process, from its end
  bool pause_out = false;
};

// Whether a file of a folder has been written: closed after writing, or moved into place.
class FileWriteWatch {
 public:
  explicit FileWriteWatch(const std::string& path) {
    if (path.empty()) return;
    const std::filesystem::path file(path);
    name_ = file.filename().string();
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) ::inotify_add_watch(fd_, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
  }
  ~FileWriteWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileWriteWatch(const FileWriteWatch&) = delete;
  FileWriteWatch& operator=(const FileWriteWatch&) = delete;
  int Fd() const { return fd_; }
  // Reads the pending events; true when one was the file's.
  bool Written() {
    alignas(inotify_event) char events[4096];
    bool written = false;
    ssize_t n = 0;
    while ((n = ::read(fd_, events, sizeof events)) > 0) {
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0 && name_ == event->name) written = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return written;
  }

 private:
  int fd_ = -1;
  std::string name_;
};

// Runs `executable` with `args` under the watch library until its report ends and it has
// ended; `watched` names the window class to watch (empty: any), `batch` answers the
// command-line window and its end-of-run report. When `written` names a file, the moment it is
// first written is taken too.
WatchedRun RunWatched(const std::string& executable, const std::vector<std::string>& args, const std::string& watched,
                      bool batch, const std::string& written = {}) {
  WatchedRun run;
  FileWriteWatch file_watch(written);
  int report[2];
  // The write end goes to the child as it is; the read end stays here.
  if (::pipe(report) != 0) return run;
  ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> env_texts = {std::string("LD_PRELOAD=") + VANTOREL_START_WATCH,
                                        "VANTOREL_START_WATCH_CLASS=" + watched,
                                        "VANTOREL_START_WATCH_FD=" + std::to_string(report[1])};
  if (batch) {
    env_texts.push_back("VANTOREL_START_WATCH_BATCH=1");
    env_texts.push_back("VANTOREL_START_WATCH_NO_FIX_PAUSE=1");
  }
  std::vector<char*> env;
  for (char** e = ::environ; *e != nullptr; ++e) {
    if (std::string_view(*e).starts_with("LD_PRELOAD=")) continue;
    env.push_back(*e);
  }
  for (std::string& text : env_texts) env.push_back(text.data());
  env.push_back(nullptr);
  std::string program = executable;
  std::vector<std::string> arg_texts = args;
  std::vector<char*> argv = {program.data()};
  for (std::string& arg : arg_texts) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const long long started = MonotonicNs();
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(report[1]);
  if (spawned != 0) {
    ::close(report[0]);
    return run;
  }
  std::string text;
  char buffer[256];
  for (;;) {
    // A program that waits for the user (a missing file, a first run) never gets there.
    pollfd ready[2] = {{report[0], POLLIN, 0}, {file_watch.Fd(), POLLIN, 0}};
    if (::poll(ready, file_watch.Fd() >= 0 ? 2 : 1, 180000) == 0) {
      ::kill(child, SIGKILL);
      break;
    }
    if ((ready[1].revents & POLLIN) != 0 && file_watch.Written() && run.file_written_ms < 0) {
      run.file_written_ms = static_cast<double>(MonotonicNs() - started) / 1e6;
    }
    if ((ready[0].revents & (POLLIN | POLLHUP)) == 0) continue;
    const ssize_t n = ::read(report[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(report[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) == child) run.process_gb = KbToGb(usage.ru_maxrss);
  std::istringstream lines(text);
  std::string what;
  long long ns = 0;
  long peak_kb = 0;
  while (lines >> what) {
    if (what == "pause_out") {
      int out = 0;
      lines >> out;
      run.pause_out = out == 1;
    }
    if (!(lines >> ns >> peak_kb)) break;
    const double ms = static_cast<double>(ns - started) / 1e6;
    if (what == "shown") run.shown_ms = ms;
    if (what == "exposed") {
      run.exposed_ms = ms;
      run.exposed_gb = KbToGb(peak_kb);
    }
    if (what == "drawn") {
      run.drawn_ms = ms;
      run.drawn_gb = KbToGb(peak_kb);
    }
  }
  return run;
}

WatchedRun StartEmptyWindow() { return RunWatched(VANTOREL_EMPTY_QT_WINDOW, {}, "", false); }

// The program in `folder` started with `changes` on the recommended settings.
WatchedRun StartProgram(const std::string& folder, bool english, const std::vector<SettingChange>& changes) {
  WriteSettings(folder, english, changes);
  return RunWatched(folder + "/" + ProgramName(), {}, "vantorel::MainWindow", false);
}

// The exposures and peaks of one kind of start.
struct StartFigures {
  std::vector<double> ms, gb, process_gb;
  void Add(const WatchedRun& run) {
    ms.push_back(run.exposed_ms);
    gb.push_back(run.exposed_gb);
    process_gb.push_back(run.process_gb);
  }
};

// kRounds rounds of the empty window and then the program with each of `settings` in turn;
// false when a window was never reported exposed.
bool RunStartRounds(bool english, const std::vector<std::vector<SettingChange>>& settings, StartFigures& empty,
                    std::vector<StartFigures>& programs) {
  const std::string folder = MakeStartFolder();
  programs.assign(settings.size(), StartFigures{});
  bool exposed = true;
  for (int round = 0; round < kRounds && exposed; ++round) {
    const WatchedRun e = StartEmptyWindow();
    exposed = e.exposed_ms >= 0;
    empty.Add(e);
    for (std::size_t k = 0; k < settings.size() && exposed; ++k) {
      const WatchedRun p = StartProgram(folder, english, settings[k]);
      exposed = p.exposed_ms >= 0;
      programs[k].Add(p);
    }
  }
  std::filesystem::remove_all(folder);
  return exposed;
}

// A kind of start as counters named `prefix` + "ms", "over_empty_ms", "GB", "process_GB"; over
// the empty window's median, the program's median and its slowest start.
void ReportStart(benchmark::State& state, const std::string& prefix, const StartFigures& program,
                 const StartFigures& empty) {
  ReportMedianAndMax(state, prefix + "ms", program.ms);
  state.counters[prefix + "over_empty_ms"] = Median(program.ms) - Median(empty.ms);
  state.counters[prefix + "over_empty_ms_max"] = Maximum(program.ms) - Median(empty.ms);
  ReportMedianAndMax(state, prefix + "GB", program.gb);
  ReportMedianAndMax(state, prefix + "process_GB", program.process_gb);
}

void BM_StartUntilMainWindowExposed(benchmark::State& state) {
  StartFigures empty;
  std::vector<StartFigures> program;
  for (auto _ : state) {
    if (!RunStartRounds(state.range(0) == 1, std::vector<std::vector<SettingChange>>(1), empty, program)) {
      state.SkipWithError("a window was never reported exposed (no display?)");
      return;
    }
    state.SetIterationTime(Median(program[0].ms) / 1e3);
  }
  ReportMedianAndMax(state, "empty_window_ms", empty.ms);
  ReportStart(state, "program_", program[0], empty);
  // The splash fades in for 400 ms; everything else may take 100 ms.
  state.counters["bar_over_empty_ms"] = 500;
  ReportLoadAverage(state);
}
BENCHMARK(BM_StartUntilMainWindowExposed)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartScale10(benchmark::State& state) {
  StartFigures empty;
  std::vector<StartFigures> programs;
  for (auto _ : state) {
    if (!RunStartRounds(false, {kScale10Lines, kScale10NoLines}, empty, programs)) {
      state.SkipWithError("a window was never reported exposed (no display?)");
      return;
    }
    state.SetIterationTime(Median(programs[0].ms) / 1e3);
  }
  ReportMedianAndMax(state, "empty_window_ms", empty.ms);
  ReportStart(state, "lines_", programs[0], empty);
  ReportStart(state, "no_lines_", programs[1], empty);
  state.counters["goal_over_empty_ms"] = 500;
  state.counters["goal_GB"] = 0.72;
  ReportLoadAverage(state);
}
BENCHMARK(BM_StartScale10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstDrawAfterStartScale10(benchmark::State& state) {
  const std::string folder = MakeStartFolder();
  // A copy of the b-deck: the batch writes its picture beside it.
  const std::string decks = PrivateTempFolder() + "/bench_start_decks";
  std::filesystem::remove_all(decks);
  MakeDirectoryPath(decks);
  const std::string deck = decks + "/bwp112014.dat";
  std::filesystem::copy_file(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/bwp112014.dat", deck);
  std::vector<double> reference, start_to_shown, start_to_drawn, to_picture, draw, drawn_gb, process_gb;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const auto encode = SettledFreshProcessFigures("^BM_FirstEncodeAlone/10/", VANTOREL_ANTI_ALIASED_BENCH);
      std::filesystem::remove(deck + ".png");
      WriteSettings(folder, false, kScale10AntiAliasedVksr);
      std::this_thread::sleep_for(kSettle);
      const WatchedRun p = RunWatched(folder + "/" + ProgramName(), {deck}, "vantorel::MainWindow", true, deck + ".png");
      if (encode.empty()) {
        state.SkipWithError("the reference encode failed");
        break;
      }
      if (!p.pause_out || p.shown_ms < 0 || p.drawn_ms < 0 || !FileExists(deck + ".png")) {
        state.SkipWithError(p.pause_out ? "the batch run did not report its end or write its picture"
                                        : "the pause per fix could not be taken out");
        break;
      }
      reference.push_back(encode.at("seconds") * 1000);
      start_to_shown.push_back(p.shown_ms);
      start_to_drawn.push_back(p.drawn_ms);
      if (p.file_written_ms >= 0) to_picture.push_back(p.file_written_ms - p.shown_ms);
      draw.push_back(p.drawn_ms - p.shown_ms);
      drawn_gb.push_back(p.drawn_gb);
      process_gb.push_back(p.process_gb);
    }
    state.SetIterationTime(Median(draw) / 1e3);
  }
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(decks);
  if (reference.empty()) return;
  ReportMedianAndMax(state, "first_reference_ms", reference);
  ReportMedianAndMax(state, "draw_ms", draw);
  state.counters["draw_ratio"] = Median(draw) / Median(reference);
  ReportMedianAndMax(state, "to_picture_ms", to_picture);
  state.counters["to_picture_ratio"] = Median(to_picture) / Median(reference);
  ReportMedianAndMax(state, "start_to_shown_ms", start_to_shown);
  ReportMedianAndMax(state, "start_to_drawn_ms", start_to_drawn);
  ReportMedianAndMax(state, "drawn_GB", drawn_gb);
  ReportMedianAndMax(state, "process_GB", process_gb);
  state.counters["goal_GB"] = 2.0;
  state.SetLabel(kFixPauseOutLabel);
  ReportLoadAverage(state);
}
BENCHMARK(BM_FirstDrawAfterStartScale10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantorel

BENCHMARK_MAIN();
