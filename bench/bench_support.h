#pragma once
// What the drawing benchmarks share: a program folder with the built colour plug-in, and the
// main() of a benchmark that needs a QApplication.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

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
