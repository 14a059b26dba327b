/*
 * Defines the ten shared drawing objects and two routines that each delete or dispose one group of
 * five in a fixed order.
 */
#include "gdiplus/gdip_globals.h"

namespace vantorel {

GdipImage MapImage;
GdipGraphics MapGraphics;
GdipPen MapPen;
GdipSolidBrush MapBrush;
GdipFont MapFont;
GdipImage ChartImage;
GdipGraphics ChartGraphics;
GdipPen ChartPen;
GdipSolidBrush ChartBrush;
GdipFont ChartFont;

void ReleaseMapDrawingObjects() {
  MapImage.Dispose();  // also deletes MapGraphics, which draws on it
  MapPen.Delete();
  MapGraphics.Delete();
  MapBrush.Delete();
  MapFont.Delete();
}

void ReleaseChartDrawingObjects() {
  // The chart graphics is deleted before the image it draws on.
  ChartGraphics.Delete();
  ChartImage.Dispose();
  ChartPen.Delete();
  ChartBrush.Delete();
  ChartFont.Delete();
}

}  // namespace vantorel
