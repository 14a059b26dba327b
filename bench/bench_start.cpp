// Start of the program until its main window is exposed, from the exec of a new process, beside
// an empty Qt window (an 800 x 600 QWidget, nothing else) started the same way. Both load the
// same small library (LD_PRELOAD) that reports the first exposure of the watched window and then
// closes it. The difference holds the splash's 400 ms fade by design; the bar is that + 100 ms.
//
// Each figure is the median of five fresh processes, the two kinds taking turns so that a busy
// machine weighs on both alike. The program is the built executable, copied into a folder that
// links to the rest of the assembled program folder, with the recommended settings of an
// earlier clean run (scale 3, not a first run); Arg 0 runs with the built-in texts, Arg 1 with
// the English language file. The display is the one this process has (run it under Xvfb).
//   DISPLAY=:N build/bench/bench_start
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_load.h"
#include "platform/file_io.h"

namespace {

using namespace vantorel;

constexpr int kRounds = 5;

long long MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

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
  std::filesystem::copy_file(program, folder + "/" + program.filename().string());
  return folder;
}

// The recommended settings a first run imports, as an earlier clean run leaves them.
void WriteSettings(const std::string& folder, bool english) {
  const std::filesystem::path program(VANTOREL_PROGRAM);
  std::string settings =
      ReadWholeFile((program.parent_path() / "Help/Settings.ini").string()).value_or("[ZENTHA]\r\n");
  if (english) settings += "\r\n[Language]\r\nCurrent=\"English\"\r\n";
  WriteFileAtomic(folder + "/Settings.ini", settings);
  std::filesystem::remove(folder + "/Form.tfm");
}

// Milliseconds from the spawn of `executable` to the first exposure of its window of class
// `watched` (empty: any); < 0 when it never reported.
double StartMs(const std::string& executable, const std::string& watched) {
  int report[2];
  // The write end goes to the child as it is; the read end stays here.
  if (::pipe(report) != 0) return -1;
  ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> env_texts = {std::string("LD_PRELOAD=") + VANTOREL_START_WATCH,
                                        "VANTOREL_START_WATCH_CLASS=" + watched,
                                        "VANTOREL_START_WATCH_FD=" + std::to_string(report[1])};
  std::vector<char*> env;
  for (char** e = ::environ; *e != nullptr; ++e) {
    if (std::string_view(*e).starts_with("LD_PRELOAD=")) continue;
    env.push_back(*e);
  }
  for (std::string& text : env_texts) env.push_back(text.data());
  env.push_back(nullptr);
  std::string program = executable;
  char* args[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const long long started = MonotonicNs();
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, args, env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(report[1]);
  if (spawned != 0) {
    ::close(report[0]);
    return -1;
  }
  std::string text;
  char buffer[64];
  for (;;) {
    // A program that waits for the user (a missing file, a first run) never gets there.
    pollfd ready{report[0], POLLIN, 0};
    if (::poll(&ready, 1, 120000) == 0) {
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
  waitpid(child, &status, 0);
  if (text.empty()) return -1;
  return static_cast<double>(std::atoll(text.c_str()) - started) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_StartUntilMainWindowExposed(benchmark::State& state) {
  const bool english = state.range(0) == 1;
  const std::string folder = MakeStartFolder();
  const std::string program = folder + "/" + std::filesystem::path(VANTOREL_PROGRAM).filename().string();
  std::vector<double> empty, started;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const double e = StartMs(VANTOREL_EMPTY_QT_WINDOW, "");
      WriteSettings(folder, english);
      const double p = StartMs(program, "vantorel::MainWindow");
      if (e < 0 || p < 0) {
        state.SkipWithError("a window was never reported exposed (no display?)");
        break;
      }
      empty.push_back(e);
      started.push_back(p);
    }
    state.SetIterationTime(Median(started) / 1e3);
  }
  std::filesystem::remove_all(folder);
  const double e = Median(empty), p = Median(started);
  state.counters["empty_window_ms"] = e;
  state.counters["program_ms"] = p;
  state.counters["over_empty_ms"] = p - e;
  // The splash fades in for 400 ms by design; everything else may take 100 ms.
  state.counters["bar_over_empty_ms"] = 500;
  ReportLoadAverage(state);
}
BENCHMARK(BM_StartUntilMainWindowExposed)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
