// SIGTERM, SIGINT and SIGHUP end the program through its normal close: in process, the exit
// command runs on the user-interface thread (pending during a drawing run, after modal boxes
// have ended as cancelled); and the real program, killed with SIGTERM, saves its settings
// and leaves no private temporary folder behind.
#include "app/ui/termination_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "app/main_commands.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/temp_leftovers.h"
#include "state/globals.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;

// Lets the event loop run until `done` holds or a generous bound passes (a guard, not a timing).
template <typename Done>
bool RunEventsUntil(Done done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

class TerminationSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallTerminationSignals(qApp));
    CommandHooks() = MainCommandHooks{};
    CommandHooks().close_main_window = [this] { ++closes_; };
    ResetGlobals();
    ClearPendingExit();
  }
  void TearDown() override {
    CommandHooks() = MainCommandHooks{};
    ClearPendingExit();
    ResetGlobals();
    // The test program itself ends on these signals again.
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal_number, SIG_DFL);
  }
  int closes_ = 0;
};

TEST_F(TerminationSignalsTest, EachSignalRunsTheExitCommandOnTheUserInterfaceThread) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    const int before = closes_;
    ASSERT_EQ(::raise(signal_number), 0);
    EXPECT_TRUE(RunEventsUntil([&] { return closes_ == before + 1; })) << signal_number;
  }
}

TEST_F(TerminationSignalsTest, DuringADrawingRunTheExitWaitsForTheRunToUnwind) {
  Globals().queue_run_active = true;
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_TRUE(RunEventsUntil([] { return PendingExit().has_value(); }));
  EXPECT_EQ(closes_, 0);
  Globals().queue_run_active = false;
  EXPECT_TRUE(FinishPendingExit());
  EXPECT_EQ(closes_, 1);
}

TEST_F(TerminationSignalsTest, AModalBoxEndsAsCancelledBeforeTheWindowCloses) {
  QDialog box;
  box.setModal(true);
  int result = -1;
  QTimer::singleShot(0, [] { ::raise(SIGTERM); });
  result = box.exec();  // the signal ends it
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(closes_, 0);  // not while the box's caller had not yet unwound
  EXPECT_TRUE(RunEventsUntil([this] { return closes_ == 1; }));
}

// The real program in a program folder of its own: ended with SIGTERM once its main window is
// up, it saves the settings as a normal exit does and removes its private temporary folder.
TEST(TerminationSignalsProgramTest, TheProgramKilledWithSigtermSavesAndCleansUp) {
  const fs::path built(VANTOREL_BUILT_PROGRAM_DIR);
  if (!fs::exists(built / "Vantorel")) GTEST_SKIP() << "the program folder is not assembled";
  const fs::path root = fs::path(PrivateTempFolder()) / "sigterm";
  fs::remove_all(root);
  const fs::path folder = root / "program", temp = root / "tmp";
  fs::create_directories(folder);
  fs::create_directories(temp);
  for (const auto& entry : fs::directory_iterator(built)) {
    const fs::path to = folder / entry.path().filename();
    if (entry.is_directory()) {
      fs::create_directory_symlink(entry.path(), to);  // read only: maps, languages, help
    } else if (entry.path().filename() != "Settings.ini" && entry.path().filename() != "Form.tfm") {
      fs::copy_file(entry.path(), to);  // the executable is copied: its folder is the program folder
    }
  }
  ASSERT_TRUE(WriteFileAtomic((folder / "Settings.ini").string(), ""));  // no first-run welcome

  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("TMPDIR", temp.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string program = (folder / "Vantorel").string();
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Up once its main window made the private folder; then the signal.
  const auto up = [&] {
    for (const auto& e : fs::directory_iterator(temp)) {
      if (TempNameOwner(e.path().filename().string(), kPrivateTempPrefix) == child) return true;
    }
    return false;
  };
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 600 && !up(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(up());
  ::kill(child, SIGTERM);
  for (int i = 0; i < 600 && !ended; ++i) {
    ended = ::waitpid(child, &status, WNOHANG) == child;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(IniRead((folder / "Settings.ini").string(), "ZENTHA", "NormalExit", ""), "1");
  bool leftover = false;
  for (const auto& e : fs::directory_iterator(temp)) leftover |= e.path().filename().string().starts_with("vantorel-");
  EXPECT_FALSE(leftover);
  fs::remove_all(root);
}

}  // namespace
}  // namespace vantorel
