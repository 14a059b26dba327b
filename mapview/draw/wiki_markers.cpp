#include "mapview/draw/wiki_markers.h"

#include <array>
#include <cmath>

namespace vantorel {

namespace {
enum Shape { kCircle = 0, kTriangle = 1, kSquare = 2 };
// Half the side of the canvas square and half the height of the canvas triangle, per pixel
// of marker size (a rounded half of 3^0.5 / 2, as the markers have always been drawn).
constexpr float kCanvasHalf = 0.433f;
}  // namespace

void DrawWikiMarker(TrackSurface& surface, bool anti_aliased, const TrackFix& fix, float x, float y, int size) {
  const int shape = ClassifyFix(fix.token_count >= 8 ? std::string_view(fix.type) : std::string_view(), fix.wind);
  const std::uint32_t colour = WikiIntensityColour(fix.wind);
  const float s = static_cast<float>(size);
  const float root3 = static_cast<float>(std::pow(3.0, 0.5));

  if (anti_aliased) {
    surface.layer().SetBrush(ToGdipArgb(colour));
    if (shape == kCircle) {
      surface.AaFillEllipseWrapped(x, x - s / 2, y - s / 2, s, s);
    } else if (shape == kSquare) {
      const float a = kCanvasHalf * s;
      const float b = s * root3 * 0.5f;
      surface.AaFillRectangleWrapped(x, x - a, y - a, b, b);
    } else {
      // Equilateral, side s, around its centroid.
      const std::array<CanvasPointF, 3> points = {CanvasPointF{x - s / 2, y + s * root3 / 6},
                                                  CanvasPointF{x, y - s * root3 / 3},
                                                  CanvasPointF{x + s / 2, y + s * root3 / 6}};
      surface.AaFillPolygonWrapped(x, points);
    }
  }

  Canvas& canvas = surface.canvas();
  canvas.SetBrushColour(colour);
  canvas.SetPenColour(colour);
  canvas.SetPenWidth(1);
  const float h = kCanvasHalf * s;
  if (shape == kCircle) {
    surface.CanvasEllipseWrapped(x, x - s / 2 + 0.5f, y - s / 2 + 0.5f, x + s / 2 + 0.5f, y + s / 2 + 0.5f);
  } else if (shape == kSquare) {
    surface.CanvasRectangleWrapped(x, x - h + 0.5f, y - h + 0.5f, x + h + 0.5f, y + h + 0.5f);
  } else {
    // Centred on its bounding box: base h below, apex h above the fix.
    const std::array<CanvasPointF, 3> points = {CanvasPointF{x - s / 2 + 0.5f, y + h + 0.5f},
                                                CanvasPointF{x + 0.5f, y - h + 0.5f},
                                                CanvasPointF{x + s / 2 + 0.5f, y + h + 0.5f}};
    surface.CanvasPolygonWrapped(x, points);
  }
}

}  // namespace vantorel
