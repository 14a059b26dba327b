// Entry of every Qt test program: one QApplication for the whole run, offscreen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include "platform/file_io.h"
#include "platform/font_setup.h"
#include "platform/program_folder.h"

namespace {

bool g_tests_finished = false;

// A window under test that ends the process (a restart, an exit command) would otherwise
// make the test program look green with exit code 0 before its assertions ran.
void FailOnPrematureExit() {
  if (g_tests_finished) return;
  std::fprintf(stderr, "test program ended before all tests ran (a window called exit)\n");
  std::fflush(stderr);
  std::_Exit(1);
}

bool IsDeathTestChild(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strstr(argv[i], "internal_run_death_test") != nullptr) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  // Qt wants a private runtime folder; without one it leaves a folder of its own in the
  // temporary folder. Ours goes with the private temporary folder at exit.
  if (qgetenv("XDG_RUNTIME_DIR").isEmpty()) {
    const std::string runtime = vantorel::PrivateTempFolder() + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
  }
  // The fonts a user sees, through the built program folder's fontconfig file: set before Qt or
  // libgdiplus first starts fontconfig, so text is drawn and measured in the program's fonts.
  vantorel::SetProgramFolder(VANTOREL_BUILT_PROGRAM_DIR);
  vantorel::UseProgramFontConfig();
  vantorel::SetProgramFolder("");
  QApplication app(argc, argv);
  // Qt sets LC_NUMERIC from the environment; our number texts are always C-locale.
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  // Death-test children end on purpose, with the code their test expects.
  if (!IsDeathTestChild(argc, argv)) std::atexit(FailOnPrematureExit);
  const int result = RUN_ALL_TESTS();
  g_tests_finished = true;
  return result;
}
