// Loaded into a starting program with LD_PRELOAD by bench_start: when the watched window is
// first exposed, writes the monotonic time in nanoseconds to the file descriptor named by
// VANTOREL_START_WATCH_FD, then closes that window the normal way (the program saves its
// settings and ends). VANTOREL_START_WATCH_CLASS names the window's class; empty watches any
// top-level window.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

class ExposeWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (reported_ || event->type() != QEvent::Expose) return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (window == nullptr || !window->isExposed()) return false;
    const char* wanted = std::getenv("VANTOREL_START_WATCH_CLASS");
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->windowHandle() != window) continue;
      if (wanted != nullptr && *wanted != '\0' && !widget->inherits(wanted)) continue;
      reported_ = true;
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      const std::string line = std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "\n";
      if (const char* fd = std::getenv("VANTOREL_START_WATCH_FD")) {
        (void)!::write(std::atoi(fd), line.data(), line.size());
        ::close(std::atoi(fd));
      }
      QTimer::singleShot(0, widget, [widget] { widget->close(); });
      break;
    }
    return false;
  }

 private:
  bool reported_ = false;
};

void InstallExposeWatch() { QCoreApplication::instance()->installEventFilter(new ExposeWatch()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallExposeWatch)
