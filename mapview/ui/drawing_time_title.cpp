#include "mapview/ui/drawing_time_title.h"

#include "mapview/drawing_time_estimate.h"
#include "platform/services.h"

namespace vantorel {

DrawingTimeTitle::DrawingTimeTitle(std::function<void(const std::string& title)> set_title, QObject* parent)
    : QObject(parent), 时钟1(new QTimer(this)), set_title_(std::move(set_title)) {
  时钟1->setInterval(kIntervalMs);
  connect(时钟1, &QTimer::timeout, this, &DrawingTimeTitle::OnMainProgressTimerTick);
}

void DrawingTimeTitle::SetRunning(bool running) {
  if (running) {
    时钟1->start(kIntervalMs);
  } else {
    时钟1->stop();
  }
}

void DrawingTimeTitle::OnMainProgressTimerTick() {
  const std::string title = RunTimeEstimate().Tick(Svc().MonotonicMs());
  if (set_title_) set_title_(title);
}

}  // namespace vantorel
