// The program's own start, each run a new process from its exec, beside its reference started
// the same way in the same run, the kinds taking turns so that a busy machine weighs on all
// alike. A small library loaded into each (LD_PRELOAD, bench/start_watch.cpp) reports the
// moments. Seven processes of each kind; medians, maxima as *_max, memory in GB of 10^9 bytes,
// the 1-minute load average beside them.
//   BM_StartUntilMainWindowExposed  the recommended settings of an earlier clean run (scale 3,
//       reference lines on, not a first run) until the main window is exposed, beside an empty
//       Qt window (an 800 x 600 QWidget, nothing else). Arg 0 runs with the built-in texts,
//       Arg 1 with the English language file. The difference holds the splash's 400 ms fade by
//       design; the bar is that + 100 ms on the median (bar_over_empty_ms).
//   BM_StartScale10  the same settings with scale 10 saved, reference lines on (lines_*) and
//       off (no_lines_*), beside the empty window; *_GB is the peak at the exposure (the bare
//       map), *_process_GB that of the whole process, which closes the window at once and
//       saves its settings. Goals, no bar: lines_over_empty_ms <= 500, lines_GB <= 0.72.
//   BM_FirstDrawAfterStartScale10  the program started with Halong's b-deck (bwp112014.dat) on
//       its command line, the command-line window answered with "each file drawn and saved"
//       (batch mode 1), scale 10 with the lines, the anti-aliased VKSR look with all radii.
//       draw_ms runs from the main window's show (the batch run's start) to its end-of-run
//       report: the draw, the track's picture written as "<b-deck>.png", the bare map back.
//       start_to_drawn_ms runs from the exec. Its reference is one first encode of the
//       scale-10 map (bench_anti_aliased_map's, as in BM_FirstDrawScale10) in a process of its
//       own; each process starts after a 3 s pause. process_GB is the peak of the whole
//       process. Goal, no bar: process_GB <= 2.0.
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
  double exposed_gb = 0, drawn_gb = 0;
  double process_gb = 0;  // the peak of the whole process, from its end
  bool pause_out = false;
};

// Runs `executable` with `args` under the watch library until its report ends and it has
// ended; `watched` names the window class to watch (empty: any), `batch` answers the
// command-line window and its end-of-run report.
WatchedRun RunWatched(const std::string& executable, const std::vector<std::string>& args, const std::string& watched,
                      bool batch) {
  WatchedRun run;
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
    pollfd ready{report[0], POLLIN, 0};
    if (::poll(&ready, 1, 180000) == 0) {
      ::kill(child, SIGKILL);
      break;
    }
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

void BM_StartUntilMainWindowExposed(benchmark::State& state) {
  const bool english = state.range(0) == 1;
  const std::string folder = MakeStartFolder();
  std::vector<double> empty, started, over, peak;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const WatchedRun e = StartEmptyWindow();
      const WatchedRun p = StartProgram(folder, english, {});
      if (e.exposed_ms < 0 || p.exposed_ms < 0) {
        state.SkipWithError("a window was never reported exposed (no display?)");
        break;
      }
      empty.push_back(e.exposed_ms);
      started.push_back(p.exposed_ms);
      peak.push_back(p.exposed_gb);
    }
    state.SetIterationTime(Median(started) / 1e3);
  }
  std::filesystem::remove_all(folder);
  ReportMedianAndMax(state, "empty_window_ms", empty);
  ReportMedianAndMax(state, "program_ms", started);
  // Over the empty window's median: the program's median and its slowest start.
  state.counters["over_empty_ms"] = Median(started) - Median(empty);
  state.counters["over_empty_ms_max"] = Maximum(started) - Median(empty);
  ReportMedianAndMax(state, "program_GB", peak);
  // The splash fades in for 400 ms by design; everything else may take 100 ms.
  state.counters["bar_over_empty_ms"] = 500;
  ReportLoadAverage(state);
}
BENCHMARK(BM_StartUntilMainWindowExposed)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartScale10(benchmark::State& state) {
  const std::string folder = MakeStartFolder();
  std::vector<double> empty, lines, no_lines, lines_gb, no_lines_gb, lines_process_gb, no_lines_process_gb;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const WatchedRun e = StartEmptyWindow();
      const WatchedRun on = StartProgram(folder, false, kScale10Lines);
      const WatchedRun off = StartProgram(folder, false, kScale10NoLines);
      if (e.exposed_ms < 0 || on.exposed_ms < 0 || off.exposed_ms < 0) {
        state.SkipWithError("a window was never reported exposed (no display?)");
        break;
      }
      empty.push_back(e.exposed_ms);
      lines.push_back(on.exposed_ms);
      no_lines.push_back(off.exposed_ms);
      lines_gb.push_back(on.exposed_gb);
      no_lines_gb.push_back(off.exposed_gb);
      lines_process_gb.push_back(on.process_gb);
      no_lines_process_gb.push_back(off.process_gb);
    }
    state.SetIterationTime(Median(lines) / 1e3);
  }
  std::filesystem::remove_all(folder);
  ReportMedianAndMax(state, "empty_window_ms", empty);
  ReportMedianAndMax(state, "lines_ms", lines);
  state.counters["lines_over_empty_ms"] = Median(lines) - Median(empty);
  state.counters["lines_over_empty_ms_max"] = Maximum(lines) - Median(empty);
  ReportMedianAndMax(state, "lines_GB", lines_gb);
  ReportMedianAndMax(state, "lines_process_GB", lines_process_gb);
  ReportMedianAndMax(state, "no_lines_ms", no_lines);
  state.counters["no_lines_over_empty_ms"] = Median(no_lines) - Median(empty);
  state.counters["no_lines_over_empty_ms_max"] = Maximum(no_lines) - Median(empty);
  ReportMedianAndMax(state, "no_lines_GB", no_lines_gb);
  ReportMedianAndMax(state, "no_lines_process_GB", no_lines_process_gb);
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
  std::vector<double> reference, start_to_drawn, draw, exposed_gb, drawn_gb, process_gb;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const auto encode = SettledFreshProcessFigures("^BM_FirstEncodeAlone/10/", VANTOREL_ANTI_ALIASED_BENCH);
      std::filesystem::remove(deck + ".png");
      WriteSettings(folder, false, kScale10AntiAliasedVksr);
      std::this_thread::sleep_for(kSettle);
      const WatchedRun p = RunWatched(folder + "/" + ProgramName(), {deck}, "vantorel::MainWindow", true);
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
      start_to_drawn.push_back(p.drawn_ms);
      draw.push_back(p.drawn_ms - p.shown_ms);
      exposed_gb.push_back(p.exposed_gb);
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
  ReportMedianAndMax(state, "start_to_drawn_ms", start_to_drawn);
  ReportMedianAndMax(state, "exposed_GB", exposed_gb);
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
