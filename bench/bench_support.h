#pragma once
// What the drawing benchmarks share: a program folder with the built colour plug-in, and the
// main() of a benchmark that needs a QApplication.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "platform/program_folder.h"

namespace vantorel {

// A fresh program folder under the private temporary folder holding the assembled program's
// color.dll and the given Settings.ini text, set as the program folder.
inline std::string MakeBenchProgramFolder(const std::string& name, const std::string& settings) {
  const std::string folder = PrivateTempFolder() + "/" + name;
  std::filesystem::remove_all(folder);
  MakeDirectoryPath(folder);
  std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", folder + "/color.dll");
  WriteFileAtomic(folder + "/Settings.ini", settings);
  SetProgramFolder(folder);
  return folder;
}

// The median wall time of `repeats` runs of `body`; `between` runs before each, untimed.
inline double MedianSeconds(int repeats, const std::function<void()>& body, const std::function<void()>& between = {}) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    if (between) between();
    const auto start = std::chrono::steady_clock::now();
    body();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times.empty() ? 0.0 : times[times.size() / 2];
}

// A memory figure of this process in KiB, the line `field` ("VmRSS", "VmHWM") of
// "/proc/self/status"; 0 when it cannot be read.
inline long OwnStatusKb(const std::string& field) {
  const auto status = ReadWholeFile("/proc/self/status", 1 << 20);
  if (!status) return 0;
  const std::string key = "\n" + field + ":";
  const std::size_t at = status->find(key);
  return at == std::string::npos ? 0 : std::atol(status->c_str() + at + key.size());
}

// The process's resident size now, in KiB.
inline long OwnResidentKb() { return OwnStatusKb("VmRSS"); }

// The process's own peak resident size in KiB (VmHWM: the memory of this program image only,
// not what a parent had before it started this one).
inline long OwnPeakRssKb() { return OwnStatusKb("VmHWM"); }

// Runs `executable` (empty: this benchmark program again) with only the benchmarks matching
// `filter`, which leave their peak (OwnPeakRssKb) in the file named by VANTOREL_BENCH_PEAK_FILE;
// returns it in KiB, 0 when the run failed. A memory figure of a process of its own.
inline long ChildPeakRssKb(const std::string& filter, const std::string& executable = {}) {
  const std::string peak_file = PrivateTempFolder() + "/bench_peak.txt";
  std::filesystem::remove(peak_file);
  setenv("VANTOREL_BENCH_PEAK_FILE", peak_file.c_str(), 1);
  std::string self = executable.empty() ? std::filesystem::read_symlink("/proc/self/exe").string() : executable;
  std::string filter_arg = "--benchmark_filter=" + filter;
  char* args[] = {self.data(), filter_arg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, args, ::environ);
  posix_spawn_file_actions_destroy(&actions);
  unsetenv("VANTOREL_BENCH_PEAK_FILE");
  if (spawned != 0) return 0;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  const long peak = std::atol(ReadWholeFile(peak_file).value_or("0").c_str());
  std::filesystem::remove(peak_file);
  return peak;
}

// In the process ChildPeakRssKb started: leaves this process's peak for it.
inline void LeavePeakForParent() {
  if (const char* file = std::getenv("VANTOREL_BENCH_PEAK_FILE")) WriteFileAtomic(file, std::to_string(OwnPeakRssKb()));
}

constexpr double kBytesPerGb = 1e9;
inline double KbToGb(long kb) { return static_cast<double>(kb) * 1024.0 / kBytesPerGb; }

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
inline double Maximum(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// The median of `values` as the counter `name`, their maximum as `name` with "_max".
inline void ReportMedianAndMax(benchmark::State& state, const std::string& name, const std::vector<double>& values) {
  state.counters[name] = Median(values);
  state.counters[name + "_max"] = Maximum(values);
}

// Figures a process started for one figure leaves for its parent, "name=value" lines, in the
// file VANTOREL_BENCH_FIGURES_FILE names.
inline void LeaveFigures(const std::map<std::string, double>& figures) {
  const char* file = std::getenv("VANTOREL_BENCH_FIGURES_FILE");
  if (file == nullptr) return;
  std::string text;
  for (const auto& [name, value] : figures) text += name + "=" + std::to_string(value) + "\n";
  WriteFileAtomic(file, text);
}

// Runs the benchmarks matching `filter` of `executable` (empty: this program) in a process of
// their own; the figures they left and the process's peak as "peak_GB"; empty when it failed.
inline std::map<std::string, double> FreshProcessFigures(const std::string& filter, const std::string& executable = {}) {
  const std::string file = PrivateTempFolder() + "/bench_figures.txt";
  std::filesystem::remove(file);
  setenv("VANTOREL_BENCH_FIGURES_FILE", file.c_str(), 1);
  const long peak_kb = ChildPeakRssKb(filter, executable);
  unsetenv("VANTOREL_BENCH_FIGURES_FILE");
  std::map<std::string, double> figures;
  const std::string text = ReadWholeFile(file).value_or(std::string());
  std::filesystem::remove(file);
  if (peak_kb <= 0) return figures;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (const std::size_t eq = line.find('='); eq != std::string::npos) {
      figures[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
    }
    at = end + 1;
  }
  figures["peak_GB"] = KbToGb(peak_kb);
  return figures;
}

// The same after a pause. Memory a process has just let go of is quick to touch again; on a
// virtual machine memory left free for a while goes back to the host and its first touch is
// slow (0.3 - 1 GB/s measured). Each figure of a first draw is taken from that settled state,
// so none profits from the process measured before it.
constexpr std::chrono::seconds kSettle{3};
inline std::map<std::string, double> SettledFreshProcessFigures(const std::string& filter,
                                                                const std::string& executable = {}) {
  std::this_thread::sleep_for(kSettle);
  return FreshProcessFigures(filter, executable);
}

// Drawing benchmarks leave the pause per fix (20 ms, for the user to watch the track grow)
// out; their output says so.
inline constexpr const char* kFixPauseOutLabel = "pause per fix out (0 ms)";

// Runs the benchmarks of this program inside a QApplication (offscreen unless told otherwise).
inline int RunQtBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vantorel
