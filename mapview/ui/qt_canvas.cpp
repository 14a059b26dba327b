/*
 * QtCanvas is a QWidget that draws into an off-screen QImage held by background_, and only the
 * part inside its parent becomes the visible widget. Each drawing command paints with QPainter on
 * that surface. It then repaints the same shape on an Alpha8 mask, so that drawn_ records exactly
 * which pixels were drawn. Changed then marks the background touched and schedules the repaint.
 * drawn_ lets SetBackgroundPicture swap the picture under the drawing instead of erasing it. Raw
 * pixel access skips the recording; direct_writes_ remembers an open Pixels() view so that
 * SettleDirectWrites later counts the whole canvas as drawn.
 */
#include "mapview/ui/qt_canvas.h"

#include <QBrush>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

#include "mapview/bmp_image.h"
#include "mapview/canvas_guard.h"
#include "mapview/ui/canvas_pen.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"

namespace vantorel {

namespace {

// Box from two corners as the platform takes them: normalised, right and bottom outside.
QRect ShapeBox(int left, int top, int right, int bottom) {
  // Corners may come in any order. With a one-pixel pen, Qt strokes a QRect one pixel wider and
  // taller than its size. So corners (10,10) and (20,14) give QRect(10,10,9,3), stroked over x 10
  // to 19 and y 10 to 13, which leaves the right and bottom edges outside.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

// The paint once more on a coverage mask of `reach` (picture coordinates, wide enough for all
// the paint can touch), to record which pixels it drew: every pixel it touches is drawing,
// whatever its colour (a white track on a white background as much as on the map).
template <typename Paint>
void RecordPaintOn(const QImage& picture, DrawnPixels& drawn, const QRect& reach, Paint&& paint) {
  // The reach is cut to the picture; nothing outside it is recorded.
  const QRect area = reach.intersected(picture.rect());
  if (area.isEmpty()) return;
  QImage mask(area.size(), QImage::Format_Alpha8);
  // If the mask cannot be allocated, the whole area counts as drawn, so the record errs toward too
  // many pixels rather than too few.
  if (mask.isNull()) {
    drawn.MarkRect(area.x(), area.y(), area.width(), area.height());
    return;
  }
  mask.fill(0);
  {
    QPainter painter(&mask);
    // The mask's (0,0) stands for the area's top-left, so the same paint callable works in picture
    // coordinates.
    painter.translate(-area.topLeft());
    paint(painter);
  }
  // Each mask row is handed to drawn_ at its picture position.
  for (int y = 0; y < area.height(); ++y) drawn.MarkRow(area.x(), area.y() + y, mask.constScanLine(y), area.width());
}

// The painter on the picture ends before the paint runs a second time on the mask. SetUpPainter
// checks the device, so invert mode changes only the picture.
template <typename Paint>
void PaintAndRecordOn(QImage& picture, DrawnPixels& drawn, const QRect& reach, Paint&& paint) {
  {
    QPainter painter(&picture);
    paint(painter);
  }
  RecordPaintOn(picture, drawn, reach, paint);
}

}  // namespace

// Sizes are clamped to 0 to kMaxCanvasSide. WA_OpaquePaintEvent is set because paintEvent fills
// its whole area itself. The filter on the parent lets the canvas re-place itself whenever the
// parent resizes.
QtCanvas::QtCanvas(QWidget* parent, int width, int height)
    : QWidget(parent),
      background_(std::clamp(width, 0, kMaxCanvasSide), std::clamp(height, 0, kMaxCanvasSide), back_colour_) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  drawn_.Reset(Width(), Height());
  if (parent) parent->installEventFilter(this);
  PlaceWidget();
}

QtCanvas::~QtCanvas() = default;

// Example: a canvas 1000 wide at left_ = -100, in a parent 800 wide, becomes a widget at x 0 that
// is 800 wide. shown_offset_ is then (100,0), so widget pixel 0 shows canvas pixel 100.
void QtCanvas::PlaceWidget() {
  QWidget* parent = parentWidget();
  if (!parent) {
    shown_offset_ = QPoint(0, 0);
    resize(Width(), Height());
    return;
  }
  // Only the part of the canvas inside the parent becomes the widget, however large the map.
  const QRect logical(left_, top_, Width(), Height());
  const QRect shown = logical.intersected(parent->rect());
  // A canvas wholly outside its parent stays hidden whatever visible_ says; visible_ is kept for
  // when it comes back into view.
  if (shown.isEmpty()) {
    setGeometry(0, 0, 0, 0);
    QWidget::setVisible(false);
    return;
  }
  shown_offset_ = shown.topLeft() - logical.topLeft();
  setGeometry(shown);
  QWidget::setVisible(visible_);
  update();
}

bool QtCanvas::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) PlaceWidget();
  return QWidget::eventFilter(watched, event);
}

