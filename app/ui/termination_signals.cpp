#include "app/ui/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>

#include "app/main_commands.h"

namespace vantorel {

namespace {

int g_signal_pipe[2] = {-1, -1};

// Async-signal-safe: one write, errno kept for the interrupted code.
void OnTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_signal_pipe[1], &byte, 1);
  errno = saved;
}

// How often a modal window that will not close is asked again before the loop just ends.
constexpr int kModalRetries = 50;
constexpr int kModalRetryMs = 100;

void EndAfterModalWindows(int retries_left) {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (retries_left > 0) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->done(QDialog::Rejected);
      } else {
        modal->close();
      }
      // Again once its own event loop has returned to its caller.
      QTimer::singleShot(kModalRetryMs, qApp, [retries_left] { EndAfterModalWindows(retries_left - 1); });
      return;
    }
  }
  if (CommandHooks().close_main_window) {
    OnMainMenuExit();  // pending during a drawing run
  } else {
    QCoreApplication::quit();  // the start-up windows: the program returns from its event loop
  }
}

}  // namespace

void EndProgramOnTerminationSignal() { EndAfterModalWindows(kModalRetries); }

bool InstallTerminationSignals(QObject* parent) {
  if (g_signal_pipe[0] < 0) {
    if (::pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      g_signal_pipe[0] = g_signal_pipe[1] = -1;
      return false;
    }
    auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
      char bytes[16];
      bool any = false;
      while (::read(g_signal_pipe[0], bytes, sizeof bytes) > 0) any = true;
      if (any) EndProgramOnTerminationSignal();
    });
  }
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal_number, &action, nullptr);
  return true;
}

}  // namespace vantorel
