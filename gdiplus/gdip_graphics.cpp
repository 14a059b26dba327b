/*
 * Wraps one native graphics context and forwards drawing, transform, text, image, metafile,
 * clipping and state requests to the flat API. Call and Get supply the wrapped native as the first
 * argument, so each method passes only the natives of the pen, brush, font, image, region or
 * matrix it takes. Vectors travel as pointer-and-count blocks, and UTF-8 text is converted to
 * UTF-16 before the wide variant does the work. A context comes from a window, a device context or
 * an image, and image_ holds the drawn-on image only in the last case.
 */
#include "gdiplus/gdip_graphics.h"

#include <string>

#include "gdiplus/gdip_flat_api.h"
#include "gdiplus/gdip_font.h"
#include "gdiplus/gdip_image.h"
#include "gdiplus/gdip_pen_brush.h"
#include "gdiplus/gdip_region.h"

namespace vantorel {

namespace {

// Lists go to the library in place (our records have its layout); an empty list is a null
// block with count 0, and the library's status decides.
template <typename T>
const T* Block(const std::vector<T>& list) {
  return list.empty() ? nullptr : list.data();
}
template <typename T>
T* Block(std::vector<T>& list) {
  // The non-const overload lets TransformPoints write its results back into the caller's vector in
  // place.
  return list.empty() ? nullptr : list.data();
}
template <typename T>
int Count(const std::vector<T>& list) {
  // The size is narrowed to int, the library's count type.
  return static_cast<int>(list.size());
}

// Characters before the first zero, as the library measures a text.
int TextLength(const std::u16string& text) { return static_cast<int>(std::char_traits<char16_t>::length(text.c_str())); }

// Optional matrix and attribute arguments become a null native when no object is given.
void* Native(const GdipObject* object) { return object ? object->GetNative() : nullptr; }

}  // namespace

// image_ is cleared only when the release left the wrapper empty, so a failed delete keeps the
// link to its image.
bool GdipGraphics::Delete() {
  bool released = ReleaseWith(flat::GdipDeleteGraphics);
  if (IsEmpty()) image_ = nullptr;
  return released;
}

// Unlike most methods, this one returns the raw status instead of recording it. An empty wrapper
// yields kGdipInvalidParameter without any call.
int GdipGraphics::Flush(int intention) {
  if (IsEmpty()) return kGdipInvalidParameter;
  return flat::GdipFlush(GetNative(), intention);
}

bool GdipGraphics::CreateFromHWND(void* window, bool use_colour_management) {
  // Colour management selects the ICM variant of the creation call; both variants take only the
  // window.
  bool ok = use_colour_management ? Create(flat::GdipCreateFromHWNDICM, window) : Create(flat::GdipCreateFromHWND, window);
  image_ = nullptr;
  return ok;
}

bool GdipGraphics::CreateFromHDC(void* device_context, void* device) {
  // A non-null device selects the HDC2 variant, which takes the device handle as well as the
  // context.
  bool ok = device ? Create(flat::GdipCreateFromHDC2, device_context, device)
                   : Create(flat::GdipCreateFromHDC, device_context);
  // Window and device-context contexts draw on no image, so image_ is cleared whatever the
  // creation returned.
  image_ = nullptr;
  return ok;
}

bool GdipGraphics::FromImage(const GdipImage& image) {
  bool ok = Create(flat::GdipGetImageGraphicsContext, image.GetNative());
  // Only a successful context records the image's native; a failed one leaves image_ null.
  image_ = IsEmpty() ? nullptr : image.GetNative();
  return ok;
}

void* GdipGraphics::GetDC() { return Get<void*>(flat::GdipGetDC); }
// A device context obtained with GetDC must go back through ReleaseDC before the graphics object
// draws again.
bool GdipGraphics::ReleaseDC(void* device_context) { return Call(flat::GdipReleaseDC, device_context); }
// The rendering origin is the origin of dither and hatch brushes, read into x and y by address.
bool GdipGraphics::GetRenderingOrigin(int& x, int& y) { return Call(flat::GdipGetRenderingOrigin, &x, &y); }
bool GdipGraphics::SetRenderingOrigin(int x, int y) { return Call(flat::GdipSetRenderingOrigin, x, y); }
// Mode, quality and hint values are passed as the library's enum codes unchanged, with no range
// check here.
int GdipGraphics::GetCompositingMode() { return Get<int>(flat::GdipGetCompositingMode); }
bool GdipGraphics::SetCompositingMode(int mode) { return Call(flat::GdipSetCompositingMode, mode); }
int GdipGraphics::GetCompositingQuality() { return Get<int>(flat::GdipGetCompositingQuality); }
bool GdipGraphics::SetCompositingQuality(int quality) { return Call(flat::GdipSetCompositingQuality, quality); }
bool GdipGraphics::SetTextRenderingHint(int hint) { return Call(flat::GdipSetTextRenderingHint, hint); }
int GdipGraphics::GetTextRenderingHint() { return Get<int>(flat::GdipGetTextRenderingHint); }
bool GdipGraphics::SetTextContrast(int contrast) {
  // The contrast is passed as unsigned, and the getter below casts it back to int.
  return Call(flat::GdipSetTextContrast, static_cast<uint32_t>(contrast));
}
int GdipGraphics::GetTextContrast() { return static_cast<int>(Get<uint32_t>(flat::GdipGetTextContrast)); }
// Interpolation mode governs how images are resampled when a draw call scales them.
bool GdipGraphics::SetInterpolationMode(int mode) { return Call(flat::GdipSetInterpolationMode, mode); }
int GdipGraphics::GetInterpolationMode() { return Get<int>(flat::GdipGetInterpolationMode); }
// Smoothing mode governs anti-aliasing of lines and fill edges, not of text, which
// SetTextRenderingHint covers.
bool GdipGraphics::SetSmoothingMode(int mode) { return Call(flat::GdipSetSmoothingMode, mode); }
int GdipGraphics::GetSmoothingMode() { return Get<int>(flat::GdipGetSmoothingMode); }
bool GdipGraphics::SetPixelOffsetMode(int mode) { return Call(flat::GdipSetPixelOffsetMode, mode); }
int GdipGraphics::GetPixelOffsetMode() { return Get<int>(flat::GdipGetPixelOffsetMode); }
bool GdipGraphics::SetWorldTransform(const GdipObject& matrix) {
  return Call(flat::GdipSetWorldTransform, matrix.GetNative());
}
// The library writes the transform into the matrix's existing native rather than creating a new
// one.
bool GdipGraphics::GetWorldTransform(GdipObject& matrix) { return Call(flat::GdipGetWorldTransform, matrix.GetNative()); }
bool GdipGraphics::ResetWorldTransform() { return Call(flat::GdipResetWorldTransform); }
bool GdipGraphics::MultiplyWorldTransform(const GdipObject& matrix, int order) {
  // `order` selects whether the new matrix is prepended (0) or appended (1) to the world
  // transform.
  return Call(flat::GdipMultiplyWorldTransform, matrix.GetNative(), order);
}
bool GdipGraphics::TranslateWorldTransform(float dx, float dy, int order) {
  return Call(flat::GdipTranslateWorldTransform, dx, dy, order);
}
bool GdipGraphics::ScaleWorldTransform(float sx, float sy, int order) {
  return Call(flat::GdipScaleWorldTransform, sx, sy, order);
}
bool GdipGraphics::RotateWorldTransform(float angle, int order) {
  return Call(flat::GdipRotateWorldTransform, angle, order);
}
// About a point: appended (1), move the centre to the origin, transform, move back; prepended
// (0), the same steps in the opposite order. The result is that of the last call.
bool GdipGraphics::ScaleWorldTransformAt(float sx, float sy, GdipPointF centre, int order) {
  // Take centre (10, 20) and order 1. The steps translate by (-10, -20), scale, then translate by
  // (10, 20), so the centre stays fixed. With order 0 the signs flip, but each step is prepended,
  // so points still reach the origin first.
  float sign = order == 1 ? -1.0f : 1.0f;
  TranslateWorldTransform(sign * centre.x, sign * centre.y, order);
  ScaleWorldTransform(sx, sy, order);
  return TranslateWorldTransform(-sign * centre.x, -sign * centre.y, order);
}
bool GdipGraphics::RotateWorldTransformAt(float angle, GdipPointF centre, int order) {
  // Rotation follows the same three steps, with the angle in degrees.
  float sign = order == 1 ? -1.0f : 1.0f;
  TranslateWorldTransform(sign * centre.x, sign * centre.y, order);
  RotateWorldTransform(angle, order);
  return TranslateWorldTransform(-sign * centre.x, -sign * centre.y, order);
}
// The page unit and page scale together map world units to device units after the world transform.
bool GdipGraphics::SetPageUnit(int unit) { return Call(flat::GdipSetPageUnit, unit); }
int GdipGraphics::GetPageUnit() { return Get<int>(flat::GdipGetPageUnit); }
bool GdipGraphics::SetPageScale(float scale) { return Call(flat::GdipSetPageScale, scale); }
float GdipGraphics::GetPageScale() { return Get<float>(flat::GdipGetPageScale); }
// This is the resolution, in dots per inch, of the device or image the context draws on.
float GdipGraphics::GetDpiX() { return Get<float>(flat::GdipGetDpiX); }
float GdipGraphics::GetDpiY() { return Get<float>(flat::GdipGetDpiY); }
bool GdipGraphics::TransformPoints(int destination_space, int source_space, std::vector<GdipPointF>& points) {
  // Points are converted in place between the two coordinate spaces. An empty vector sends a null
  // block with count 0.
  return Call(flat::GdipTransformPoints, destination_space, source_space, Block(points), Count(points));
}
bool GdipGraphics::TransformPointsI(int destination_space, int source_space, std::vector<GdipPoint>& points) {
  return Call(flat::GdipTransformPointsI, destination_space, source_space, Block(points), Count(points));
}
uint32_t GdipGraphics::GetNearestColor(uint32_t argb) {
  // `argb` is in-out: the library replaces it with the nearest colour the device can show, and a
  // failed call returns 0.
  if (!Call(flat::GdipGetNearestColor, &argb)) return 0;
  return argb;
}

// ---- lines and outlines --------------------------------------------------------------

bool GdipGraphics::DrawLine(const GdipPen& pen, float x1, float y1, float x2, float y2) {
  return Call(flat::GdipDrawLine, pen.GetNative(), x1, y1, x2, y2);
}
bool GdipGraphics::DrawLineI(const GdipPen& pen, int x1, int y1, int x2, int y2) {
  return Call(flat::GdipDrawLineI, pen.GetNative(), x1, y1, x2, y2);
}
bool GdipGraphics::DrawLines(const GdipPen& pen, const std::vector<GdipPointF>& points) {
  // The point count is not checked here, so the library's status rejects lists it cannot draw.
  return Call(flat::GdipDrawLines, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawLinesI(const GdipPen& pen, const std::vector<GdipPoint>& points) {
  return Call(flat::GdipDrawLinesI, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawArc(const GdipPen& pen, float x, float y, float width, float height, float start_angle,
                           float sweep_angle) {
  // Angles are in degrees, measured clockwise from the x axis, on the ellipse inscribed in the
  // given rectangle.
  return Call(flat::GdipDrawArc, pen.GetNative(), x, y, width, height, start_angle, sweep_angle);
}
bool GdipGraphics::DrawArcI(const GdipPen& pen, int x, int y, int width, int height, float start_angle,
                            float sweep_angle) {
  return Call(flat::GdipDrawArcI, pen.GetNative(), x, y, width, height, start_angle, sweep_angle);
}
bool GdipGraphics::DrawBezier(const GdipPen& pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                              float y4) {
  // The four points are the start point, two control points and the end point.
  return Call(flat::GdipDrawBezier, pen.GetNative(), x1, y1, x2, y2, x3, y3, x4, y4);
}
bool GdipGraphics::DrawBezierI(const GdipPen& pen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return Call(flat::GdipDrawBezierI, pen.GetNative(), x1, y1, x2, y2, x3, y3, x4, y4);
}
bool GdipGraphics::DrawBeziers(const GdipPen& pen, const std::vector<GdipPointF>& points) {
  // A Bezier list is one start point followed by three points per segment; for example, 7 points
  // draw 2 segments.
  return Call(flat::GdipDrawBeziers, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawBeziersI(const GdipPen& pen, const std::vector<GdipPoint>& points) {
  return Call(flat::GdipDrawBeziersI, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawRectangle(const GdipPen& pen, float x, float y, float width, float height) {
  return Call(flat::GdipDrawRectangle, pen.GetNative(), x, y, width, height);
}
bool GdipGraphics::DrawRectangleI(const GdipPen& pen, int x, int y, int width, int height) {
  return Call(flat::GdipDrawRectangleI, pen.GetNative(), x, y, width, height);
}
bool GdipGraphics::DrawRectangles(const GdipPen& pen, const std::vector<GdipRectF>& rects) {
  return Call(flat::GdipDrawRectangles, pen.GetNative(), Block(rects), Count(rects));
}
bool GdipGraphics::DrawRectanglesI(const GdipPen& pen, const std::vector<GdipRect>& rects) {
  return Call(flat::GdipDrawRectanglesI, pen.GetNative(), Block(rects), Count(rects));
}
bool GdipGraphics::DrawEllipse(const GdipPen& pen, float x, float y, float width, float height) {
  return Call(flat::GdipDrawEllipse, pen.GetNative(), x, y, width, height);
}
bool GdipGraphics::DrawEllipseI(const GdipPen& pen, int x, int y, int width, int height) {
  return Call(flat::GdipDrawEllipseI, pen.GetNative(), x, y, width, height);
}
bool GdipGraphics::DrawPie(const GdipPen& pen, float x, float y, float width, float height, float start_angle,
                           float sweep_angle) {
  return Call(flat::GdipDrawPie, pen.GetNative(), x, y, width, height, start_angle, sweep_angle);
}
bool GdipGraphics::DrawPieI(const GdipPen& pen, int x, int y, int width, int height, float start_angle,
                            float sweep_angle) {
  return Call(flat::GdipDrawPieI, pen.GetNative(), x, y, width, height, start_angle, sweep_angle);
}
bool GdipGraphics::DrawPolygon(const GdipPen& pen, const std::vector<GdipPointF>& points) {
  // The polygon is closed from the last point back to the first.
  return Call(flat::GdipDrawPolygon, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawPolygonI(const GdipPen& pen, const std::vector<GdipPoint>& points) {
  return Call(flat::GdipDrawPolygonI, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawPath(const GdipPen& pen, const GdipObject& path) {
  // The path comes as a plain object wrapper, and its native goes in the path slot.
  return Call(flat::GdipDrawPath, pen.GetNative(), path.GetNative());
}
bool GdipGraphics::DrawCurve(const GdipPen& pen, const std::vector<GdipPointF>& points) {
  // DrawCurve uses the library's default tension. DrawCurve2 sets the tension, where 0 gives
  // straight segments.
  return Call(flat::GdipDrawCurve, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawCurveI(const GdipPen& pen, const std::vector<GdipPoint>& points) {
  return Call(flat::GdipDrawCurveI, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawCurve2(const GdipPen& pen, const std::vector<GdipPointF>& points, float tension) {
  return Call(flat::GdipDrawCurve2, pen.GetNative(), Block(points), Count(points), tension);
}
bool GdipGraphics::DrawCurve2I(const GdipPen& pen, const std::vector<GdipPoint>& points, float tension) {
  return Call(flat::GdipDrawCurve2I, pen.GetNative(), Block(points), Count(points), tension);
}
bool GdipGraphics::DrawCurve3(const GdipPen& pen, const std::vector<GdipPointF>& points, int offset, int segments,
                              float tension) {
  // `offset` is the index of the first point drawn from, and `segments` is how many segments
  // follow. For example, offset 1 and segments 2 over 5 points draws from point 1 to point 3,
  // while points 0 and 4 still shape the ends.
  return Call(flat::GdipDrawCurve3, pen.GetNative(), Block(points), Count(points), offset, segments, tension);
}
bool GdipGraphics::DrawCurve3I(const GdipPen& pen, const std::vector<GdipPoint>& points, int offset, int segments,
                               float tension) {
  return Call(flat::GdipDrawCurve3I, pen.GetNative(), Block(points), Count(points), offset, segments, tension);
}
bool GdipGraphics::DrawClosedCurve(const GdipPen& pen, const std::vector<GdipPointF>& points) {
  // Closed curves join the last point back to the first with a smooth segment.
  return Call(flat::GdipDrawClosedCurve, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawClosedCurveI(const GdipPen& pen, const std::vector<GdipPoint>& points) {
  return Call(flat::GdipDrawClosedCurveI, pen.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::DrawClosedCurve2(const GdipPen& pen, const std::vector<GdipPointF>& points, float tension) {
  return Call(flat::GdipDrawClosedCurve2, pen.GetNative(), Block(points), Count(points), tension);
}
bool GdipGraphics::DrawClosedCurve2I(const GdipPen& pen, const std::vector<GdipPoint>& points, float tension) {
  return Call(flat::GdipDrawClosedCurve2I, pen.GetNative(), Block(points), Count(points), tension);
}

// ---- fills -----------------------------------------------------------------------------

bool GdipGraphics::Clear(uint32_t argb) { return Call(flat::GdipGraphicsClear, argb); }
bool GdipGraphics::FillRectangle(const GdipSolidBrush& brush, float x, float y, float width, float height) {
  // Fill methods take a solid brush wrapper and pass its native in the brush slot.
  return Call(flat::GdipFillRectangle, brush.GetNative(), x, y, width, height);
}
bool GdipGraphics::FillRectangleRect(const GdipSolidBrush& brush, const GdipRectF& r) {
  // The rectangle record is unpacked into the same flat call that FillRectangle uses.
  return Call(flat::GdipFillRectangle, brush.GetNative(), r.x, r.y, r.width, r.height);
}
bool GdipGraphics::FillRectangleI(const GdipSolidBrush& brush, int x, int y, int width, int height) {
  return Call(flat::GdipFillRectangleI, brush.GetNative(), x, y, width, height);
}
bool GdipGraphics::FillRectangles(const GdipSolidBrush& brush, const std::vector<GdipRectF>& rects) {
  return Call(flat::GdipFillRectangles, brush.GetNative(), Block(rects), Count(rects));
}
bool GdipGraphics::FillRectanglesI(const GdipSolidBrush& brush, const std::vector<GdipRect>& rects) {
  return Call(flat::GdipFillRectanglesI, brush.GetNative(), Block(rects), Count(rects));
}
bool GdipGraphics::FillPolygon(const GdipSolidBrush& brush, const std::vector<GdipPointF>& points, int fill_mode) {
  // `fill_mode` picks alternate or winding filling for outlines that cross themselves.
  return Call(flat::GdipFillPolygon, brush.GetNative(), Block(points), Count(points), fill_mode);
}
bool GdipGraphics::FillPolygonI(const GdipSolidBrush& brush, const std::vector<GdipPoint>& points, int fill_mode) {
  return Call(flat::GdipFillPolygonI, brush.GetNative(), Block(points), Count(points), fill_mode);
}
bool GdipGraphics::FillEllipse(const GdipSolidBrush& brush, float x, float y, float width, float height) {
  return Call(flat::GdipFillEllipse, brush.GetNative(), x, y, width, height);
}
bool GdipGraphics::FillEllipseI(const GdipSolidBrush& brush, int x, int y, int width, int height) {
  return Call(flat::GdipFillEllipseI, brush.GetNative(), x, y, width, height);
}
bool GdipGraphics::FillPie(const GdipSolidBrush& brush, float x, float y, float width, float height,
                           float start_angle, float sweep_angle) {
  // The pie is the arc's wedge, closed through the centre of the rectangle.
  return Call(flat::GdipFillPie, brush.GetNative(), x, y, width, height, start_angle, sweep_angle);
}
bool GdipGraphics::FillPieI(const GdipSolidBrush& brush, int x, int y, int width, int height, float start_angle,
                            float sweep_angle) {
  return Call(flat::GdipFillPieI, brush.GetNative(), x, y, width, height, start_angle, sweep_angle);
}
bool GdipGraphics::FillPath(const GdipSolidBrush& brush, const GdipObject& path) {
  return Call(flat::GdipFillPath, brush.GetNative(), path.GetNative());
}
bool GdipGraphics::FillClosedCurve(const GdipSolidBrush& brush, const std::vector<GdipPointF>& points) {
  // The closed curve is filled with the library's default tension and fill mode.
  return Call(flat::GdipFillClosedCurve, brush.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::FillClosedCurve2(const GdipSolidBrush& brush, const std::vector<GdipPointF>& points, float tension,
                                    int fill_mode) {
  // `tension` shapes the curve as in DrawClosedCurve2, while `fill_mode` decides how overlapping
  // parts fill.
  return Call(flat::GdipFillClosedCurve2, brush.GetNative(), Block(points), Count(points), tension, fill_mode);
}
bool GdipGraphics::FillClosedCurveI(const GdipSolidBrush& brush, const std::vector<GdipPoint>& points) {
  return Call(flat::GdipFillClosedCurveI, brush.GetNative(), Block(points), Count(points));
}
bool GdipGraphics::FillClosedCurve2I(const GdipSolidBrush& brush, const std::vector<GdipPoint>& points,
                                     float tension, int fill_mode) {
  return Call(flat::GdipFillClosedCurve2I, brush.GetNative(), Block(points), Count(points), tension, fill_mode);
}
bool GdipGraphics::FillRegion(const GdipSolidBrush& brush, const GdipRegion& region) {
  return Call(flat::GdipFillRegion, brush.GetNative(), region.GetNative());
}

// ---- text ------------------------------------------------------------------------------

bool GdipGraphics::DrawString(const std::string& text, const GdipFont& font, const GdipSolidBrush& brush,
                              const GdipRectF& layout, const GdipStringFormat& format) {
  // The text is converted from UTF-8 and drawn by the wide variant.
  return DrawStringWide(Utf8ToUtf16(text), font, brush, layout, format);
}
bool GdipGraphics::DrawStringWide(const std::u16string& text, const GdipFont& font, const GdipSolidBrush& brush,
                                  const GdipRectF& layout, const GdipStringFormat& format) {
  // The length counts characters only up to the first zero, so text with an embedded zero is drawn
  // only up to that character. Layout goes by address.
  return Call(flat::GdipDrawString, text.c_str(), TextLength(text), font.GetNative(), &layout, format.GetNative(),
              brush.GetNative());
}
bool GdipGraphics::MeasureString(const std::string& text, const GdipFont& font, const GdipRectF& layout,
                                 const GdipStringFormat& format, GdipRectF& bounds) {
  // The text is converted and measured by MeasureStringWide, which writes only `bounds`.
  return MeasureStringWide(Utf8ToUtf16(text), font, layout, format, bounds);
}
bool GdipGraphics::MeasureStringWide(const std::u16string& text, const GdipFont& font, const GdipRectF& layout,
                                     const GdipStringFormat& format, GdipRectF& bounds) {
  // The two null pointers decline the counts of characters fitted and lines filled; only the
  // bounding box is wanted.
  return Call(flat::GdipMeasureString, text.c_str(), TextLength(text), font.GetNative(), &layout, format.GetNative(),
              &bounds, static_cast<int*>(nullptr), static_cast<int*>(nullptr));
}
bool GdipGraphics::MeasureCharacterRanges(const std::string& text, const GdipFont& font, const GdipRectF& layout,
                                          const GdipStringFormat& format, int range_count,
                                          std::vector<std::unique_ptr<GdipRegion>>& regions) {
  // The conversion happens here; the wide variant checks range_count and does all the work.
  return MeasureCharacterRangesWide(Utf8ToUtf16(text), font, layout, format, range_count, regions);
}
bool GdipGraphics::MeasureCharacterRangesWide(const std::u16string& text, const GdipFont& font,
                                              const GdipRectF& layout, const GdipStringFormat& format,
                                              int range_count, std::vector<std::unique_ptr<GdipRegion>>& regions) {
  // An empty graphics fails before any region is made.
  if (IsEmpty()) return Keep(kGdipInvalidParameter);
  // The count is bounded to 0..4096, which limits how many regions are made beforehand. A count of
  // 0 passes a null block.
  if (range_count < 0 || range_count > 4096) return Keep(kGdipInvalidParameter);
  // The library fills regions made beforehand; on failure they are released again.
  std::vector<std::unique_ptr<GdipRegion>> made;
  std::vector<void*> natives;
  for (int i = 0; i < range_count; ++i) {
    made.push_back(std::make_unique<GdipRegion>());
    // If one region cannot be made, the method returns false, the regions made so far go out of
    // scope with `made`, and the caller's list stays as it was.
    if (!made.back()->Create()) return false;
    natives.push_back(made.back()->GetNative());
  }
  // The library fills the pre-made regions for the character ranges set in the string format.
  if (!Call(flat::GdipMeasureCharacterRanges, text.c_str(), TextLength(text), font.GetNative(), &layout,
            format.GetNative(), range_count, natives.empty() ? nullptr : natives.data())) {
    // The status is saved so that releasing the made regions cannot replace it; Keep puts it back.
    int status = GdipStatus;
    made.clear();
    return Keep(status);
  }
  // Only a successful measurement replaces the caller's regions, which then hold the filled
  // natives.
  regions = std::move(made);
  return true;
}
bool GdipGraphics::DrawDriverString(const std::string& text, const GdipFont& font, const GdipSolidBrush& brush,
                                    const std::vector<GdipPointF>& positions, int flags, const GdipObject* matrix) {
  // The converted text must still have one position per UTF-16 unit, which the wide variant
  // checks.
  return DrawDriverStringWide(Utf8ToUtf16(text), font, brush, positions, flags, matrix);
}
bool GdipGraphics::DrawDriverStringWide(const std::u16string& text, const GdipFont& font, const GdipSolidBrush& brush,
                                        const std::vector<GdipPointF>& positions, int flags,
                                        const GdipObject* matrix) {
  // One position a character: never let the library read past the list.
  if (positions.size() < text.size()) return Keep(kGdipInvalidParameter);
  // Unlike DrawStringWide, this passes the full size, including any zero characters. The flags and
  // the optional matrix go straight to the library.
  return Call(flat::GdipDrawDriverString, text.c_str(), static_cast<int>(text.size()), font.GetNative(),
              brush.GetNative(), Block(positions), flags, Native(matrix));
}

// ---- images ----------------------------------------------------------------------------

bool GdipGraphics::DrawImage(const GdipImage& image, float x, float y) {
  // The image is drawn with its upper-left corner at the given point.
  return Call(flat::GdipDrawImage, image.GetNative(), x, y);
}
bool GdipGraphics::DrawImageI(const GdipImage& image, int x, int y) {
  return Call(flat::GdipDrawImageI, image.GetNative(), x, y);
}
bool GdipGraphics::DrawCachedBitmap(const GdipObject& cached_bitmap, int x, int y) {
  // The cached-bitmap entry point can be absent from the loaded library. In that case no call is
  // made and kGdipNotImplemented is kept.
  if (!flat::GdipDrawCachedBitmap.Available()) return Keep(kGdipNotImplemented);
  return Call(flat::GdipDrawCachedBitmap, cached_bitmap.GetNative(), x, y);
}
bool GdipGraphics::DrawImageRect(GdipImage& image, float x, float y, float width, float height, int unit) {
  // The whole image is the source, from (0, 0) to its own width and height. For example, a 200 by
  // 100 image drawn into a 50 by 25 rectangle is shrunk to a quarter both ways.
  float source_width = static_cast<float>(image.GetWidth());
  float source_height = static_cast<float>(image.GetHeight());
  // `unit` is the source unit, and the three nulls stand for the image attributes, the abort
  // callback and its data.
  return Call(flat::GdipDrawImageRectRect, image.GetNative(), x, y, width, height, 0.0f, 0.0f, source_width,
              source_height, unit, nullptr, nullptr, nullptr);
}
bool GdipGraphics::DrawImageRectI(GdipImage& image, int x, int y, int width, int height, int unit) {
  // This is the integer form of DrawImageRect, again with the whole image as the source.
  int source_width = image.GetWidth();
  int source_height = image.GetHeight();
  return Call(flat::GdipDrawImageRectRectI, image.GetNative(), x, y, width, height, 0, 0, source_width, source_height,
              unit, nullptr, nullptr, nullptr);
}
bool GdipGraphics::DrawImagePoints(const GdipImage& image, float x1, float y1, float x2, float y2, float x3,
                                   float y3) {
  // The three points are the destination's upper-left, upper-right and lower-left corners. The
  // fourth corner follows from them, so the image may be sheared or rotated.
  GdipPointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  return Call(flat::GdipDrawImagePoints, image.GetNative(), points, 3);
}
bool GdipGraphics::DrawImagePointsI(const GdipImage& image, int x1, int y1, int x2, int y2, int x3, int y3) {
  GdipPoint points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  return Call(flat::GdipDrawImagePointsI, image.GetNative(), points, 3);
}
bool GdipGraphics::DrawImagePointRect(const GdipImage& image, float x, float y, float source_x, float source_y,
                                      float source_width, float source_height, int unit) {
  // Only a source rectangle is given, and the part it selects is drawn with its upper-left corner
  // at (x, y).
  return Call(flat::GdipDrawImagePointRect, image.GetNative(), x, y, source_x, source_y, source_width, source_height,
              unit);
}
bool GdipGraphics::DrawImagePointRectI(const GdipImage& image, int x, int y, int source_x, int source_y,
                                       int source_width, int source_height, int unit) {
  return Call(flat::GdipDrawImagePointRectI, image.GetNative(), x, y, source_x, source_y, source_width, source_height,
              unit);
}
bool GdipGraphics::DrawImageRectRect(const GdipImage& image, const GdipRectF& d, const GdipRectF& s, int unit,
                                     const GdipObject* attributes) {
  // `d` is the destination and `s` the source rectangle. The attributes are optional, and no abort
  // callback is set.
  return Call(flat::GdipDrawImageRectRect, image.GetNative(), d.x, d.y, d.width, d.height, s.x, s.y, s.width, s.height,
              unit, Native(attributes), nullptr, nullptr);
}
bool GdipGraphics::DrawImageRectRectI(const GdipImage& image, const GdipRect& d, const GdipRect& s, int unit,
                                      const GdipObject* attributes) {
  return Call(flat::GdipDrawImageRectRectI, image.GetNative(), d.x, d.y, d.width, d.height, s.x, s.y, s.width,
              s.height, unit, Native(attributes), nullptr, nullptr);
}
bool GdipGraphics::DrawImagePointsRect(const GdipImage& image, float x1, float y1, float x2, float y2, float x3,
                                       float y3, const GdipRectF& s, int unit, const GdipObject* attributes) {
  GdipPointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  // The source rectangle is mapped onto the parallelogram set by the three points.
  return Call(flat::GdipDrawImagePointsRect, image.GetNative(), points, 3, s.x, s.y, s.width, s.height, unit,
              Native(attributes), nullptr, nullptr);
}
bool GdipGraphics::DrawImagePointsRectI(const GdipImage& image, int x1, int y1, int x2, int y2, int x3, int y3,
                                        const GdipRect& s, int unit, const GdipObject* attributes) {
  GdipPoint points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  return Call(flat::GdipDrawImagePointsRectI, image.GetNative(), points, 3, s.x, s.y, s.width, s.height, unit,
              Native(attributes), nullptr, nullptr);
}

// ---- metafiles -------------------------------------------------------------------------

bool GdipGraphics::EnumerateMetafileDestPoint(const GdipObject& metafile, const GdipPointF& destination,
                                              void* callback, const GdipObject* attributes) {
  // Each enumerator passes the callback through untouched with null callback data, so the callback
  // gets no context pointer from here.
  return Call(flat::GdipEnumerateMetafileDestPoint, metafile.GetNative(), &destination, callback, nullptr,
              Native(attributes));
}
bool GdipGraphics::EnumerateMetafileDestPointI(const GdipObject& metafile, const GdipPoint& destination,
                                               void* callback, const GdipObject* attributes) {
  return Call(flat::GdipEnumerateMetafileDestPointI, metafile.GetNative(), &destination, callback, nullptr,
              Native(attributes));
}
bool GdipGraphics::EnumerateMetafileDestPoints(const GdipObject& metafile, const std::vector<GdipPointF>& destination,
                                               void* callback, const GdipObject* attributes) {
  // A destination list is passed as block and count, and it uses the three-point parallelogram
  // form of DrawImagePoints.
  return Call(flat::GdipEnumerateMetafileDestPoints, metafile.GetNative(), Block(destination), Count(destination),
              callback, nullptr, Native(attributes));
}
bool GdipGraphics::EnumerateMetafileDestPointsI(const GdipObject& metafile, const std::vector<GdipPoint>& destination,
                                                void* callback, const GdipObject* attributes) {
  return Call(flat::GdipEnumerateMetafileDestPointsI, metafile.GetNative(), Block(destination), Count(destination),
              callback, nullptr, Native(attributes));
}
bool GdipGraphics::EnumerateMetafileDestRect(const GdipObject& metafile, const GdipRectF& destination, void* callback,
                                             const GdipObject* attributes) {
  return Call(flat::GdipEnumerateMetafileDestRect, metafile.GetNative(), &destination, callback, nullptr,
              Native(attributes));
}
bool GdipGraphics::EnumerateMetafileDestRectI(const GdipObject& metafile, const GdipRect& destination,
                                              void* callback, const GdipObject* attributes) {
  return Call(flat::GdipEnumerateMetafileDestRectI, metafile.GetNative(), &destination, callback, nullptr,
              Native(attributes));
}
bool GdipGraphics::EnumerateMetafileSrcRectDestPoint(const GdipObject& metafile, const GdipPointF& destination,
                                                     const GdipRectF& source, int unit, void* callback,
                                                     const GdipObject* attributes) {
  // The SrcRect variants play only the part of the metafile inside the source rectangle, measured
  // in `unit`.
  return Call(flat::GdipEnumerateMetafileSrcRectDestPoint, metafile.GetNative(), &destination, &source, unit, callback,
              nullptr, Native(attributes));
}
bool GdipGraphics::EnumerateMetafileSrcRectDestPointI(const GdipObject& metafile, const GdipPoint& destination,
                                                      const GdipRect& source, int unit, void* callback,
                                                      const GdipObject* attributes) {
  return Call(flat::GdipEnumerateMetafileSrcRectDestPointI, metafile.GetNative(), &destination, &source, unit,
              callback, nullptr, Native(attributes));
}
bool GdipGraphics::EnumerateMetafileSrcRectDestPoints(const GdipObject& metafile,
                                                      const std::vector<GdipPointF>& destination,
                                                      const GdipRectF& source, int unit, void* callback,
                                                      const GdipObject* attributes) {
  return Call(flat::GdipEnumerateMetafileSrcRectDestPoints, metafile.GetNative(), Block(destination),
              Count(destination), &source, unit, callback, nullptr, Native(attributes));
}
bool GdipGraphics::EnumerateMetafileSrcRectDestPointsI(const GdipObject& metafile,
                                                       const std::vector<GdipPoint>& destination,
                                                       const GdipRect& source, int unit, void* callback,
                                                       const GdipObject* attributes) {
  return Call(flat::GdipEnumerateMetafileSrcRectDestPointsI, metafile.GetNative(), Block(destination),
              Count(destination), &source, unit, callback, nullptr, Native(attributes));
}
bool GdipGraphics::EnumerateMetafileSrcRectDestRect(const GdipObject& metafile, const GdipRectF& destination,
                                                    const GdipRectF& source, int unit, void* callback,
                                                    const GdipObject* attributes) {
  return Call(flat::GdipEnumerateMetafileSrcRectDestRect, metafile.GetNative(), &destination, &source, unit, callback,
              nullptr, Native(attributes));
}
bool GdipGraphics::EnumerateMetafileSrcRectDestRectI(const GdipObject& metafile, const GdipRect& destination,
                                                     const GdipRect& source, int unit, void* callback,
                                                     const GdipObject* attributes) {
  return Call(flat::GdipEnumerateMetafileSrcRectDestRectI, metafile.GetNative(), &destination, &source, unit,
              callback, nullptr, Native(attributes));
}

// ---- clipping, state, containers ---------------------------------------------------------

bool GdipGraphics::SetClipGraphics(const GdipGraphics& graphics, int mode) {
  // The other context's clip becomes this one's, combined with the current clip according to
  // `mode`.
  return Call(flat::GdipSetClipGraphics, graphics.GetNative(), mode);
}
bool GdipGraphics::SetClipPath(const GdipObject& path, int mode) {
  // `mode` says how the new clip combines with the current one, for example by replacing or
  // intersecting it.
  return Call(flat::GdipSetClipPath, path.GetNative(), mode);
}
bool GdipGraphics::SetClipRect(float x, float y, float width, float height, int mode) {
  return Call(flat::GdipSetClipRect, x, y, width, height, mode);
}
bool GdipGraphics::SetClipRectI(int x, int y, int width, int height, int mode) {
  return Call(flat::GdipSetClipRectI, x, y, width, height, mode);
}
bool GdipGraphics::SetClipRegion(const GdipRegion& region, int mode) {
  return Call(flat::GdipSetClipRegion, region.GetNative(), mode);
}
bool GdipGraphics::SetClipHrgn(void* region_handle, int mode) { return Call(flat::GdipSetClipHrgn, region_handle, mode); }
// Resetting makes the clip infinite again.
bool GdipGraphics::ResetClip() { return Call(flat::GdipResetClip); }
bool GdipGraphics::TranslateClip(float dx, float dy) { return Call(flat::GdipTranslateClip, dx, dy); }
bool GdipGraphics::TranslateClipI(int dx, int dy) { return Call(flat::GdipTranslateClipI, dx, dy); }
bool GdipGraphics::GetClip(GdipRegion& target) {
  // An empty context fails before the temporary region is made.
  if (IsEmpty()) return Keep(kGdipInvalidParameter);
  // The library copies the clip into an existing region.
  GdipRegion clip;
  if (!clip.Create()) return false;
  if (!Call(flat::GdipGetClip, clip.GetNative())) return false;
  // The native is detached from the temporary so that the temporary's destruction leaves the copy
  // alone. The copy is then handed to `target`, whose old native is released first.
  void* native = clip.GetNative();
  clip.SetNative(nullptr);
  if (!target.GdipObject::IsEmpty()) target.Release();
  target.SetNative(native);
  // The status is reset to OK, since releasing the target's old region may have changed it.
  return Keep(kGdipOk);
}
// Clip bounds are in world coordinates. The visible variants first intersect the clip with the
// device's visible area.
GdipRectF GdipGraphics::GetClipBounds() { return Get<GdipRectF>(flat::GdipGetClipBounds); }
GdipRect GdipGraphics::GetClipBoundsI() { return Get<GdipRect>(flat::GdipGetClipBoundsI); }
GdipRectF GdipGraphics::GetVisibleClipBounds() { return Get<GdipRectF>(flat::GdipGetVisibleClipBounds); }
GdipRect GdipGraphics::GetVisibleClipBoundsI() { return Get<GdipRect>(flat::GdipGetVisibleClipBoundsI); }
// IsClipEmpty tests the clip alone, while IsVisibleClipEmpty tests its intersection with the
// visible device area.
bool GdipGraphics::IsClipEmpty() { return Get<flat::Bool>(flat::GdipIsClipEmpty) != 0; }
bool GdipGraphics::IsVisibleClipEmpty() { return Get<flat::Bool>(flat::GdipIsVisibleClipEmpty) != 0; }
// Visibility tests report whether the point or rectangle falls inside the visible clip.
bool GdipGraphics::IsVisiblePoint(float x, float y) { return Get<flat::Bool>(flat::GdipIsVisiblePoint, x, y) != 0; }
bool GdipGraphics::IsVisiblePointI(int x, int y) { return Get<flat::Bool>(flat::GdipIsVisiblePointI, x, y) != 0; }
bool GdipGraphics::IsVisibleRect(float x, float y, float width, float height) {
  return Get<flat::Bool>(flat::GdipIsVisibleRect, x, y, width, height) != 0;
}
bool GdipGraphics::IsVisibleRectI(int x, int y, int width, int height) {
  return Get<flat::Bool>(flat::GdipIsVisibleRectI, x, y, width, height) != 0;
}
// The returned state is a token for RestoreGraphics, which brings back the transform, clip and
// quality settings saved with it.
uint32_t GdipGraphics::SaveGraphics() { return Get<uint32_t>(flat::GdipSaveGraphics); }
// Restoring a state also discards any states saved after it.
bool GdipGraphics::RestoreGraphics(uint32_t state) { return Call(flat::GdipRestoreGraphics, state); }
uint32_t GdipGraphics::BeginContainer(const GdipRectF& destination, const GdipRectF& source, int unit) {
  // A container maps the source rectangle, measured in `unit`, onto the destination, and its token
  // goes back to EndContainer.
  return Get<uint32_t>(flat::GdipBeginContainer, &destination, &source, unit);
}
uint32_t GdipGraphics::BeginContainerI(const GdipRect& destination, const GdipRect& source, int unit) {
  return Get<uint32_t>(flat::GdipBeginContainerI, &destination, &source, unit);
}
// BeginContainer2 opens a container with no mapping.
uint32_t GdipGraphics::BeginContainer2() { return Get<uint32_t>(flat::GdipBeginContainer2); }
// Ending a container restores the state the container started with.
bool GdipGraphics::EndContainer(uint32_t state) { return Call(flat::GdipEndContainer, state); }
bool GdipGraphics::Comment(const std::vector<uint8_t>& data) {
  // Comments are metafile records. The entry point can be absent, in which case
  // kGdipNotImplemented is kept without a call.
  if (!flat::GdipComment.Available()) return Keep(kGdipNotImplemented);
  // The byte count is the vector size as unsigned, and an empty vector sends a null block.
  return Call(flat::GdipComment, static_cast<uint32_t>(data.size()), Block(data));
}

}  // namespace vantorel
