/*
 * Refreshes a title from the run-time estimate on a QTimer: each tick passes the service clock's
 * monotonic now to the estimate's Tick and hands the resulting string to the setter.
 */
#include "mapview/ui/drawing_time_title.h"

#include "mapview/drawing_time_estimate.h"
#include "platform/services.h"

namespace vantorel {

DrawingTimeTitle::DrawingTimeTitle(std::function<void(const std::string& title)> set_title, QObject* parent)
    : QObject(parent), timer_(new QTimer(this)), set_title_(std::move(set_title)) {
  timer_->setInterval(kIntervalMs);
  connect(timer_, &QTimer::timeout, this, &DrawingTimeTitle::OnMainProgressTimerTick);
}

void DrawingTimeTitle::SetRunning(bool running) {
  if (running) {
    timer_->start(kIntervalMs);
  } else {
    timer_->stop();
  }
}

void DrawingTimeTitle::OnMainProgressTimerTick() {
  const std::string title = RunTimeEstimate().Tick(Svc().MonotonicMs());
  // An empty setter still lets Tick run; only the title is skipped.
  if (set_title_) set_title_(title);
}

}  // namespace vantorel
