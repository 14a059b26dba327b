/*
 * Implements the best-track drawing surface: GdipMapLayer forwards each TrackAntiAliasedLayer call
 * to the shared map drawing objects (MapPen, MapBrush, MapFont, MapGraphics), and TrackSurface
 * draws every shape twice, once where it is and once at its wrap copy one map width away. Points
 * are first checked against a box around the map, and lines that leave it are clipped before being
 * truncated to whole pixels or passed on as floats. SetPen, SetBrush and Text all replace the
 * shared MapPen or MapBrush, so a later fill or line uses whatever colour the most recent of these
 * calls set.
 */
#include "mapview/draw/best_track_surface.h"

#include <cmath>
#include <vector>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/map_surface.h"
#include "mapview/line_clip.h"
#include "mapview/track_fix.h"
#include "platform/text.h"

namespace vantorel {

namespace {

// Segments and marks are kept within this margin around the map, in pixels beyond one whole
// map width on either side (the wrap copies reach one map width off the edges).
constexpr double kMargin = 1024.0;

int Trunc(double v) { return TruncToInt(v); }
}  // namespace

// ---- GdipMapLayer ---------------------------------------------------------------------

class GdipMapLayer::MarkPen {
 public:
  GdipPen pen;
};

// The release sets the pointer back to null, so the drawing call's MarkPenGuard and this
// destructor may both release it without harm.
GdipMapLayer::~GdipMapLayer() { ReleaseMarkPen(); }

void GdipMapLayer::Prepare(Canvas& canvas, bool auto_draw, bool auto_save) {
  PrepareGdipSurface(canvas, auto_draw, auto_save);
}

// Without `rounded` the pen keeps the library's default joins and caps.
void GdipMapLayer::SetPen(std::uint32_t argb, float width, int unit, bool rounded) {
  MapPen.Create(argb, width, unit);
  if (rounded) {
    MapPen.SetLineJoin(kGdipLineJoinRound);
    MapPen.SetStartCap(kGdipLineCapRound);
    MapPen.SetEndCap(kGdipLineCapRound);
  }
}

// Replaces MapBrush as well, so later fills also use this colour.
void GdipMapLayer::SetPenBrushFill(std::uint32_t argb) {
  MapBrush.Create(argb);
  MapPen.SetBrushFill(MapBrush);
}

void GdipMapLayer::ReleasePen() { MapPen.Release(); }

void GdipMapLayer::SetBrush(std::uint32_t argb) { MapBrush.Create(argb); }

// Releasing first means a second MakeMarkPen does not leave the earlier pen allocated.
void GdipMapLayer::MakeMarkPen(std::uint32_t argb, float width) {
  ReleaseMarkPen();
  mark_pen_ = new MarkPen;
  mark_pen_->pen.Create(argb, width, kGdipUnitWorld);
}

void GdipMapLayer::ReleaseMarkPen() {
  delete mark_pen_;
  mark_pen_ = nullptr;
}

void GdipMapLayer::Line(float x1, float y1, float x2, float y2, bool with_mark_pen) {
  // Falls back to MapPen when the mark pen is asked for but none has been made.
  const GdipPen& pen = (with_mark_pen && mark_pen_) ? mark_pen_->pen : MapPen;
  MapGraphics.DrawLine(pen, x1, y1, x2, y2);
}

void GdipMapLayer::EllipseOutline(float x, float y, float width, float height) {
  MapGraphics.DrawEllipse(MapPen, x, y, width, height);
}

void GdipMapLayer::FillEllipse(float x, float y, float width, float height) {
  MapGraphics.FillEllipse(MapBrush, x, y, width, height);
}

void GdipMapLayer::FillRectangle(float x, float y, float width, float height) {
  MapGraphics.FillRectangle(MapBrush, x, y, width, height);
}

// Copies the points into the library's point type; fill mode 0 is the alternate mode.
void GdipMapLayer::FillPolygon(std::span<const CanvasPointF> points) {
  std::vector<GdipPointF> list;
  list.reserve(points.size());
  for (const CanvasPointF& p : points) list.push_back({p.x, p.y});
  MapGraphics.FillPolygon(MapBrush, list, 0);
}

void GdipMapLayer::Text(std::string_view text, std::uint32_t argb, const std::string& font_name, float pixel_size,
                        float x, float y) {
  // Overwrites MapBrush, so a fill drawn after a label uses the label's colour.
  MapBrush.Create(argb);
  // The font is made again only when the canvas font changed: making one looks it up among
  // the installed fonts, the slowest step of a label.
  if (MapFont.IsEmpty() || font_name != font_name_ || pixel_size != font_size_) {
    MapFont.CreateByName(font_name, pixel_size, 0, kGdipUnitPixel);
    font_name_ = font_name;
    font_size_ = pixel_size;
  }
  GdipStringFormat format;
  format.Create(0, 0);
  MapGraphics.DrawString(std::string(text), MapFont, MapBrush, GdipRectF{x, y, 0, 0}, format);
}

bool GdipMapLayer::SaveMap(std::string* reason) {
  // Cleared first so a status left over from earlier drawing is not reported as the cause; when
  // the save fails without setting one, the reason falls back to the Win32-error text.
  GdipStatus = kGdipOk;
  if (SaveMapImagePng(true)) return true;
  if (reason) *reason = GdipStatus != kGdipOk ? GdipStatusText() : GdipStatusTextOf(kGdipWin32Error);
  return false;
}

// ---- TrackSurface ---------------------------------------------------------------------

float TrackSurface::WrapShift(float x) const {
  // Example with width 1000 (half 500): x = 700 gives 200 > 0, so the shift is -1000 and the copy
  // lands at -300; x = 300 or exactly 500 gives +1000.
  const int half = width_ / 2;
  return IsGreater(static_cast<double>(x) - half, 0.0) ? -static_cast<float>(width_) : static_cast<float>(width_);
}

// Width 1000 and height 500 accept x in [-2024, 3024] and y in [-1524, 2024]; the width is the one
// cached at construction, but the height is read from the canvas on each call.
bool TrackSurface::NearMap(float x, float y) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  const double w = width_;
  const double h = canvas_.Height();
  return x >= -w - kMargin && x <= 2 * w + kMargin && y >= -h - kMargin && y <= 2 * h + kMargin;
}

