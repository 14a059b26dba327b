#include "mapview/ui/line_run.h"

#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "mapview/canvas_guard.h"
#include "mapview/ui/canvas_pen.h"

namespace vantorel {

namespace {

// Records what each line of a run drew exactly as QtCanvas::Line records it (the line painted on a
// coverage mask of its reach, the same size and place), but reads and clears only the part of
// each row the pen can reach from the line: a long line costs its length, not its box's area.
// Masks up to kSharedMaskBytes use one buffer, zero outside the part in use.
class LineRecorder {
 public:
  LineRecorder(const QImage& picture, DrawnPixels& drawn) : bounds_(picture.rect()), drawn_(drawn) {}

  void Record(int x1, int y1, int x2, int y2, int pen_width, int pen_style, std::uint32_t pen_colour) {
    const QRect area = Reach(x1, y1, x2, y2, pen_width).intersected(bounds_);
    if (area.isEmpty()) return;
    const qsizetype stride = (area.width() + 3) & ~qsizetype{3};  // as a mask image of its own
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(area.height());
    std::unique_ptr<uchar, decltype(&std::free)> own(nullptr, &std::free);
    uchar* data = nullptr;
    if (bytes <= kSharedMaskBytes) {
      if (shared_.size() < bytes) shared_.resize(bytes);
      data = shared_.data();
    } else {
      // Zero pages from the system: only those along the line are ever touched.
      own.reset(static_cast<uchar*>(std::calloc(bytes, 1)));
      data = own.get();
    }
    if (data == nullptr) {
      drawn_.MarkRect(area.x(), area.y(), area.width(), area.height());
      return;
    }
    {
      QImage mask(data, area.width(), area.height(), stride, QImage::Format_Alpha8);
      QPainter painter(&mask);
      painter.translate(-area.topLeft());
      painter.setRenderHint(QPainter::Antialiasing, false);
      SetUpPen(painter, pen_style, pen_width, pen_colour);
      painter.setBrush(Qt::NoBrush);
      painter.drawLine(x1, y1, x2, y2);
    }
    // Every pixel the pen touches lies within its reach's margin of the line.
    const int margin = std::max(1, pen_width) + 2;
    const double ax = x1 - area.x(), ay = y1 - area.y(), bx = x2 - area.x(), by = y2 - area.y();
    const int first_row = std::max(0, static_cast<int>(std::floor(std::min(ay, by))) - margin);
    const int last_row = std::min(area.height() - 1, static_cast<int>(std::ceil(std::max(ay, by))) + margin);
    for (int row = first_row; row <= last_row; ++row) {
      // The part of the line within `margin` rows of this one, widened by `margin`.
      double from = 0, to = 1;
      if (ay != by) {
        from = (row - margin - ay) / (by - ay);
        to = (row + margin - ay) / (by - ay);
        if (from > to) std::swap(from, to);
        from = std::max(from, 0.0);
        to = std::min(to, 1.0);
        if (from > to) continue;
      }
      const double xa = ax + from * (bx - ax), xb = ax + to * (bx - ax);
      const int left = std::max(0, static_cast<int>(std::floor(std::min(xa, xb))) - margin);
      const int right = std::min(area.width() - 1, static_cast<int>(std::ceil(std::max(xa, xb))) + margin);
      if (left > right) continue;
      uchar* line = data + static_cast<std::ptrdiff_t>(row) * stride + left;
      drawn_.MarkRow(area.x() + left, area.y() + row, line, right - left + 1);
      if (!own) std::memset(line, 0, static_cast<std::size_t>(right - left + 1));
    }
  }

 private:
  static constexpr std::size_t kSharedMaskBytes = 4u << 20;
  QRect bounds_;
  DrawnPixels& drawn_;
  std::vector<uchar> shared_;
};

// The run of DrawPenLinesOn on this thread.
bool DrawPenLinesHere(QImage& picture, DrawnPixels& drawn, std::span<const CanvasPenLine> lines, CanvasDrawMode mode,
                      QRect& changed) {
  bool any = false;
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (mode == CanvasDrawMode::kInvert) painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.setBrush(Qt::NoBrush);
  LineRecorder recorder(picture, drawn);
  for (const CanvasPenLine& line : lines) {
    int x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
    if (!line.has_ends || !GuardLine(picture.width(), picture.height(), x1, y1, x2, y2)) continue;
    const int pen_width = std::clamp(line.pen_width, 0, kMaxPenWidth);
    const std::uint32_t pen_colour = line.pen_colour & 0xFFFFFF;
    SetUpPen(painter, line.pen_style, pen_width, pen_colour);
    painter.drawLine(x1, y1, x2, y2);
    recorder.Record(x1, y1, x2, y2, pen_width, line.pen_style, pen_colour);
    const QRect box(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
    changed |= box.adjusted(-pen_width, -pen_width, pen_width + 1, pen_width + 1);
    any = true;
  }
  return any;
}

}  // namespace

// Qt's raster engine hands the spans of every long line to the global thread pool and waits
// for them, unless it already runs on one of the pool's threads; over a run of thousands of
// lines that hand-over, not the drawing, took the time (a 100,000-line "Line.set" at scale 10
// kept the window busy for most of a minute). The run is drawn whole on one pool thread, while
// the caller waits: the same pixels, drawn one span after another.
bool DrawPenLinesOn(QImage& picture, DrawnPixels& drawn, std::span<const CanvasPenLine> lines, CanvasDrawMode mode,
                    QRect& changed) {
  if (picture.isNull() || lines.empty()) return false;
  QThreadPool* pool = QThreadPool::globalInstance();
  if (pool == nullptr || pool->contains(QThread::currentThread())) {
    return DrawPenLinesHere(picture, drawn, lines, mode, changed);
  }
  bool any = false;
  std::exception_ptr failure;
  QSemaphore done;
  pool->start([&] {
    try {
      any = DrawPenLinesHere(picture, drawn, lines, mode, changed);
    } catch (...) {
      failure = std::current_exception();  // out of memory: thrown where it was before
    }
    done.release();
  });
  done.acquire();
  if (failure) std::rethrow_exception(failure);
  return any;
}

bool DrawLinesAhead(QImage& picture, DrawnPixels& drawn, std::span<const CanvasPenLine> lines) {
  QRect changed;
  return DrawPenLinesOn(picture, drawn, lines, CanvasDrawMode::kPen, changed);
}

}  // namespace vantorel
