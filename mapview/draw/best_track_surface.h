#pragma once
// What the best-track look drawers draw on: the map canvas (whole pixels) and, when a
// look's anti-aliasing switch is on, the anti-aliased map MapImage (float pixels) through the
// small TrackAntiAliasedLayer interface. Also the seam rules every mark shares: a mark at map x
// is drawn a second time shifted by the map width (the "wrap copy"), and a segment between
// fixes more than half a map apart is drawn twice, once off each edge.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "mapview/canvas.h"
#include "state/globals.h"

namespace vantorel {

// The anti-aliased drawing the looks need. GdipMapLayer draws with the program's map
// drawing objects (MapImage, MapGraphics, MapPen, MapBrush, MapFont); tests record.
// Colours are ARGB 0xAARRGGBB; pen units are the library's (0 world, 2 pixel).
class TrackAntiAliasedLayer {
 public:
  virtual ~TrackAntiAliasedLayer() = default;
  // PrepareGdipSurface on this canvas.
  virtual void Prepare(Canvas& canvas, bool auto_draw, bool auto_save) = 0;
  // Makes MapPen anew; `rounded` gives it rounded line joins and start and end caps.
  virtual void SetPen(std::uint32_t argb, float width, int unit, bool rounded) = 0;
  // Makes MapBrush a solid brush of `argb` and sets it as MapPen's fill.
  virtual void SetPenBrushFill(std::uint32_t argb) = 0;
  virtual void ReleasePen() = 0;
  // Makes MapBrush a solid brush of `argb`.
  virtual void SetBrush(std::uint32_t argb) = 0;
  // The drawing call's own pen for the last-position mark (world unit).
  virtual void MakeMarkPen(std::uint32_t argb, float width) = 0;
  virtual void ReleaseMarkPen() = 0;
  // A line with MapPen, or with the mark pen.
  virtual void Line(float x1, float y1, float x2, float y2, bool with_mark_pen) = 0;
  virtual void EllipseOutline(float x, float y, float width, float height) = 0;
  virtual void FillEllipse(float x, float y, float width, float height) = 0;
  virtual void FillRectangle(float x, float y, float width, float height) = 0;
  // Alternate fill mode.
  virtual void FillPolygon(std::span<const CanvasPointF> points) = 0;
  // Regular text in a solid brush of `argb`, font `font_name` at `pixel_size` pixels, with its
  // layout rectangle's corner at (x, y).
  virtual void Text(std::string_view text, std::uint32_t argb, const std::string& font_name, float pixel_size, float x,
                    float y) = 0;
  // Saves the anti-aliased map as "Map.png". False with the reason when it failed.
  virtual bool SaveMap(std::string* reason) = 0;
};

// The layer over the program's map drawing objects.
class GdipMapLayer : public TrackAntiAliasedLayer {
 public:
  void Prepare(Canvas& canvas, bool auto_draw, bool auto_save) override;
  void SetPen(std::uint32_t argb, float width, int unit, bool rounded) override;
  void SetPenBrushFill(std::uint32_t argb) override;
  void ReleasePen() override;
  void SetBrush(std::uint32_t argb) override;
  void MakeMarkPen(std::uint32_t argb, float width) override;
  void ReleaseMarkPen() override;
  void Line(float x1, float y1, float x2, float y2, bool with_mark_pen) override;
  void EllipseOutline(float x, float y, float width, float height) override;
  void FillEllipse(float x, float y, float width, float height) override;
  void FillRectangle(float x, float y, float width, float height) override;
  void FillPolygon(std::span<const CanvasPointF> points) override;
  void Text(std::string_view text, std::uint32_t argb, const std::string& font_name, float pixel_size, float x,
            float y) override;
  bool SaveMap(std::string* reason) override;
  ~GdipMapLayer() override;

 private:
  class MarkPen;
  MarkPen* mark_pen_ = nullptr;
  std::string font_name_;
  float font_size_ = 0;
};

// The canvas and the anti-aliased layer of one drawing call, with the seam rules.
class TrackSurface {
 public:
  TrackSurface(Canvas& canvas, TrackAntiAliasedLayer& layer) : canvas_(canvas), layer_(layer), width_(canvas.Width()) {}

  Canvas& canvas() { return canvas_; }
  TrackAntiAliasedLayer& layer() { return layer_; }
  int width() const { return width_; }

  // The shift of the wrap copy of a mark at map x: -W when x - (W \ 2) > 1e-7, else +W.
  float WrapShift(float x) const;

  // The segment from the previous point (x2, y2) to the current point (x1, y1), wrapped at
  // the seam: when one end lies more than half a map east of the other, the segment is drawn
  // twice, once from each end to the other end's copy beyond the edge. Anti-aliased lines use
  // MapPen; canvas lines the current canvas pen with each coordinate truncated.
  void DrawWrappedSegment(bool anti_aliased, float x1, float y1, float x2, float y2);

  // Canvas commands with float coordinates truncated toward zero (saturating), each also
  // at its wrap copy (the shift taken from `anchor_x`). Shapes far off the map are dropped.
  void CanvasEllipseWrapped(float anchor_x, float left, float top, float right, float bottom);
  void CanvasRectangleWrapped(float anchor_x, float left, float top, float right, float bottom);
  void CanvasPolygonWrapped(float anchor_x, std::span<const CanvasPointF> points);
  void CanvasLineWrapped(float anchor_x, float x1, float y1, float x2, float y2);
  void CanvasTextWrapped(float anchor_x, float x, float y, std::string_view text);

  // The same on the anti-aliased layer.
  void AaEllipseOutlineWrapped(float anchor_x, float x, float y, float width, float height);
  void AaFillEllipseWrapped(float anchor_x, float x, float y, float width, float height);
  void AaFillRectangleWrapped(float anchor_x, float x, float y, float width, float height);
  void AaFillPolygonWrapped(float anchor_x, std::span<const CanvasPointF> points);
  void AaLineWrapped(float anchor_x, float x1, float y1, float x2, float y2, bool with_mark_pen);
  // Anti-aliased text in `colour` (0x00BBGGRR) with the canvas font, 3 pixels larger.
  void AaTextWrapped(float anchor_x, float x, float y, std::string_view text, std::uint32_t colour);

  // Whether a point lies near enough to the map to be worth drawing (finite and within a
  // wide margin around it); damaged files can put fixes anywhere.
  bool NearMap(float x, float y) const;

 private:
  void CanvasLine(float x1, float y1, float x2, float y2);
  void AaLine(float x1, float y1, float x2, float y2, bool with_mark_pen);

  Canvas& canvas_;
  TrackAntiAliasedLayer& layer_;
  int width_;
};

}  // namespace vantorel