// Both ends near the map is the usual case; otherwise the line is clipped to the same box, and
// nothing is drawn when it misses the box entirely.
void TrackSurface::CanvasLine(float x1, float y1, float x2, float y2) {
  if (NearMap(x1, y1) && NearMap(x2, y2)) {
    canvas_.Line(Trunc(x1), Trunc(y1), Trunc(x2), Trunc(y2));
    return;
  }
  // Only a damaged file gets here: keep the part near the map, never a huge or undefined line.
  double a = x1, b = y1, c = x2, d = y2;
  const double w = width_, h = canvas_.Height();
  if (!ClipLineToBox(a, b, c, d, -w - kMargin, -h - kMargin, 2 * w + kMargin, 2 * h + kMargin)) return;
  canvas_.Line(Trunc(a), Trunc(b), Trunc(c), Trunc(d));
}

// The float twin of CanvasLine, on the anti-aliased layer and with the chosen pen.
void TrackSurface::AaLine(float x1, float y1, float x2, float y2, bool with_mark_pen) {
  if (NearMap(x1, y1) && NearMap(x2, y2)) {
    layer_.Line(x1, y1, x2, y2, with_mark_pen);
    return;
  }
  double a = x1, b = y1, c = x2, d = y2;
  const double w = width_, h = canvas_.Height();
  if (!ClipLineToBox(a, b, c, d, -w - kMargin, -h - kMargin, 2 * w + kMargin, 2 * h + kMargin)) return;
  layer_.Line(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d),
              with_mark_pen);
}

void TrackSurface::DrawWrappedSegment(bool anti_aliased, float x1, float y1, float x2, float y2) {
  const int half = width_ / 2;
  const float w = static_cast<float>(width_);
  const auto line = [&](float a, float b, float c, float d) {
    if (anti_aliased) {
      AaLine(a, b, c, d, false);
    } else {
      CanvasLine(a, b, c, d);
    }
  };
  if (IsGreater(static_cast<double>(x2) - half - x1, 0.0)) {
    line(x2 - w, y2, x1, y1);
    line(x2, y2, x1 + w, y1);
  } else if (IsGreater(static_cast<double>(x1) - half - x2, 0.0)) {
    line(x2 + w, y2, x1, y1);
    line(x2, y2, x1 - w, y1);
  } else {
    line(x2, y2, x1, y1);
  }
}

void TrackSurface::CanvasEllipseWrapped(float anchor_x, float left, float top, float right, float bottom) {
  // Only the two corners are checked; if either is far off, neither copy is drawn.
  if (!NearMap(left, top) || !NearMap(right, bottom)) return;
  const float s = WrapShift(anchor_x);
  canvas_.Ellipse(Trunc(left), Trunc(top), Trunc(right), Trunc(bottom));
  canvas_.Ellipse(Trunc(left + s), Trunc(top), Trunc(right + s), Trunc(bottom));
}

