/*
 * Declares the drawing-context wrapper, built on GdipObject and tagged with the kind kGraphics. A
 * context must first be created by CreateFromHWND, CreateFromHDC or FromImage. After that come the
 * state setters, transforms, drawing, text, image and metafile calls, clipping, and save/restore,
 * each forwarding to the matching library routine. Both the destructor and Release go through
 * Delete, so the native context is freed either on request or when the wrapper goes away. Most
 * calls report success as a bool, getters return the value itself, and Flush returns the raw
 * status.
 */
#pragma once
// Graphics wrapper: one drawing context of the library, made on an image. Coordinates are
// float pixels of the image, colours ARGB, angles degrees clockwise from the positive x axis.
// Operations are named after their library routine without the "Gdip" prefix. Matrices,
// paths, metafiles, cached bitmaps and image attributes have no class of their own: any
// wrapper whose native pointer is such an object will do.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdiplus/gdip_object.h"

namespace vantorel {

// These classes are only declared here because every use below is by reference or pointer; code
// that calls these methods has to include their full definitions.
class GdipImage;
class GdipPen;
class GdipSolidBrush;
class GdipFont;
class GdipStringFormat;
class GdipRegion;

class GdipGraphics : public GdipObject {
 public:
  // The base is given the kind kGraphics, and image_ starts out null, so SourceImage returns null
  // until an image is stored.
  GdipGraphics() : GdipObject(GdipKind::kGraphics) {}
  // Delete runs here even if Release was called earlier, so one object can reach Delete twice and
  // it has to cope with a context that is already gone.
  ~GdipGraphics() override { Delete(); }
  // Releasing is the same as deleting, and the result of Delete is passed straight back.
  bool Release() override { return Delete(); }
  // Returns the stored pointer without any check, so it is null for a context that was never
  // attached to an image.
  void* SourceImage() const override { return image_; }

  bool Delete();
  // The library's status itself; GdipStatus is not written.
  int Flush(int intention = 0);
  bool CreateFromHWND(void* window, bool use_colour_management = false);
  bool CreateFromHDC(void* device_context, void* device = nullptr);
  bool FromImage(const GdipImage& image);
  // In the library, a device context taken here must be handed back through ReleaseDC before other
  // calls on this context can succeed.
  void* GetDC();
  bool ReleaseDC(void* device_context);
  // The origin is written through the two references and is used to align dither and hatch
  // patterns.
  bool GetRenderingOrigin(int& x, int& y);
  bool SetRenderingOrigin(int x, int y);
  int GetCompositingMode();
  bool SetCompositingMode(int mode);
  int GetCompositingQuality();
  bool SetCompositingQuality(int quality);
  bool SetTextRenderingHint(int hint);
  int GetTextRenderingHint();
  bool SetTextContrast(int contrast);
  int GetTextContrast();
  bool SetInterpolationMode(int mode);
  int GetInterpolationMode();
  bool SetSmoothingMode(int mode);
  int GetSmoothingMode();
  bool SetPixelOffsetMode(int mode);
  int GetPixelOffsetMode();
  // The library copies the matrix into the context, so later changes to that matrix object do not
  // affect drawing.
  bool SetWorldTransform(const GdipObject& matrix);
  // The library writes into an existing native matrix, so the target object must already hold a
  // created matrix.
  bool GetWorldTransform(GdipObject& matrix);
  bool ResetWorldTransform();
  // Order 0 is the library's MatrixOrderPrepend and 1 is append, so with 0 the new matrix acts
  // before the current transform.
  bool MultiplyWorldTransform(const GdipObject& matrix, int order = 0);
  bool TranslateWorldTransform(float dx, float dy, int order = 0);
  bool ScaleWorldTransform(float sx, float sy, int order = 0);
  // The scaling is done about centre instead of the origin, so the point at centre stays where it
  // is.
  bool ScaleWorldTransformAt(float sx, float sy, GdipPointF centre, int order = 0);
  bool RotateWorldTransform(float angle, int order = 0);
  bool RotateWorldTransformAt(float angle, GdipPointF centre, int order = 0);
  // The unit codes are the library's: 0 world, 1 display, 2 pixel, 3 point, 4 inch, 5 document, 6
  // millimetre; 2 is also the image unit used by default further down.
  bool SetPageUnit(int unit);
  int GetPageUnit();
  bool SetPageScale(float scale);
  float GetPageScale();
  float GetDpiX();
  float GetDpiY();
  // Points are rewritten in place; the spaces are 0 world, 1 page and 2 device. With pixel units,
  // scale 1 and an identity transform, world to device leaves (10,20) as (10,20).
  bool TransformPoints(int destination_space, int source_space, std::vector<GdipPointF>& points);
  bool TransformPointsI(int destination_space, int source_space, std::vector<GdipPoint>& points);
  // Gives the colour the device would actually show for the ARGB value, which matters on palette
  // surfaces.
  uint32_t GetNearestColor(uint32_t argb);

