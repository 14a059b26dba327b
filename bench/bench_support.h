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
#include <string>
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

// The process's own peak resident size in KiB (VmHWM: the memory of this program image only,
// not what a parent had before it started this one).
inline long OwnPeakRssKb() {
  const auto status = ReadWholeFile("/proc/self/status", 1 << 20);
  if (!status) return 0;
  const std::size_t at = status->find("VmHWM:");
  return at == std::string::npos ? 0 : std::atol(status->c_str() + at + 6);
}

// Runs this benchmark program again with only the benchmarks matching `filter`, which leave
// their peak (OwnPeakRssKb) in the file named by VANTOREL_BENCH_PEAK_FILE; returns it in KiB,
// 0 when the run failed. A memory figure of a process of its own.
inline long ChildPeakRssKb(const std::string& filter) {
  const std::string peak_file = PrivateTempFolder() + "/bench_peak.txt";
  std::filesystem::remove(peak_file);
  setenv("VANTOREL_BENCH_PEAK_FILE", peak_file.c_str(), 1);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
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
