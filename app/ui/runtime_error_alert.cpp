#include "app/ui/runtime_error_alert.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>

#include "app/restart.h"
#include "app/runtime_error_alert.h"
#include "platform/runtime_error.h"

namespace vantorel {

namespace {

constexpr int kExitAfterRuntimeError = 255;  // -1 on Windows
std::atomic<bool> g_alert_installed{false};
std::atomic<int> g_handover_ms{2000};

bool OnUserInterfaceThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

[[noreturn]] void WaitForTheEnd() {
  // The user-interface thread is showing the error and ends the process afterwards.
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// Shows the box and ends the process: the exit handlers (FreeGlobals) and the settings save do
// not run, so "NormalExit" keeps its "0".
[[noreturn]] void ReportAndEnd(int code, const std::string& text) {
  if (g_alert_installed) {
    OnRuntimeError(code, text);
  } else {
    ShowPlainRuntimeErrorBox(code, text);
  }
  EndProgramAtOnce(kExitAfterRuntimeError);
}

[[noreturn]] void HandleRuntimeError(int code, const std::string& text) {
  if (!ClaimRuntimeErrorReport()) {
    // Already being reported: not shown again. On the user-interface thread this error sits
    // inside the first one's box and cannot go back to the code that raised it.
    if (OnUserInterfaceThread()) {
      std::fprintf(stderr, "%d - %s\n", code, text.c_str());
      EndProgramAtOnce(kExitAfterRuntimeError);
    }
    WaitForTheEnd();
  }
  if (OnUserInterfaceThread()) ReportAndEnd(code, text);

  auto taken = std::make_shared<std::promise<void>>();
  std::future<void> taken_future = taken->get_future();
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [taken, code, text] {
        taken->set_value();
        ReportAndEnd(code, text);
      },
      Qt::QueuedConnection);
  if (taken_future.wait_for(std::chrono::milliseconds(g_handover_ms.load())) != std::future_status::ready) {
    PrintRuntimeErrorAndExit(code, text);
  }
  WaitForTheEnd();
}

void HandleError(int code, const std::string& text) { HandleRuntimeError(code, text); }

}  // namespace

void InstallPlainRuntimeErrorHandler() {
  g_alert_installed = false;
  SetRuntimeErrorHandler(&HandleError);
}

void InstallRuntimeErrorAlert() {
  g_alert_installed = true;
  SetRuntimeErrorHandler(&HandleError);
}

int OnRuntimeError(int code, const std::string& text) {
  const std::string copy = text;
  return ShowRuntimeErrorAlert(code, copy);
}

void SetRuntimeErrorHandoverMs(int milliseconds) { g_handover_ms = milliseconds; }

}  // namespace vantorel