  bool DrawLine(const GdipPen& pen, float x1, float y1, float x2, float y2);
  bool DrawLineI(const GdipPen& pen, int x1, int y1, int x2, int y2);
  bool DrawLines(const GdipPen& pen, const std::vector<GdipPointF>& points);
  bool DrawLinesI(const GdipPen& pen, const std::vector<GdipPoint>& points);
  // The arc is part of the ellipse that fits the rectangle; start 0 with sweep 90 runs from the
  // right-hand point down to the bottom point.
  bool DrawArc(const GdipPen& pen, float x, float y, float width, float height, float start_angle, float sweep_angle);
  bool DrawArcI(const GdipPen& pen, int x, int y, int width, int height, float start_angle, float sweep_angle);
  bool DrawBezier(const GdipPen& pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  bool DrawBezierI(const GdipPen& pen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // The point count must be 3n+1, a start point plus three for each segment, so 7 points give two
  // joined curves.
  bool DrawBeziers(const GdipPen& pen, const std::vector<GdipPointF>& points);
  bool DrawBeziersI(const GdipPen& pen, const std::vector<GdipPoint>& points);
  bool DrawRectangle(const GdipPen& pen, float x, float y, float width, float height);
  bool DrawRectangleI(const GdipPen& pen, int x, int y, int width, int height);
  bool DrawRectangles(const GdipPen& pen, const std::vector<GdipRectF>& rects);
  bool DrawRectanglesI(const GdipPen& pen, const std::vector<GdipRect>& rects);
  bool DrawEllipse(const GdipPen& pen, float x, float y, float width, float height);
  bool DrawEllipseI(const GdipPen& pen, int x, int y, int width, int height);
  bool DrawPie(const GdipPen& pen, float x, float y, float width, float height, float start_angle, float sweep_angle);
  bool DrawPieI(const GdipPen& pen, int x, int y, int width, int height, float start_angle, float sweep_angle);
  bool DrawPolygon(const GdipPen& pen, const std::vector<GdipPointF>& points);
  bool DrawPolygonI(const GdipPen& pen, const std::vector<GdipPoint>& points);
  bool DrawPath(const GdipPen& pen, const GdipObject& path);
  // Cardinal spline through every point, using the library's default tension of 0.5; tension 0
  // gives straight segments.
  bool DrawCurve(const GdipPen& pen, const std::vector<GdipPointF>& points);
  bool DrawCurveI(const GdipPen& pen, const std::vector<GdipPoint>& points);
  bool DrawCurve2(const GdipPen& pen, const std::vector<GdipPointF>& points, float tension);
  bool DrawCurve2I(const GdipPen& pen, const std::vector<GdipPoint>& points, float tension);
  // Offset is the index of the first point drawn and segments is how many pieces follow; with 5
  // points, offset 1 and segments 2, the curve runs through points 1 to 3, while points 0 and 4
  // only shape its ends.
  bool DrawCurve3(const GdipPen& pen, const std::vector<GdipPointF>& points, int offset, int segments, float tension);
  bool DrawCurve3I(const GdipPen& pen, const std::vector<GdipPoint>& points, int offset, int segments, float tension);
  bool DrawClosedCurve(const GdipPen& pen, const std::vector<GdipPointF>& points);
  bool DrawClosedCurveI(const GdipPen& pen, const std::vector<GdipPoint>& points);
  bool DrawClosedCurve2(const GdipPen& pen, const std::vector<GdipPointF>& points, float tension);
  bool DrawClosedCurve2I(const GdipPen& pen, const std::vector<GdipPoint>& points, float tension);
  // The value is full ARGB, so 0xFF000000 gives opaque black and 0x00000000 transparent black.
  bool Clear(uint32_t argb);
  // Only a solid brush fits these signatures, so gradient or texture brushes cannot be passed to
  // any Fill call here.
  bool FillRectangle(const GdipSolidBrush& brush, float x, float y, float width, float height);
  bool FillRectangleRect(const GdipSolidBrush& brush, const GdipRectF& rect);
  bool FillRectangleI(const GdipSolidBrush& brush, int x, int y, int width, int height);
  bool FillRectangles(const GdipSolidBrush& brush, const std::vector<GdipRectF>& rects);
  bool FillRectanglesI(const GdipSolidBrush& brush, const std::vector<GdipRect>& rects);
  // Fill mode 0 alternate, 1 winding.
  bool FillPolygon(const GdipSolidBrush& brush, const std::vector<GdipPointF>& points, int fill_mode = 0);
  bool FillPolygonI(const GdipSolidBrush& brush, const std::vector<GdipPoint>& points, int fill_mode = 0);
  bool FillEllipse(const GdipSolidBrush& brush, float x, float y, float width, float height);
  bool FillEllipseI(const GdipSolidBrush& brush, int x, int y, int width, int height);
  bool FillPie(const GdipSolidBrush& brush, float x, float y, float width, float height, float start_angle,
               float sweep_angle);
  bool FillPieI(const GdipSolidBrush& brush, int x, int y, int width, int height, float start_angle, float sweep_angle);
  bool FillPath(const GdipSolidBrush& brush, const GdipObject& path);
  bool FillClosedCurve(const GdipSolidBrush& brush, const std::vector<GdipPointF>& points);
  bool FillClosedCurve2(const GdipSolidBrush& brush, const std::vector<GdipPointF>& points, float tension,
                        int fill_mode = 0);
  bool FillClosedCurveI(const GdipSolidBrush& brush, const std::vector<GdipPoint>& points);
  bool FillClosedCurve2I(const GdipSolidBrush& brush, const std::vector<GdipPoint>& points, float tension,
                         int fill_mode = 0);
  bool FillRegion(const GdipSolidBrush& brush, const GdipRegion& region);

  // Text is UTF-8 (the Wide forms take UTF-16 as it is); an empty format object means the
  // library's default layout.
  bool DrawString(const std::string& text, const GdipFont& font, const GdipSolidBrush& brush, const GdipRectF& layout,
                  const GdipStringFormat& format);
  bool DrawStringWide(const std::u16string& text, const GdipFont& font, const GdipSolidBrush& brush,
                      const GdipRectF& layout, const GdipStringFormat& format);
  bool MeasureString(const std::string& text, const GdipFont& font, const GdipRectF& layout,
                     const GdipStringFormat& format, GdipRectF& bounds);
  bool MeasureStringWide(const std::u16string& text, const GdipFont& font, const GdipRectF& layout,
                         const GdipStringFormat& format, GdipRectF& bounds);
  // The library wants range_count to match the number of character ranges already set on format,
  // and it returns one region for each range.
  bool MeasureCharacterRanges(const std::string& text, const GdipFont& font, const GdipRectF& layout,
                              const GdipStringFormat& format, int range_count,
                              std::vector<std::unique_ptr<GdipRegion>>& regions);
  bool MeasureCharacterRangesWide(const std::u16string& text, const GdipFont& font, const GdipRectF& layout,
                                  const GdipStringFormat& format, int range_count,
                                  std::vector<std::unique_ptr<GdipRegion>>& regions);
  // Flag 1 is the library's character-map lookup, and positions hold one point per character
  // unless the realized-advance flag (4) is set; a null matrix adds no transform of its own.
  bool DrawDriverString(const std::string& text, const GdipFont& font, const GdipSolidBrush& brush,
                        const std::vector<GdipPointF>& positions, int flags = 1, const GdipObject* matrix = nullptr);
  bool DrawDriverStringWide(const std::u16string& text, const GdipFont& font, const GdipSolidBrush& brush,
                            const std::vector<GdipPointF>& positions, int flags = 1,
                            const GdipObject* matrix = nullptr);

  bool DrawImage(const GdipImage& image, float x, float y);
  bool DrawImageI(const GdipImage& image, int x, int y);
  // The installed library lacks this routine: false with status 6.
  bool DrawCachedBitmap(const GdipObject& cached_bitmap, int x, int y);
  // The whole image into a rectangle.
  bool DrawImageRect(GdipImage& image, float x, float y, float width, float height, int unit = 2);
  bool DrawImageRectI(GdipImage& image, int x, int y, int width, int height, int unit = 2);
  // Three destination points of a parallelogram.
  bool DrawImagePoints(const GdipImage& image, float x1, float y1, float x2, float y2, float x3, float y3);
  bool DrawImagePointsI(const GdipImage& image, int x1, int y1, int x2, int y2, int x3, int y3);
  // Only the source rectangle of the image, measured in unit, is drawn, at its natural size with
  // its upper-left corner at x, y.
  bool DrawImagePointRect(const GdipImage& image, float x, float y, float source_x, float source_y, float source_width,
                          float source_height, int unit = 2);
  bool DrawImagePointRectI(const GdipImage& image, int x, int y, int source_x, int source_y, int source_width,
                           int source_height, int unit = 2);
  // A null attributes pointer draws with no colour adjustment; the source rectangle is read in
  // unit, which is pixels by default.
  bool DrawImageRectRect(const GdipImage& image, const GdipRectF& destination, const GdipRectF& source, int unit = 2,
                         const GdipObject* attributes = nullptr);
  bool DrawImageRectRectI(const GdipImage& image, const GdipRect& destination, const GdipRect& source, int unit = 2,
                          const GdipObject* attributes = nullptr);
  bool DrawImagePointsRect(const GdipImage& image, float x1, float y1, float x2, float y2, float x3, float y3,
                           const GdipRectF& source, int unit = 2, const GdipObject* attributes = nullptr);
  bool DrawImagePointsRectI(const GdipImage& image, int x1, int y1, int x2, int y2, int x3, int y3,
                            const GdipRect& source, int unit = 2, const GdipObject* attributes = nullptr);

  // Metafile enumeration; the callback's data argument is null.
  bool EnumerateMetafileDestPoint(const GdipObject& metafile, const GdipPointF& destination, void* callback,
                                  const GdipObject* attributes = nullptr);
  // Callback is the native enumeration procedure that the library calls once for each metafile
  // record.
  bool EnumerateMetafileDestPointI(const GdipObject& metafile, const GdipPoint& destination, void* callback,
                                   const GdipObject* attributes = nullptr);
  bool EnumerateMetafileDestPoints(const GdipObject& metafile, const std::vector<GdipPointF>& destination,
                                   void* callback, const GdipObject* attributes = nullptr);
  bool EnumerateMetafileDestPointsI(const GdipObject& metafile, const std::vector<GdipPoint>& destination,
                                    void* callback, const GdipObject* attributes = nullptr);
  bool EnumerateMetafileDestRect(const GdipObject& metafile, const GdipRectF& destination, void* callback,
                                 const GdipObject* attributes = nullptr);
  bool EnumerateMetafileDestRectI(const GdipObject& metafile, const GdipRect& destination, void* callback,
                                  const GdipObject* attributes = nullptr);
  // Unit applies only to the source rectangle, which picks out the part of the metafile to play.
  bool EnumerateMetafileSrcRectDestPoint(const GdipObject& metafile, const GdipPointF& destination,
                                         const GdipRectF& source, int unit, void* callback,
                                         const GdipObject* attributes = nullptr);
  bool EnumerateMetafileSrcRectDestPointI(const GdipObject& metafile, const GdipPoint& destination,
                                          const GdipRect& source, int unit, void* callback,
                                          const GdipObject* attributes = nullptr);
  bool EnumerateMetafileSrcRectDestPoints(const GdipObject& metafile, const std::vector<GdipPointF>& destination,
                                          const GdipRectF& source, int unit, void* callback,
                                          const GdipObject* attributes = nullptr);
  bool EnumerateMetafileSrcRectDestPointsI(const GdipObject& metafile, const std::vector<GdipPoint>& destination,
                                           const GdipRect& source, int unit, void* callback,
                                           const GdipObject* attributes = nullptr);
  bool EnumerateMetafileSrcRectDestRect(const GdipObject& metafile, const GdipRectF& destination,
                                        const GdipRectF& source, int unit, void* callback,
                                        const GdipObject* attributes = nullptr);
  bool EnumerateMetafileSrcRectDestRectI(const GdipObject& metafile, const GdipRect& destination,
                                         const GdipRect& source, int unit, void* callback,
                                         const GdipObject* attributes = nullptr);

  // Combine modes: 0 replace (the default), 1 intersect, 2 union, 3 xor, 4 exclude, 5 complement.
  bool SetClipGraphics(const GdipGraphics& graphics, int mode = 0);
  bool SetClipPath(const GdipObject& path, int mode = 0);
  bool SetClipRect(float x, float y, float width, float height, int mode = 0);
  bool SetClipRectI(int x, int y, int width, int height, int mode = 0);
  bool SetClipRegion(const GdipRegion& region, int mode = 0);
  // Region_handle is a native region handle, and its contents are copied into the clip.
  bool SetClipHrgn(void* region_handle, int mode = 0);
  bool ResetClip();
  bool TranslateClip(float dx, float dy);
  bool TranslateClipI(int dx, int dy);
  bool GetClip(GdipRegion& target);
  // The bounds are in world coordinates, so they change along with the world transform.
  GdipRectF GetClipBounds();
  GdipRect GetClipBoundsI();
  // Visible bounds are the clip intersected with the visible area of the surface.
  GdipRectF GetVisibleClipBounds();
  GdipRect GetVisibleClipBoundsI();
  bool IsClipEmpty();
  bool IsVisibleClipEmpty();
  bool IsVisiblePoint(float x, float y);
  bool IsVisiblePointI(int x, int y);
  bool IsVisibleRect(float x, float y, float width, float height);
  bool IsVisibleRectI(int x, int y, int width, int height);
  // The number returned is a token for RestoreGraphics; in the library, restoring a state also
  // discards any states saved after it.
  uint32_t SaveGraphics();
  bool RestoreGraphics(uint32_t state);
  // Source is mapped onto destination, so destination 0,0,200,200 with source 0,0,100,100 doubles
  // everything drawn until EndContainer is given the returned token.
  uint32_t BeginContainer(const GdipRectF& destination, const GdipRectF& source, int unit);
  uint32_t BeginContainerI(const GdipRect& destination, const GdipRect& source, int unit);
  // Opens a container with no mapping; it is closed by EndContainer like the other two forms.
  uint32_t BeginContainer2();
  bool EndContainer(uint32_t state);
  // The installed library lacks this routine: false with status 6.
  bool Comment(const std::vector<uint8_t>& data);

 private:
  void* image_ = nullptr;  // the image this context draws on
};

}  // namespace vantorel
