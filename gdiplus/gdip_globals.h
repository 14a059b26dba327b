#pragma once
// The program's ten drawing objects: five for the anti-aliased map, five for the charts of
// the cyclone information window. Empty from program start; they hold native objects only
// between their creation and their release, and the session shutdown releases whatever
// they still hold.
#include "gdiplus/gdip_font.h"
#include "gdiplus/gdip_graphics.h"
#include "gdiplus/gdip_image.h"
#include "gdiplus/gdip_pen_brush.h"

namespace vantorel {

extern GdipImage MapImage;
extern GdipGraphics MapGraphics;
extern GdipPen MapPen;
extern GdipSolidBrush MapBrush;
extern GdipFont MapFont;
extern GdipImage ChartImage;
extern GdipGraphics ChartGraphics;
extern GdipPen ChartPen;
extern GdipSolidBrush ChartBrush;
extern GdipFont ChartFont;

// Releases the five map objects in the order the main window's shutdown uses.
void ReleaseMapDrawingObjects();
// Releases the five chart objects after a chart drawing.
void ReleaseChartDrawingObjects();

}  // namespace vantorel