// When background_ reports a blank colour, the surface is a single colour and the fill is enough.
// Otherwise the matching surface region, shifted by shown_offset_ from widget to canvas
// coordinates, is drawn over the fill.
void QtCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  const std::optional<std::uint32_t> blank = background_.BlankColour();
  painter.fillRect(area, ToQColor(blank.value_or(back_colour_)));
  if (!blank) painter.drawImage(area.topLeft(), background_.Surface(), area.translated(shown_offset_));
}

// The area is in canvas coordinates; a null area repaints everything. Example: a line from (10,10)
// to (20,10) with pen width 3 repaints (7,7) to (24,14), shifted into widget coordinates, so the
// thick stroke is included.
void QtCanvas::Changed(const QRect& area) {
  background_.MarkTouched();
  if (area.isNull()) {
    update();
  } else {
    update(area.translated(-shown_offset_).adjusted(-pen_width_, -pen_width_, pen_width_ + 1, pen_width_ + 1));
  }
}

void QtCanvas::Move(int left, int top) {
  left_ = left;
  top_ = top;
  PlaceWidget();
}

// When background_.Resize returns true, the record starts empty at the new size. Otherwise any
// open direct-write view is settled first, and the existing record is resized with the picture.
void QtCanvas::Resize(int width, int height) {
  width = std::clamp(width, 0, kMaxCanvasSide);
  height = std::clamp(height, 0, kMaxCanvasSide);
  if (width == Width() && height == Height()) return;
  if (background_.Resize(width, height, back_colour_)) {
    drawn_.Reset(Width(), Height());
  } else {
    SettleDirectWrites();
    drawn_.Resize(Width(), Height());
  }
  PlaceWidget();
}

// visible_ is remembered because PlaceWidget may have to hide a canvas that lies off its parent.
void QtCanvas::SetVisible(bool visible) {
  visible_ = visible;
  if (parentWidget()) {
    PlaceWidget();
  } else {
    QWidget::setVisible(visible);
  }
}

// Settling first makes pixels written through Pixels() count as drawing, so they survive the swap.
bool QtCanvas::SetBackgroundPicture(std::string_view bytes) {
  SettleDirectWrites();
  if (!drawn_.NoneDrawn()) {
    // Drawn pixels are kept over the new picture, and ReplaceUnderDrawing's result is returned.
    const bool shown = background_.ReplaceUnderDrawing(bytes, drawn_, back_colour_);
    update();
    return shown;
  }
  // Nothing drawn since the last clear: the canvas simply becomes the new picture.
  if (background_.ShowPicture(bytes, back_colour_)) {
    update();
    return true;
  }
  // Returns true for empty bytes, or when background_ still reports a picture after the clear.
  Clear();
  return bytes.empty() || background_.HasPicture();
}

void QtCanvas::SetBackgroundSource(std::string path, const FileStamp& stamp) {
  background_.NameSource(std::move(path), stamp);
}

// The width is clamped to 0 to kMaxPenWidth.
void QtCanvas::SetPenWidth(int width) { pen_width_ = std::clamp(width, 0, kMaxPenWidth); }

void QtCanvas::SetUpPainter(QPainter& painter, bool with_pen, bool with_brush) const {
  // Without antialiasing every pixel is either drawn or not, so the mask marks the same pixels the
  // picture received.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Invert mode changes the picture; the coverage mask only needs to know where.
  if (draw_mode_ == CanvasDrawMode::kInvert && painter.device() == &background_.Surface()) {
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  }
  SetUpPen(painter, with_pen ? pen_style_ : kPenNone, pen_width_, pen_colour_);
  painter.setBrush(with_brush ? QBrush(ToQColor(brush_colour_)) : QBrush(Qt::NoBrush));
}