void TrackSurface::CanvasRectangleWrapped(float anchor_x, float left, float top, float right, float bottom) {
  if (!NearMap(left, top) || !NearMap(right, bottom)) return;
  const float s = WrapShift(anchor_x);
  canvas_.Rectangle(Trunc(left), Trunc(top), Trunc(right), Trunc(bottom));
  canvas_.Rectangle(Trunc(left + s), Trunc(top), Trunc(right + s), Trunc(bottom));
}

void TrackSurface::CanvasPolygonWrapped(float anchor_x, std::span<const CanvasPointF> points) {
  // One far-off vertex drops the whole polygon and its copy.
  for (const CanvasPointF& p : points) {
    if (!NearMap(p.x, p.y)) return;
  }
  const float s = WrapShift(anchor_x);
  std::vector<CanvasPoint> list;
  // The list is rebuilt for the shifted copy; only x moves.
  for (float shift : {0.0f, s}) {
    list.clear();
    for (const CanvasPointF& p : points) list.push_back({Trunc(p.x + shift), Trunc(p.y)});
    canvas_.Polygon(list);
  }
}

// No NearMap test here, because CanvasLine clips each copy itself.
void TrackSurface::CanvasLineWrapped(float anchor_x, float x1, float y1, float x2, float y2) {
  const float s = WrapShift(anchor_x);
  CanvasLine(x1, y1, x2, y2);
  CanvasLine(x1 + s, y1, x2 + s, y2);
}

void TrackSurface::CanvasTextWrapped(float anchor_x, float x, float y, std::string_view text) {
  // Only the text's anchor point is checked, not its extent.
  if (!NearMap(x, y)) return;
  const float s = WrapShift(anchor_x);
  canvas_.WriteText(Trunc(x), Trunc(y), text);
  canvas_.WriteText(Trunc(x + s), Trunc(y), text);
}

void TrackSurface::AaEllipseOutlineWrapped(float anchor_x, float x, float y, float width, float height) {
  // Only the top-left corner of the bounding rectangle is checked.
  if (!NearMap(x, y)) return;
  const float s = WrapShift(anchor_x);
  layer_.EllipseOutline(x, y, width, height);
  layer_.EllipseOutline(x + s, y, width, height);
}

void TrackSurface::AaFillEllipseWrapped(float anchor_x, float x, float y, float width, float height) {
  if (!NearMap(x, y)) return;
  const float s = WrapShift(anchor_x);
  layer_.FillEllipse(x, y, width, height);
  layer_.FillEllipse(x + s, y, width, height);
}

void TrackSurface::AaFillRectangleWrapped(float anchor_x, float x, float y, float width, float height) {
  if (!NearMap(x, y)) return;
  const float s = WrapShift(anchor_x);
  layer_.FillRectangle(x, y, width, height);
  layer_.FillRectangle(x + s, y, width, height);
}

void TrackSurface::AaFillPolygonWrapped(float anchor_x, std::span<const CanvasPointF> points) {
  for (const CanvasPointF& p : points) {
    if (!NearMap(p.x, p.y)) return;
  }
  const float s = WrapShift(anchor_x);
  // The span is read-only, so the points are copied once and shifted in place for the second fill.
  std::vector<CanvasPointF> shifted(points.begin(), points.end());
  layer_.FillPolygon(shifted);
  for (CanvasPointF& p : shifted) p.x += s;
  layer_.FillPolygon(shifted);
}

void TrackSurface::AaLineWrapped(float anchor_x, float x1, float y1, float x2, float y2, bool with_mark_pen) {
  const float s = WrapShift(anchor_x);
  AaLine(x1, y1, x2, y2, with_mark_pen);
  AaLine(x1 + s, y1, x2 + s, y2, with_mark_pen);
}

// The colour arrives as 0x00BBGGRR and is converted to ARGB for the layer.
void TrackSurface::AaTextWrapped(float anchor_x, float x, float y, std::string_view text, std::uint32_t colour) {
  if (!NearMap(x, y)) return;
  const float s = WrapShift(anchor_x);
  // Font and size are read once for both copies; because they match, Text reuses its cached
  // MapFont for the second copy.
  const std::string font = canvas_.FontName();
  const float size = static_cast<float>(canvas_.FontSize() + 3);
  layer_.Text(text, ToGdipArgb(colour), font, size, x, y);
  layer_.Text(text, ToGdipArgb(colour), font, size, x + s, y);
}

}  // namespace vantorel
