#pragma once
// The canvas's colours and pen on a QPainter, and how far a shape drawn with that pen may
// reach: shared by QtCanvas and the run of lines it draws on one of Qt's pool threads.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cstdint>

#include "mapview/canvas.h"

class QPainter;

namespace vantorel {

// A canvas colour (0x00BBGGRR) as Qt's.
inline QColor ToQColor(std::uint32_t colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

// Where a shape drawn with a pen of this width may touch pixels: its box and the pen's
// reach beyond it, with a pixel to spare for round caps and joins.
inline QRect Reach(const QRect& box, int pen_width) {
  const int margin = std::max(1, pen_width) + 2;
  return box.normalized().adjusted(-margin, -margin, margin, margin);
}
inline QRect Reach(int x1, int y1, int x2, int y2, int pen_width) {
  return Reach(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
               pen_width);
}

// The canvas's pen on a painter: aliased, dashes only at width 1.
void SetUpPen(QPainter& painter, int style, int width, std::uint32_t colour);

}  // namespace vantorel
