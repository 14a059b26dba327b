#pragma once
// A run of lines drawn with one painter on one of Qt's pool threads: the map canvas's
// "Line.set" (QtCanvas::PenLines) and the lines drawn ahead on the start's map picture.
#include <QImage>
#include <QRect>
#include <span>

#include "mapview/canvas.h"
#include "mapview/drawn_pixels.h"

namespace vantorel {

// A run of lines on `picture`, each with its own pen (width and colour limited as the canvas's
// setters limit them) in pen mode or invert mode, each recorded in `drawn` as QtCanvas::Line
// records it. Lines without ends and lines the canvas guard refuses draw nothing. `changed`
// grows by the box of each line drawn, widened by its pen. The caller waits while the run is
// drawn on a pool thread (or here, on one). False when no line was drawn.
bool DrawPenLinesOn(QImage& picture, DrawnPixels& drawn, std::span<const CanvasPenLine> lines, CanvasDrawMode mode,
                    QRect& changed);

// Lines as QtCanvas::PenLines draws them in pen mode, on a picture no canvas shows yet, with
// what they drew added to `drawn` (made for the picture's size): lines drawn ahead on a worker
// thread for a canvas that adopts the picture. False when no line lay on the picture.
bool DrawLinesAhead(QImage& picture, DrawnPixels& drawn, std::span<const CanvasPenLine> lines);

}  // namespace vantorel
