#pragma once
// The real picture canvas: a widget over a QImage that holds the background picture and
// the drawing, both kept by CanvasBackground. The platform's conventions the drawers rely
// on are kept: aliased drawing, the right and bottom edges of ellipses and rectangles left
// out, dashed pens only at width 1, invert mode as a raster operation (drawing twice
// restores the picture). Panning moves an offset: the widget covers only the part of the
// canvas its parent shows, and paints the picture shifted by the canvas's left and top.
#include <QImage>
#include <QWidget>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "mapview/canvas.h"
#include "mapview/drawn_pixels.h"
#include "mapview/ui/canvas_background.h"
#include "mapview/ui/line_run.h"  // DrawLinesAhead, for the lines AdoptMapPicture takes
#include "platform/file_stamp.h"

class QPainter;

namespace vantorel {

class QtCanvas : public QWidget, public Canvas {
  Q_OBJECT

 public:
  explicit QtCanvas(QWidget* parent = nullptr, int width = 0, int height = 0);
  ~QtCanvas() override;

  int Left() const override { return left_; }
  int Top() const override { return top_; }
  void Move(int left, int top) override;
  int Width() const override { return background_.Surface().width(); }
  int Height() const override { return background_.Surface().height(); }
  void Resize(int width, int height) override;
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override;

  std::uint32_t BackColour() const override { return back_colour_; }
  void SetBackColour(std::uint32_t colour) override { back_colour_ = colour & 0xFFFFFF; }
  bool SetBackgroundPicture(std::string_view bytes) override;
  bool HasBackgroundPicture() const override { return background_.HasPicture(); }
  // The background picture just set was read from the JPEG at `path`, stamped as `stamp`
  // before it was read. The first drawing command may then take the picture's pixels instead
  // of copying them, keeping the file's bytes in their place (read again then, and only if the
  // file still carries the stamp). Any other change of the background forgets it.
  // A file that does not start as a JPEG is not kept as the source.
  void SetBackgroundSource(std::string path, const FileStamp& stamp);
  // How often the canvas has opened a background source file (its first bytes or all of it).
  std::size_t BackgroundSourceReads() const { return background_.SourceReads(); }

  int PenStyle() const override { return pen_style_; }
  void SetPenStyle(int style) override { pen_style_ = style; }
  int PenWidth() const override { return pen_width_; }
  void SetPenWidth(int width) override;
  std::uint32_t PenColour() const override { return pen_colour_; }
  void SetPenColour(std::uint32_t colour) override { pen_colour_ = colour & 0xFFFFFF; }
  CanvasDrawMode DrawMode() const override { return draw_mode_; }
  void SetDrawMode(CanvasDrawMode mode) override { draw_mode_ = mode; }
  std::uint32_t BrushColour() const override { return brush_colour_; }
  void SetBrushColour(std::uint32_t colour) override { brush_colour_ = colour & 0xFFFFFF; }

  std::uint32_t TextColour() const override { return text_colour_; }
  void SetTextColour(std::uint32_t colour) override { text_colour_ = colour & 0xFFFFFF; }
  std::string FontName() const override { return font_name_; }
  void SetFontName(std::string_view name) override { font_name_ = std::string(name); }
  int FontSize() const override { return font_size_; }
  void SetFontSize(int size) override { font_size_ = size; }

  void Clear() override;
  // Clear() and SetBackgroundPicture({}) in one: the picture goes without being shown again
  // first (a background kept as its JPEG is not decoded for it).
  void ClearWithoutPicture();
  std::uint32_t Pixel(int x, int y) const override;
  void SetPixel(int x, int y, std::uint32_t colour) override;
  void Line(int x1, int y1, int x2, int y2) override;
  // The whole run on one painter, each line's pixels and record as Line gives them.
  void PenLines(std::span<const CanvasPenLine> lines) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Polygon(std::span<const CanvasPoint> points) override;
  void Arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) override;
  using Canvas::WriteText;
  void WriteText(int x, int y, std::string_view text) override;
  void SetTextPosition(int x, int y) override;
  void WriteLine(std::string_view text) override;

  int LoadPictureFile(const std::string& path) override;
  int LoadPictureBytes(std::string_view bytes) override;
  void DrawPicture(int handle, int x, int y, int width, int height) override;
  int PictureWidth(int handle) const override;
  int PictureHeight(int handle) const override;
  void FreePicture(int handle) override;

