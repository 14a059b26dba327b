#pragma once
// The main window's drawing-time timer: while a drawing run works, every 15 s the window title shows
// the remaining time of the run's estimate. The driver starts and stops it through its
// set_title_timer hook; the title goes through the given setter.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

namespace vantorel {

class DrawingTimeTitle : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIntervalMs = 15000;

  explicit DrawingTimeTitle(std::function<void(const std::string& title)> set_title, QObject* parent = nullptr);

  // Running: the interval starts again from now. Stopped: no further ticks.
  void SetRunning(bool running);
  bool Running() const { return timer_->isActive(); }
  // One tick at the service clock's now (the timer calls it; tests call it directly).
  void OnMainProgressTimerTick();

  QTimer* Timer() const { return timer_; }

 private:
  QTimer* timer_ = nullptr;
  std::function<void(const std::string&)> set_title_;
};

}  // namespace vantorel
