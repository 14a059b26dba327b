#include "mapview/ui/canvas_pen.h"

#include <QPainter>
#include <QPen>

namespace vantorel {

void SetUpPen(QPainter& painter, int style, int width, std::uint32_t colour) {
  if (style == kPenNone) {
    painter.setPen(Qt::NoPen);
    return;
  }
  width = std::max(1, width);
  QPen pen(ToQColor(colour));
  pen.setWidth(width);
  if (width == 1) {
    // The platform's 1-pixel pens: dashes in whole pixels, no end point.
    pen.setCapStyle(Qt::FlatCap);
    switch (style) {
      case kPenDash:
        pen.setDashPattern({18, 6});
        break;
      case kPenDot:
        pen.setDashPattern({3, 3});
        break;
      case kPenDashDot:
        pen.setDashPattern({9, 6, 3, 6});
        break;
      case kPenDashDotDot:
        pen.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
      default:
        break;
    }
  } else {
    // Wider pens are solid with round ends and joins, whatever their style.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  painter.setPen(pen);
}

}  // namespace vantorel