  void CopyArea(Canvas& source, int x, int y, int width, int height, int target_x, int target_y) override;
  std::string Snapshot() override;
  void Repaint() override;
  CanvasPixels Pixels() override;
  CanvasPixels PixelsToOverwrite() override;
  CanvasPixelsView ReadPixels() override;
  void PixelsChanged() override;
  void PixelsChanged(int x, int y, int width, int height) override;

  // The picture as it stands (background and drawing).
  const QImage& Image() const;
  // For the map picture painted into the canvas: the map is not drawing, so nothing counts as
  // drawn. For a picture over every pixel, what the canvas held is not kept for it (a caller
  // that fails part-way calls Clear()); for a part, the rest stays as it is.
  enum class MapPaint { kWhole, kPart };
  CanvasPixels MapPixels(MapPaint paint);
  // Whether (x, y) was drawn since the last clear (the map painted in is not drawing).
  bool IsDrawn(int x, int y) const { return direct_writes_ || drawn_.IsDrawn(x, y); }
  std::size_t DrawnRecordBytes() const { return drawn_.MemoryBytes(); }
  // A map picture of the canvas's size and format, decoded elsewhere, becomes the canvas
  // just as SetBackgroundPicture (as_background) or a decode over all of MapPixels(kWhole) would
  // make it. `drawing_copy` (same pixels, not shared) is the surface to draw on, so the first
  // drawing command copies nothing; null shares the picture as SetBackgroundPicture does.
  // With `drawn_ahead`, lines were already drawn (DrawLinesAhead) on the surface the canvas
  // draws on (the copy, or the picture itself when not as_background), and it says where.
  // With `drawn_over` too (as_background, no copy), the lines are on the picture itself and the
  // background is kept as that JPEG file's bytes, as the first drawing on a map named with
  // SetBackgroundSource keeps it: refused unless the bytes are a JPEG and the file still carries
  // the stamp. False (nothing changed) for another size or format, lines drawn on a picture the
  // background would share, or a background under a drawing.
  bool AdoptMapPicture(QImage picture, QImage drawing_copy, bool as_background,
                       std::optional<DrawnPixels> drawn_ahead = std::nullopt,
                       std::optional<MapPictureFile> drawn_over = std::nullopt);
  // Bytes of the pictures the canvas holds: its surface, a background that does not share it,
  // and a background kept as its file's bytes.
  std::size_t HeldPictureBytes() const;
  // A point of this widget in canvas coordinates.
  QPoint ToCanvas(QPoint widget_point) const { return widget_point + shown_offset_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceWidget();
  // An ellipse or a rectangle in the box from two corners, outlined with the pen and filled
  // with the brush.
  enum class Shape { kEllipse, kRectangle };
  void BoxShape(Shape shape, int left, int top, int right, int bottom);
  // A painter on the picture with the pen, brush and draw mode of the canvas.
  void SetUpPainter(QPainter& painter, bool with_pen, bool with_brush) const;
  bool NoSurface() const { return background_.Surface().isNull(); }
  QFont CurrentFont() const;
  void Changed(const QRect& area);

  // What was drawn since the last clear: it keeps its colour when the background changes.
  DrawnPixels drawn_;
  // Pixels() was handed out and the caller has not said yet what it wrote: until then every
  // pixel counts as drawn.
  bool direct_writes_ = false;
  void SettleDirectWrites();
  int left_ = 0, top_ = 0;
  bool visible_ = true;
  QPoint shown_offset_;                   // canvas point shown at the widget's top-left
  std::uint32_t back_colour_ = 0xFFFFFF;  // before background_, which starts filled with it
  CanvasBackground background_;           // the surface drawn on and the background a clear shows
  int pen_style_ = kPenSolid, pen_width_ = 1;
  std::uint32_t pen_colour_ = 0;
  CanvasDrawMode draw_mode_ = CanvasDrawMode::kPen;
  std::uint32_t brush_colour_ = 0xFFFFFF;
  std::uint32_t text_colour_ = 0;
  std::string font_name_ = "宋体";
  int font_size_ = 9;
  int text_x_ = 0, text_y_ = 0;
  std::map<int, QImage> pictures_;
  int next_picture_ = 1;
};

}  // namespace vantorel