QFont QtCanvas::CurrentFont() const {
  QFont font(QString::fromStdString(font_name_));
  font.setPixelSize(FontPixelsAt96Dpi(font_size_));
  return font;
}

// The whole record restarts, so no open direct-write view needs settling later.
void QtCanvas::Clear() {
  direct_writes_ = false;
  drawn_.Reset(Width(), Height());
  background_.Clear(back_colour_);
  update();
}

// The background picture is dropped before the clear.
void QtCanvas::ClearWithoutPicture() {
  background_.DropPicture();
  Clear();
}

// Out-of-range points return kInvalidColour. A blank surface answers with its single colour
// without reading the surface.
std::uint32_t QtCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return kInvalidColour;
  if (const std::optional<std::uint32_t> blank = background_.BlankColour()) return *blank;
  return PixelToColour(reinterpret_cast<const QRgb*>(background_.Surface().constScanLine(y))[x]);
}

// Points off the canvas are ignored. Only this one pixel is repainted, in widget coordinates.
void QtCanvas::SetPixel(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  reinterpret_cast<QRgb*>(background_.ToDraw().scanLine(y))[x] = ColourToPixel(colour);
  drawn_.MarkRect(x, y, 1, 1);
  background_.MarkTouched();
  update(QRect(x, y, 1, 1).translated(-shown_offset_));
}

// Every drawing command passes the canvas guard (mapview/canvas_guard.h) before it is drawn:
// damaged coordinates are cut to the canvas's reach or the command is skipped.

void QtCanvas::Line(int x1, int y1, int x2, int y2) {
  // GuardLine may cut the ends, so drawing, reach and repaint all use the guarded coordinates.
  if (NoSurface() || !GuardLine(Width(), Height(), x1, y1, x2, y2)) return;
  QImage& surface = background_.ToDraw();
  PaintAndRecordOn(surface, drawn_, Reach(x1, y1, x2, y2, pen_width_), [&](QPainter& painter) {
    SetUpPainter(painter, true, false);
    painter.drawLine(x1, y1, x2, y2);
  });
  Changed(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))));
}

// The test works on copies because GuardLine rewrites its coordinate arguments. DrawPenLinesOn
// draws and records the lines itself and reports the changed area.
void QtCanvas::PenLines(std::span<const CanvasPenLine> lines) {
  // A painter begun on the picture for every line made a "Line.set" of 100,000 lines keep the
  // window busy for minutes: the whole run shares one, and one repaint.
  const bool any = !NoSurface() && std::any_of(lines.begin(), lines.end(), [this](const CanvasPenLine& line) {
    int x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
    return line.has_ends && GuardLine(Width(), Height(), x1, y1, x2, y2);
  });
  if (any) {
    QRect changed;
    DrawPenLinesOn(background_.ToDraw(), drawn_, lines, draw_mode_, changed);
    background_.MarkTouched();
    update(changed.translated(-shown_offset_));
  }
  // The canvas keeps the last line's pen even when nothing was drawn, so later commands continue
  // with it.
  if (!lines.empty()) {
    SetPenColour(lines.back().pen_colour);
    SetPenWidth(lines.back().pen_width);
    SetPenStyle(lines.back().pen_style);
  }
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) {
  BoxShape(Shape::kEllipse, left, top, right, bottom);
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
  BoxShape(Shape::kRectangle, left, top, right, bottom);
}

// GuardBox writes the corners cut to the canvas's reach back into left, top, right and bottom.
void QtCanvas::BoxShape(Shape shape, int left, int top, int right, int bottom) {
  if (NoSurface() || !GuardBox(Width(), Height(), pen_width_, left, top, right, bottom, &left, &top, &right, &bottom)) {
    return;
  }
  QImage& surface = background_.ToDraw();
  const QRect box = ShapeBox(left, top, right, bottom);
  PaintAndRecordOn(surface, drawn_, Reach(box, pen_width_), [&](QPainter& painter) {
    SetUpPainter(painter, true, true);
    if (shape == Shape::kEllipse) {
      painter.drawEllipse(box);
    } else {
      painter.drawRect(box);
    }
  });
  Changed(box);
}

