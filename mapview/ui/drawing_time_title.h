#pragma once
// The main window's timer 时钟1: while a drawing run works, every 15 s the window title shows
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
  bool Running() const { return 时钟1->isActive(); }
  // One tick at the service clock's now (the timer calls it; tests call it directly).
  void OnMainProgressTimerTick();

  QTimer* 时钟1 = nullptr;

 private:
  std::function<void(const std::string&)> set_title_;
};

}  // namespace vantorel
