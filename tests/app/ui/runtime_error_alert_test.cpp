#include "app/ui/runtime_error_alert.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

#include "app/runtime_error_alert.h"
#include "platform/file_io.h"
#include "platform/runtime_error.h"
#include "platform/scripted_services.h"
#include "state/settings.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// Services that log every box and start to a file, so the parent process can read what the
// dying child showed. `on_box` runs inside the box, as a user's wait would.
class LoggingServices : public ScriptedServices {
 public:
  explicit LoggingServices(std::string log) : log_(std::move(log)) {}
  std::function<void()> on_box;
  MsgResult MessageBox(const MessageRequest& request) override {
    Append("box|" + request.text + "|" + request.caption + "|" + std::to_string(static_cast<int>(request.buttons)));
    if (on_box) on_box();
    return ScriptedServices::MessageBox(request);
  }
  bool StartProgram(const std::string& executable, const std::vector<std::string>& args) override {
    Append("start|" + executable + "|" + std::to_string(args.size()));
    return true;
  }

 private:
  void Append(const std::string& line) {
    std::ofstream out(log_, std::ios::app);
    out << line << "\n";
  }
  std::string log_;
};

// Whether a thread of this process is in a sleep system call now (it has reached its wait).
bool InSleepCall(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  in >> number;
  return number == SYS_nanosleep || number == SYS_clock_nanosleep;
}

class RuntimeErrorAlertTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempProgramFolderTest::SetUp();
    Put("Settings.ini", "[ZENTHA]\r\nNormalExit=1\r\n");
    // The death test's child runs this set-up again with a folder of its own; it works in ours.
    setenv("VANTOREL_ALERT_TEST_FOLDER", folder_.c_str(), 0);
  }
  void TearDown() override {
    unsetenv("VANTOREL_ALERT_TEST_FOLDER");
    SetRuntimeErrorHandler(nullptr);
    TempProgramFolderTest::TearDown();
  }
  std::string Log() const {
    std::ifstream in(Path("log.txt"));
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // In the child: the state of a running program whose main window has been created.
  static LoggingServices* StartRun(bool alert) {
    SetProgramFolder(std::getenv("VANTOREL_ALERT_TEST_FOLDER"));
    auto* services = new LoggingServices(ProgramPath("log.txt"));
    SetServices(services);
    if (alert) {
      InstallRuntimeErrorAlert();
    } else {
      InstallPlainRuntimeErrorHandler();
    }
    MarkRunStarted();
    // A normal end would save and write "1"; an end after a runtime error must not get here.
    std::atexit([] { WriteSetting("ZENTHA", "NormalExit", "1"); });
    return services;
  }
  // The child ends from inside the loop; the limit only guards against a hang.
  static void RunEventLoop() {
    QEventLoop loop;
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

TEST_F(RuntimeErrorAlertTest, WorkerErrorShownOnceOnTheUserInterfaceThreadThenExit255) {
  EXPECT_EXIT(
      {
        auto* services = StartRun(true);
        // However long the user-interface thread takes to reach its loop, it takes the error.
        SetRuntimeErrorHandoverMs(600000);
        services->message_answers = {MsgResult::Cancel};
        std::thread first([] { RaiseRuntimeError(kErrorIndexOutOfRange, "index 400 outside 0..360"); });
        // The second error waits while the first is being shown and is never shown itself:
        // the box stays until the second's thread has gone to sleep for good.
        services->on_box = [] {
          static std::atomic<pid_t> second{0};
          std::thread([] {
            second = static_cast<pid_t>(::syscall(SYS_gettid));
            RaiseRuntimeError(kErrorRoutineNotFound, "KTStoColor");
          }).detach();
          for (int waited_ms = 0; waited_ms < 120000 && (second.load() == 0 || !InSleepCall(second.load()));
               ++waited_ms) {
            QThread::msleep(1);  // polling; the bound only guards against a hang
          }
        };
        first.detach();
        RunEventLoop();
        std::exit(0);
      },
      testing::ExitedWithCode(255), "");
  EXPECT_EQ(Log(), "box|9 - index 400 outside 0..360|Vantorel运行时出现问题|4\n");
  EXPECT_EQ(ReadSetting("ZENTHA", "NormalExit", "1"), "0");
}

TEST_F(RuntimeErrorAlertTest, ErrorInsideTheAlertIsNotReportedAgain) {
  EXPECT_EXIT(
      {
        auto* services = StartRun(true);
        services->on_box = [] { RaiseRuntimeError(kErrorIndexOutOfRange, "second"); };
        RaiseRuntimeError(kErrorIndexOutOfRange, "first");
      },
      testing::ExitedWithCode(255), "9 - second");
  EXPECT_EQ(Log(), "box|9 - first|Vantorel运行时出现问题|4\n");
  EXPECT_EQ(ReadSetting("ZENTHA", "NormalExit", "1"), "0");
}

TEST_F(RuntimeErrorAlertTest, RetryStartsTheProgramAgain) {
  const std::string folder = folder_;
  EXPECT_EXIT(
      {
        auto* services = StartRun(true);
        services->message_answers = {MsgResult::Retry};
        RaiseRuntimeError(kErrorRoutineNotFound, "GdipCreateFromHDC");
      },
      testing::ExitedWithCode(255), "");
  EXPECT_EQ(Log(), "box|453 - GdipCreateFromHDC|Vantorel运行时出现问题|4\nstart|" + folder + "/app_ui_tests|0\n");
}

TEST_F(RuntimeErrorAlertTest, BeforeTheMainWindowAPlainBox) {
  EXPECT_EXIT(
      {
        StartRun(false);
        RaiseRuntimeError(kErrorIndexOutOfRange, "during the file check");
      },
      testing::ExitedWithCode(255), "");
  EXPECT_EQ(Log(), "box|9 - during the file check|Vantorel|0\n");
}

TEST_F(RuntimeErrorAlertTest, BusyUserInterfaceThreadSendsTheErrorToStandardError) {
  EXPECT_EXIT(
      {
        StartRun(true);
        SetRuntimeErrorHandoverMs(200);
        // The user-interface thread is stuck joining the worker: it can never take the error.
        std::thread worker([] { RaiseRuntimeError(kErrorIndexOutOfRange, "from a worker"); });
        worker.join();
      },
      testing::ExitedWithCode(255), "9 - from a worker");
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(ReadSetting("ZENTHA", "NormalExit", "1"), "0");
}

TEST(OnRuntimeErrorTest, ReportsAndReturnsOne) {
  ScriptedServices services;
  ScopedServices scoped(&services);
  services.message_answers = {MsgResult::Cancel};
  EXPECT_EQ(OnRuntimeError(1, "Index out of range"), 1);
  ASSERT_EQ(services.CountOf("message"), 1u);
  EXPECT_EQ(services.CallsOf("message")[0].text, "1 - Index out of range");
}

}  // namespace
}  // namespace vantorel