// The points are copied because GuardPolygon may rewrite them.
void QtCanvas::Polygon(std::span<const CanvasPoint> points) {
  if (NoSurface() || points.empty()) return;
  std::vector<CanvasPoint> guarded(points.begin(), points.end());
  if (!GuardPolygon(Width(), Height(), pen_width_, guarded)) return;
  QImage& surface = background_.ToDraw();
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(guarded.size()));
  for (const CanvasPoint& p : guarded) polygon << QPoint(p.x, p.y);
  PaintAndRecordOn(surface, drawn_, Reach(polygon.boundingRect(), pen_width_), [&](QPainter& painter) {
    SetUpPainter(painter, true, true);
    // With OddEvenFill, parts where the outline crosses itself alternate between filled and
    // unfilled.
    painter.drawPolygon(polygon, Qt::OddEvenFill);
  });
  Changed(polygon.boundingRect());
}

void QtCanvas::Arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) {
  if (NoSurface() || !GuardBox(Width(), Height(), pen_width_, left, top, right, bottom, &left, &top, &right, &bottom)) {
    return;
  }
  QImage& surface = background_.ToDraw();
  const QRect box = ShapeBox(left, top, right, bottom);
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  // The half-axes are kept at 0.5 or more, so a flat box still gives finite angles.
  const double a = std::max(std::abs(right - left) / 2.0, 0.5), b = std::max(std::abs(bottom - top) / 2.0, 0.5);
  // Qt measures arc angles on the ellipse's parameter, counter-clockwise from 3 o'clock
  // with y up; the rays to the start and end points give those parameters.
  const auto angle = [&](int x, int y) {
    // For the ellipse point (a·cos t, b·sin t), the parameter t of a ray (dx,dy) satisfies tan t =
    // dy·a / (dx·b).
    const double dx = x - cx, dy = cy - y;
    return std::atan2(dy * a, dx * b) * 180.0 / std::numbers::pi;
  };
  const double start = angle(x_start, y_start);
  // Example: box (0,0) to (100,100) with start (100,50) and end (50,0) gives start 0 and span 90.
  // drawArc takes sixteenths of a degree, so this is (0, 1440): a counter-clockwise quarter from 3
  // o'clock to 12. The span is kept in (0,360], so equal ends draw a full ellipse.
  double span = angle(x_end, y_end) - start;
  while (span <= 0) span += 360.0;
  while (span > 360.0) span -= 360.0;
  PaintAndRecordOn(surface, drawn_, Reach(box, pen_width_), [&](QPainter& painter) {
    SetUpPainter(painter, true, false);
    painter.drawArc(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
  });
  Changed(box);
}

void QtCanvas::WriteText(int x, int y, std::string_view text) {
  if (NoSurface() || text.empty()) return;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = CurrentFont();
  const QFontMetrics metrics(font);
  // The text's width is measured only when it starts left of the canvas; from x ≥ 0, a width of 1
  // is passed.
  if (!TextReachesCanvas(Width(), Height(), x, y, x < 0 ? metrics.horizontalAdvance(s) : 1, metrics.height())) {
    return;
  }
  QImage& surface = background_.ToDraw();
  QRect drawn;
  const auto paint = [&](QPainter& painter) {
    if (draw_mode_ == CanvasDrawMode::kInvert && painter.device() == &background_.Surface()) {
      painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
    painter.setFont(font);
    painter.setPen(ToQColor(text_colour_));
    // Plain text, top-left at (x, y), no background box.
    painter.drawText(QRect(x, y, kMaxCanvasSide, kMaxCanvasSide), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s,
                     &drawn);
  };
  {
    QPainter painter(&surface);
    paint(painter);
  }
  // Glyphs may reach a little beyond the text's box (overhangs, italic faces).
  const int overhang = metrics.height();
  // The text is painted directly rather than through PaintAndRecordOn, because the mask's reach
  // depends on the `drawn` box that the first paint produces.
  RecordPaintOn(surface, drawn_, drawn.adjusted(-overhang, -overhang, overhang, overhang), paint);
  Changed(drawn);
}

void QtCanvas::SetTextPosition(int x, int y) {
  text_x_ = x;
  text_y_ = y;
}

void QtCanvas::WriteLine(std::string_view text) {
  WriteText(text_x_, text_y_, text);
  // Computed in 64 bits and capped at four canvas sides, so many WriteLine calls cannot overflow
  // int.
  text_y_ = static_cast<int>(
      std::min<std::int64_t>(std::int64_t{text_y_} + QFontMetrics(CurrentFont()).height(), kMaxCanvasSide * 4));
}

// Returns 0 when the file cannot be read within kMaxMapPictureFileBytes, or cannot be decoded.
int QtCanvas::LoadPictureFile(const std::string& path) {
  const auto bytes = ReadWholeFile(path, kMaxMapPictureFileBytes);
  return bytes ? LoadPictureBytes(*bytes) : 0;
}

int QtCanvas::LoadPictureBytes(std::string_view bytes) {
  QImage image = DecodeToQImage(bytes);
  if (image.isNull()) return 0;
  // A handle of 0 means failure to callers; a picture stays in pictures_ until FreePicture.
  const int handle = next_picture_++;
  pictures_[handle] = std::move(image);
  return handle;
}

void QtCanvas::DrawPicture(int handle, int x, int y, int width, int height) {
  auto it = pictures_.find(handle);
  if (it == pictures_.end() || NoSurface() || width <= 0 || height <= 0) return;
  int left = 0, top = 0, right = 0, bottom = 0;
  // The far corner is computed in 64 bits, so x + width cannot overflow before the guard cuts it.
  if (!GuardBox(Width(), Height(), 0, x, y, std::int64_t{x} + width, std::int64_t{y} + height, &left, &top, &right,
                &bottom)) {
    return;
  }
  QImage& surface = background_.ToDraw();
  // Scaled to its whole box, even where the box reaches far off the canvas.
  const QImage& picture = it->second;
  const auto paint = [&](QPainter& painter) { painter.drawImage(QRectF(x, y, width, height), picture); };
  // In a picture with alpha, transparent pixels are not drawing, so the mask decides which pixels
  // count.
  if (picture.hasAlphaChannel()) {
    PaintAndRecordOn(surface, drawn_, QRect(left, top, right - left + 1, bottom - top + 1), paint);
  } else {
    // An opaque picture draws every pixel of its box (the map painted back covers them all).
    {
      QPainter painter(&surface);
      paint(painter);
    }
    drawn_.MarkRect(x, y, width, height);
  }
  // The repaint uses the guarded corners, not the full scaled box.
  Changed(QRect(QPoint(left, top), QPoint(right, bottom)));
}

int QtCanvas::PictureWidth(int handle) const {
  auto it = pictures_.find(handle);
  return it == pictures_.end() ? 0 : it->second.width();
}

int QtCanvas::PictureHeight(int handle) const {
  auto it = pictures_.find(handle);
  return it == pictures_.end() ? 0 : it->second.height();
}

void QtCanvas::FreePicture(int handle) { pictures_.erase(handle); }

void QtCanvas::CopyArea(Canvas& source, int x, int y, int width, int height, int target_x, int target_y) {
  // An empty source view, or no surface here, leaves the canvas unchanged.
  const CanvasPixelsView from = source.ReadPixels();
  if (!from.data || NoSurface()) return;
  QImage& surface = background_.ToDraw();
  // Clip to the source surface, then to this one.
  const auto plan = ClipCopy(x, y, width, height, target_x, target_y, from.width, from.height, Width(), Height());
  // ClipCopy gives nothing when the rectangle misses either surface.
  if (!plan) return;
  const QRect src(plan->source_x, plan->source_y, plan->width, plan->height);
  const QRect dst_rect(plan->target_x, plan->target_y, plan->width, plan->height);
  // Rows go through a buffer, so a copy within this canvas may overlap.
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(src.width()) * static_cast<std::size_t>(src.height()));
  for (int r = 0; r < src.height(); ++r) {
    // The stride is in pixels, and each pixel is 4 bytes.
    std::memcpy(rows.data() + static_cast<std::size_t>(r) * src.width(),
                from.data + static_cast<std::ptrdiff_t>(src.y() + r) * from.stride + src.x(),
                static_cast<std::size_t>(src.width()) * 4);
  }
  for (int r = 0; r < dst_rect.height(); ++r) {
    auto* line = reinterpret_cast<std::uint32_t*>(surface.scanLine(dst_rect.y() + r)) + dst_rect.x();
    std::memcpy(line, rows.data() + static_cast<std::size_t>(r) * src.width(),
                static_cast<std::size_t>(src.width()) * 4);
  }
  drawn_.MarkRect(dst_rect.x(), dst_rect.y(), dst_rect.width(), dst_rect.height());
  Changed(dst_rect);
}

// Encodes the current pixels as a 24-bit BMP.
std::string QtCanvas::Snapshot() { return EncodeBmp24(ReadPixels()); }

// A hidden canvas is not repainted synchronously.
void QtCanvas::Repaint() {
  if (isVisible()) repaint();
}

CanvasPixels QtCanvas::Pixels() {
  if (NoSurface()) return {};
  QImage& surface = background_.ToDraw();
  background_.MarkTouched();  // the caller may write through them, anywhere
  // The caller may write anywhere, so the record is settled later by SettleDirectWrites or
  // PixelsChanged.
  direct_writes_ = true;
  return {reinterpret_cast<std::uint32_t*>(surface.bits()), static_cast<int>(surface.bytesPerLine() / 4),
          surface.width(), surface.height()};
}

CanvasPixels QtCanvas::PixelsToOverwrite() {
  if (NoSurface()) return {};
  QImage& surface = background_.ToOverwrite();  // not filled first: the caller covers it all
  background_.MarkTouched();
  direct_writes_ = false;
  // The caller covers everything, so the whole canvas counts as drawn at once.
  drawn_.MarkAll();
  return {reinterpret_cast<std::uint32_t*>(surface.bits()), static_cast<int>(surface.bytesPerLine() / 4),
          surface.width(), surface.height()};
}

CanvasPixels QtCanvas::MapPixels(MapPaint paint) {
  if (NoSurface()) return {};
  // Over all of it, not filled first: the picture covers it all (a blank surface stays unfilled).
  QImage& surface = paint == MapPaint::kWhole ? background_.ToOverwrite() : background_.ToDraw();
  background_.MarkTouched();
  direct_writes_ = false;
  // Map pixels are the map itself, not drawing, so the record restarts empty.
  drawn_.Reset(surface.width(), surface.height());
  return {reinterpret_cast<std::uint32_t*>(surface.bits()), static_cast<int>(surface.bytesPerLine() / 4),
          surface.width(), surface.height()};
}

CanvasPixelsView QtCanvas::ReadPixels() {
  if (NoSurface()) return {};
  // constBits: a surface shared with the background picture stays shared (no copy).
  const QImage& surface = background_.Filled();
  return {reinterpret_cast<const std::uint32_t*>(surface.constBits()), static_cast<int>(surface.bytesPerLine() / 4),
          surface.width(), surface.height()};
}

bool QtCanvas::AdoptMapPicture(QImage picture, QImage drawing_copy, bool as_background,
                               std::optional<DrawnPixels> drawn_ahead, std::optional<MapPictureFile> drawn_over) {
  // If Adopt fails, this returns false.
  if (!background_.Adopt(std::move(picture), std::move(drawing_copy), as_background, drawn_ahead.has_value(),
                         std::move(drawn_over))) {
    return false;
  }
  // A new map picture, as opposed to a new background, clears the drawing record.
  if (!as_background) {
    direct_writes_ = false;
    drawn_.Reset(Width(), Height());
  }
  // A record made ahead with the picture replaces the current one.
  if (drawn_ahead) drawn_ = std::move(*drawn_ahead);
  update();
  return true;
}

std::size_t QtCanvas::HeldPictureBytes() const { return background_.HeldBytes(); }

// const_cast is needed because Filled() is a non-const member of background_.
const QImage& QtCanvas::Image() const { return const_cast<QtCanvas*>(this)->background_.Filled(); }

// Writes through an open Pixels() view could be anywhere, so settling marks the whole canvas as
// drawn.
void QtCanvas::PixelsChanged() {
  background_.MarkTouched();
  SettleDirectWrites();
  update();
}

// The caller names the changed rectangle, so only that rectangle is marked, and the open view
// needs no settling. An empty rectangle schedules no repaint.
void QtCanvas::PixelsChanged(int x, int y, int width, int height) {
  background_.MarkTouched();
  direct_writes_ = false;
  drawn_.MarkRect(x, y, width, height);
  if (width > 0 && height > 0) update(QRect(x, y, width, height).translated(-shown_offset_));
}

// Turns an open Pixels() view into a record that marks every pixel as drawn.
void QtCanvas::SettleDirectWrites() {
  if (!direct_writes_) return;
  direct_writes_ = false;
  drawn_.MarkAll();
}

}  // namespace vantorel
