#include "mapview/ui/qt_canvas.h"
#include "mapview/map_picture.h"

#include <QBrush>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "mapview/bmp_image.h"
#include "mapview/canvas_guard.h"
#include "mapview/ui/canvas_pen.h"
#include "platform/file_io.h"
#include "platform/file_stamp.h"
#include "platform/input_limits.h"
#include "platform/large_memory.h"

namespace vantorel {

namespace {

// The largest map picture (18000 x 9000 at 4 bytes a pixel) is above Qt's default limit.
constexpr int kPictureAllocationLimitMb = 1024;

void LiftAllocationLimitOnce() {
  static const bool done = [] {
    QImageReader::setAllocationLimit(kPictureAllocationLimitMb);
    return true;
  }();
  (void)done;
}

QImage DecodeToQImage(std::string_view bytes) {
  LiftAllocationLimitOnce();
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
  // Our own decoders (libjpeg-turbo, libpng, BMP) write straight into the image's rows:
  // the 18000 x 9000 map takes one decode and no second full-size copy.
  {
    QImage direct;
    const bool ok = DecodePictureInto(bytes, [&direct](int w, int h, int* stride) -> std::uint32_t* {
      direct = QImage(w, h, QImage::Format_RGB32);
      if (direct.isNull()) return nullptr;
      *stride = static_cast<int>(direct.bytesPerLine() / 4);
      return reinterpret_cast<std::uint32_t*>(direct.bits());
    });
    if (ok) return direct;
  }
  // A kind our decoders read but could not decode is damaged: Qt's readers would fill it grey.
  if (DecoderReadsPictureKind(bytes)) return {};
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  if (image.isNull()) return {};
  if (image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return image.convertToFormat(QImage::Format_RGB32);
}

// Box from two corners as the platform takes them: normalised, right and bottom outside.
QRect ShapeBox(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

// The paint once more on a coverage mask of `reach` (picture coordinates, wide enough for all
// the paint can touch), to record which pixels it drew: every pixel it touches is drawing,
// whatever its colour (a white track on a white background as much as on the map).
template <typename Paint>
void RecordPaintOn(const QImage& picture, DrawnPixels& drawn, const QRect& reach, Paint&& paint) {
  const QRect area = reach.intersected(picture.rect());
  if (area.isEmpty()) return;
  QImage mask(area.size(), QImage::Format_Alpha8);
  if (mask.isNull()) {
    drawn.MarkRect(area.x(), area.y(), area.width(), area.height());
    return;
  }
  mask.fill(0);
  {
    QPainter painter(&mask);
    painter.translate(-area.topLeft());
    paint(painter);
  }
  for (int y = 0; y < area.height(); ++y) drawn.MarkRow(area.x(), area.y() + y, mask.constScanLine(y), area.width());
}

template <typename Paint>
void PaintAndRecordOn(QImage& picture, DrawnPixels& drawn, const QRect& reach, Paint&& paint) {
  {
    QPainter painter(&picture);
    paint(painter);
  }
  RecordPaintOn(picture, drawn, reach, paint);
}

}  // namespace

QtCanvas::QtCanvas(QWidget* parent, int width, int height) : QWidget(parent) {
  LiftAllocationLimitOnce();
  setAttribute(Qt::WA_OpaquePaintEvent);
  image_ = QImage(std::clamp(width, 0, kMaxCanvasSide), std::clamp(height, 0, kMaxCanvasSide), QImage::Format_RGB32);
  image_.fill(ToQColor(back_colour_));
  drawn_.Reset(image_.width(), image_.height());
  if (parent) parent->installEventFilter(this);
  PlaceWidget();
}

QtCanvas::~QtCanvas() = default;

void QtCanvas::PlaceWidget() {
  QWidget* parent = parentWidget();
  if (!parent) {
    shown_offset_ = QPoint(0, 0);
    resize(image_.width(), image_.height());
    return;
  }
  // Only the part of the canvas inside the parent becomes the widget, however large the map.
  const QRect logical(left_, top_, image_.width(), image_.height());
  const QRect shown = logical.intersected(parent->rect());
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

void QtCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  painter.fillRect(area, ToQColor(blank_ ? blank_colour_ : back_colour_));
  if (!blank_) painter.drawImage(area.topLeft(), image_, area.translated(shown_offset_));
}

void QtCanvas::FillBlank() {
  if (!blank_) return;
  image_.fill(ToQColor(blank_colour_));
  blank_ = false;
}

void QtCanvas::Changed(const QRect& area) {
  untouched_ = false;
  if (area.isNull()) {
    update();
  } else {
    update(area.translated(-shown_offset_).adjusted(-pen_width_, -pen_width_, pen_width_ + 1, pen_width_ + 1));
  }
}

template <typename Paint>
void QtCanvas::PaintAndRecord(const QRect& reach, Paint&& paint) {
  PaintAndRecordOn(image_, drawn_, reach, paint);
}

template <typename Paint>
void QtCanvas::RecordPaint(const QRect& reach, Paint&& paint) {
  RecordPaintOn(image_, drawn_, reach, paint);
}

void QtCanvas::ReadyToDraw() {
  FillBlank();
  if (image_.isDetached() || image_.isNull() || TakeBackgroundPixels()) return;
  // Shared with the background picture: the copy Qt's copy on write would make, but into
  // memory that takes huge pages, so a scale-10 map is not faulted in 4 KiB at a time.
  QImage own(image_.size(), image_.format());
  if (own.isNull()) return;  // no memory for it: Qt's copy on write fails the same way
  AdviseHugePages(own.bits(), static_cast<std::size_t>(own.sizeInBytes()));
  std::memcpy(own.bits(), image_.constBits(), static_cast<std::size_t>(own.sizeInBytes()));
  image_ = std::move(own);
}

void QtCanvas::DetachWithoutCopy() {
  FillBlank();
  if (image_.isDetached() || TakeBackgroundPixels()) return;
  // Shared with the background picture: a surface of its own, left unfilled for the caller.
  QImage own(image_.size(), QImage::Format_RGB32);
  if (own.isNull()) return;  // no memory for it: Qt's copy on write below fails the same way
  AdviseHugePages(own.bits(), static_cast<std::size_t>(own.sizeInBytes()));
  image_ = std::move(own);
}

void QtCanvas::Move(int left, int top) {
  left_ = left;
  top_ = top;
  PlaceWidget();
}

void QtCanvas::Resize(int width, int height) {
  width = std::clamp(width, 0, kMaxCanvasSide);
  height = std::clamp(height, 0, kMaxCanvasSide);
  if (width == image_.width() && height == image_.height()) return;
  QImage resized(width, height, QImage::Format_RGB32);
  if (!resized.isNull()) AdviseHugePages(resized.bits(), static_cast<std::size_t>(resized.sizeInBytes()));
  const bool all_back =
      blank_ ? blank_colour_ == back_colour_ : untouched_ && !HasBackgroundPicture() && clear_colour_ == back_colour_;
  if (all_back) {
    // Nothing but the back colour to keep: the new surface is filled only when something
    // needs its pixels, so a map picture decoded over all of it (a change of scale) is the
    // first and only pass over that memory.
    image_ = std::move(resized);
    blank_ = !image_.isNull();
    blank_colour_ = back_colour_;
    drawn_.Reset(image_.width(), image_.height());
    PlaceWidget();
    return;
  }
  FillBlank();
  resized.fill(ToQColor(back_colour_));
  if (!image_.isNull() && !resized.isNull()) {
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image_);
  }
  image_ = std::move(resized);
  SettleDirectWrites();
  drawn_.Resize(image_.width(), image_.height());
  // A picture cut at the old size is no longer what a clear would show.
  if (HasBackgroundPicture()) untouched_ = false;
  PlaceWidget();
}

void QtCanvas::SetVisible(bool visible) {
  visible_ = visible;
  if (parentWidget()) {
    PlaceWidget();
  } else {
    QWidget::setVisible(visible);
  }
}

bool QtCanvas::SetBackgroundPicture(std::string_view bytes) {
  SettleDirectWrites();
  std::string().swap(kept_background_);
  if (!drawn_.NoneDrawn()) return ReplaceBackgroundUnderDrawing(bytes);
  // Nothing drawn since the last clear: the canvas simply becomes the new picture.
  // Let go of the old picture first, so the canvas does not share (and copy) it below.
  SetBackground(QImage());
  if (DecodeOverCanvas(bytes)) {
    update();
    return true;
  }
  SetBackground(OpaqueBackground(DecodeToQImage(bytes)));
  Clear();
  return bytes.empty() || !background_.isNull();
}

bool QtCanvas::DecodeOverCanvas(std::string_view bytes) {
  const PictureSize size = bytes.empty() ? PictureSize{} : ReadPictureSize(bytes);
  if (!size.Valid() || size.width != image_.width() || size.height != image_.height() ||
      image_.format() != QImage::Format_RGB32) {
    return false;
  }
  // A map picture of the canvas size (the usual case): decoded straight into the canvas, and
  // the background kept as a shared view of those pixels until the first drawing command
  // takes them (a JPEG) or copies them; showing a bare map costs no second full-size picture.
  auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
  const int stride = static_cast<int>(image_.bytesPerLine() / 4);
  const bool ok = DecodePictureInto(bytes, [&](int w, int h, int* stride_words) -> std::uint32_t* {
    if (w != image_.width() || h != image_.height()) return nullptr;
    *stride_words = stride;
    return bits;
  });
  if (!ok) return false;
  blank_ = false;
  SetBackground(image_);
  return true;
}

void QtCanvas::SetBackground(QImage picture) {
  background_ = std::move(picture);
  background_source_ = {};
}

void QtCanvas::SetBackgroundSource(std::string path, const FileStamp& stamp) {
  if (background_.isNull() && kept_background_.empty()) return;
  background_source_ = {};
  // Only a JPEG is ever taken back from its file: any other kind (a PNG or BMP map) is not
  // named at all, so no drawing after a clear opens it again.
  if (!SourceStartsAsJpeg(path)) return;
  background_source_ = {std::move(path), stamp};
}

std::optional<std::string> QtCanvas::ReadSource(const std::string& path, std::size_t max_bytes, SourceRead read) {
  ++source_reads_;
  return read == SourceRead::kWhole ? ReadWholeFile(path, max_bytes) : ReadFileHead(path, max_bytes);
}

bool QtCanvas::SourceStartsAsJpeg(const std::string& path) {
  // The signature is in the first three bytes: a few bytes, not a map of up to 1 GB.
  constexpr std::size_t kSignatureBytes = 16;
  const std::optional<std::string> head = ReadSource(path, kSignatureBytes, SourceRead::kHead);
  return head && IsJpegPicture(*head);
}

bool QtCanvas::TakeBackgroundPixels() {
  // The background shares the canvas's pixels and was decoded from a JPEG file that is still
  // as it was: the drawing takes the pixels, and the background is kept as the JPEG, which the
  // next clear decodes again. At a large scale the first drawing then writes no full-size copy
  // into new memory (the first touch of 648 MB costs about a second on a virtual machine),
  // and until then the canvas keeps nothing beside the picture.
  if (!background_source_.stamp || background_.constBits() != image_.constBits()) return false;
  const std::string& path = background_source_.path;
  // A file that is no longer as it was, or no JPEG, is refused for good: forgotten, so the
  // drawings after later clears do not look at it again (and the pixels are copied).
  const auto refuse = [this] {
    background_source_ = {};
    return false;
  };
  if (CurrentFileStamp(path) != background_source_.stamp || !SourceStartsAsJpeg(path)) return refuse();
  std::optional<std::string> bytes = ReadSource(path, kMaxMapPictureFileBytes, SourceRead::kWhole);
  if (!bytes || !IsJpegPicture(*bytes) || CurrentFileStamp(path) != background_source_.stamp) return refuse();
  BackgroundSource source = std::move(background_source_);
  kept_background_ = std::move(*bytes);
  SetBackground(QImage());
  // The kept bytes come from that file too: the clear that decodes them can be taken again.
  background_source_ = std::move(source);
  return image_.isDetached();
}

bool QtCanvas::ReplaceBackgroundUnderDrawing(std::string_view bytes) {
  // The picture lies under the drawing, which stays: a pixel drawn since the last clear keeps
  // its colour, every other pixel takes the new picture (or the back colour where it has
  // none). The old picture goes first: the record, not the old pixels, tells drawing apart.
  FillBlank();
  SetBackground(QImage());
  if (drawn_.AllDrawn()) {
    // Every pixel is drawing (the anti-aliased paint-back): the picture shows nowhere until the
    // next clear. A JPEG (the map's kind) is only checked now, so a damaged one is still refused
    // here, and kept as its bytes: beside the canvas and the anti-aliased bitmap, a decoded
    // scale-10 map would be a third 648 MB.
    if (const std::optional<bool> decodes = JpegDecodes(bytes)) {
      if (*decodes) kept_background_.assign(bytes);
      return *decodes;
    }
  }
  SetBackground(OpaqueBackground(bytes.empty() ? QImage() : DecodeToQImage(bytes)));
  if (image_.format() != QImage::Format_RGB32) image_.convertTo(QImage::Format_RGB32);
  if (!drawn_.AllDrawn()) {
    const QRgb back = ColourToPixel(back_colour_);
    const int width = image_.width();
    for (int y = 0; y < image_.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
      const QRgb* new_row =
          y < background_.height() ? reinterpret_cast<const QRgb*>(background_.constScanLine(y)) : nullptr;
      const int new_width = new_row != nullptr ? std::min(width, background_.width()) : 0;
      const auto under = [&](int x) { return x < new_width ? new_row[x] : back; };
      for (int x = 0; x < width;) {
        const int tile_end = std::min(width, (x / DrawnPixels::kTileSide + 1) * DrawnPixels::kTileSide);
        if (drawn_.TileEmpty(x, y)) {
          for (; x < tile_end; ++x) row[x] = under(x);
        } else {
          for (; x < tile_end; ++x) {
            if (!drawn_.IsDrawn(x, y)) row[x] = under(x);
          }
        }
      }
    }
  }
  update();
  return bytes.empty() || !background_.isNull();
}

QImage QtCanvas::OpaqueBackground(QImage picture) const {
  // Kept in the canvas's own format, translucent pictures already laid on the back colour,
  // so a clear and the background swap compare and copy plain pixels.
  if (picture.isNull() || (picture.format() == QImage::Format_RGB32 && !picture.hasAlphaChannel())) return picture;
  QImage opaque(picture.size(), QImage::Format_RGB32);
  if (opaque.isNull()) return {};
  opaque.fill(ToQColor(back_colour_));
  QPainter painter(&opaque);
  painter.drawImage(0, 0, picture);
  return opaque;
}

void QtCanvas::DecodeKeptBackground() {
  if (kept_background_.empty()) return;
  std::string bytes;
  bytes.swap(kept_background_);
  BackgroundSource source = std::move(background_source_);
  // The clear that needs it overwrites the canvas: decoded straight into its pixels.
  if (DecodeOverCanvas(bytes)) {
    background_source_ = std::move(source);
  } else {
    SetBackground(OpaqueBackground(DecodeToQImage(bytes)));
  }
}

void QtCanvas::SetPenWidth(int width) { pen_width_ = std::clamp(width, 0, kMaxPenWidth); }

void QtCanvas::SetUpPainter(QPainter& painter, bool with_pen, bool with_brush) const {
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Invert mode changes the picture; the coverage mask only needs to know where.
  if (draw_mode_ == CanvasDrawMode::kInvert && painter.device() == &image_) {
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  }
  SetUpPen(painter, with_pen ? pen_style_ : kPenNone, pen_width_, pen_colour_);
  painter.setBrush(with_brush ? QBrush(ToQColor(brush_colour_)) : QBrush(Qt::NoBrush));
}

QFont QtCanvas::CurrentFont() const {
  QFont font(QString::fromStdString(font_name_));
  // Point sizes at a fixed 96 dpi, so text has the same pixel size on every screen.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(font_size_ * 96.0 / 72.0))));
  return font;
}

void QtCanvas::Clear() {
  blank_ = false;  // filled below, whatever it held
  clear_colour_ = back_colour_;
  direct_writes_ = false;
  drawn_.Reset(image_.width(), image_.height());
  DecodeKeptBackground();
  if (!background_.isNull() && background_.size() == image_.size() && background_.format() == image_.format()) {
    // The usual case, a map picture of the canvas size: share it. The first drawing command
    // takes it (a JPEG map) or copies it, so showing a bare map costs no copy at all.
    image_ = background_;
    untouched_ = true;
    update();
    return;
  }
  image_.fill(ToQColor(back_colour_));
  if (!background_.isNull()) {
    QPainter painter(&image_);
    painter.drawImage(0, 0, background_);
  }
  untouched_ = true;
  update();
}

void QtCanvas::ClearWithoutPicture() {
  std::string().swap(kept_background_);
  SetBackground(QImage());
  Clear();
}

std::uint32_t QtCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return kInvalidColour;
  if (blank_) return blank_colour_;
  return PixelToColour(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void QtCanvas::SetPixel(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  ReadyToDraw();
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ColourToPixel(colour);
  drawn_.MarkRect(x, y, 1, 1);
  untouched_ = false;
  update(QRect(x, y, 1, 1).translated(-shown_offset_));
}

// Every drawing command passes the canvas guard (mapview/canvas_guard.h) before it is drawn:
// damaged coordinates are cut to the canvas's reach or the command is skipped.

void QtCanvas::Line(int x1, int y1, int x2, int y2) {
  if (image_.isNull() || !GuardLine(image_.width(), image_.height(), x1, y1, x2, y2)) return;
  ReadyToDraw();
  PaintAndRecord(Reach(x1, y1, x2, y2, pen_width_), [&](QPainter& painter) {
    SetUpPainter(painter, true, false);
    painter.drawLine(x1, y1, x2, y2);
  });
  Changed(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))));
}

void QtCanvas::PenLines(std::span<const CanvasPenLine> lines) {
  // A painter begun on the picture for every line made a "Line.set" of 100,000 lines keep the
  // window busy for minutes: the whole run shares one, and one repaint.
  const bool any = !image_.isNull() && std::any_of(lines.begin(), lines.end(), [this](const CanvasPenLine& line) {
    int x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
    return line.has_ends && GuardLine(image_.width(), image_.height(), x1, y1, x2, y2);
  });
  if (any) {
    ReadyToDraw();
    QRect changed;
    DrawPenLinesOn(image_, drawn_, lines, draw_mode_, changed);
    untouched_ = false;
    update(changed.translated(-shown_offset_));
  }
  if (!lines.empty()) {
    SetPenColour(lines.back().pen_colour);
    SetPenWidth(lines.back().pen_width);
    SetPenStyle(lines.back().pen_style);
  }
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) { BoxShape(Shape::kEllipse, left, top, right, bottom); }

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
  BoxShape(Shape::kRectangle, left, top, right, bottom);
}

void QtCanvas::BoxShape(Shape shape, int left, int top, int right, int bottom) {
  if (image_.isNull() ||
      !GuardBox(image_.width(), image_.height(), pen_width_, left, top, right, bottom, &left, &top, &right, &bottom)) {
    return;
  }
  ReadyToDraw();
  const QRect box = ShapeBox(left, top, right, bottom);
  PaintAndRecord(Reach(box, pen_width_), [&](QPainter& painter) {
    SetUpPainter(painter, true, true);
    if (shape == Shape::kEllipse) {
      painter.drawEllipse(box);
    } else {
      painter.drawRect(box);
    }
  });
  Changed(box);
}

void QtCanvas::Polygon(std::span<const CanvasPoint> points) {
  if (image_.isNull() || points.empty()) return;
  std::vector<CanvasPoint> guarded(points.begin(), points.end());
  if (!GuardPolygon(image_.width(), image_.height(), pen_width_, guarded)) return;
  ReadyToDraw();
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(guarded.size()));
  for (const CanvasPoint& p : guarded) polygon << QPoint(p.x, p.y);
  PaintAndRecord(Reach(polygon.boundingRect(), pen_width_), [&](QPainter& painter) {
    SetUpPainter(painter, true, true);
    painter.drawPolygon(polygon, Qt::OddEvenFill);
  });
  Changed(polygon.boundingRect());
}

void QtCanvas::Arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) {
  if (image_.isNull() ||
      !GuardBox(image_.width(), image_.height(), pen_width_, left, top, right, bottom, &left, &top, &right, &bottom)) {
    return;
  }
  ReadyToDraw();
  const QRect box = ShapeBox(left, top, right, bottom);
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double a = std::max(std::abs(right - left) / 2.0, 0.5), b = std::max(std::abs(bottom - top) / 2.0, 0.5);
  // Qt measures arc angles on the ellipse's parameter, counter-clockwise from 3 o'clock
  // with y up; the rays to the start and end points give those parameters.
  const auto angle = [&](int x, int y) {
    const double dx = x - cx, dy = cy - y;
    return std::atan2(dy * a, dx * b) * 180.0 / std::numbers::pi;
  };
  const double start = angle(x_start, y_start);
  double span = angle(x_end, y_end) - start;
  while (span <= 0) span += 360.0;
  while (span > 360.0) span -= 360.0;
  PaintAndRecord(Reach(box, pen_width_), [&](QPainter& painter) {
    SetUpPainter(painter, true, false);
    painter.drawArc(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
  });
  Changed(box);
}

void QtCanvas::WriteText(int x, int y, std::string_view text) {
  if (image_.isNull() || text.empty()) return;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = CurrentFont();
  const QFontMetrics metrics(font);
  if (!TextReachesCanvas(image_.width(), image_.height(), x, y, x < 0 ? metrics.horizontalAdvance(s) : 1,
                         metrics.height())) {
    return;
  }
  ReadyToDraw();
  QRect drawn;
  const auto paint = [&](QPainter& painter) {
    if (draw_mode_ == CanvasDrawMode::kInvert && painter.device() == &image_) {
      painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
    painter.setFont(font);
    painter.setPen(ToQColor(text_colour_));
    // Plain text, top-left at (x, y), no background box.
    painter.drawText(QRect(x, y, kMaxCanvasSide, kMaxCanvasSide), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s,
                     &drawn);
  };
  {
    QPainter painter(&image_);
    paint(painter);
  }
  // Glyphs may reach a little beyond the text's box (overhangs, italic faces).
  const int overhang = metrics.height();
  RecordPaint(drawn.adjusted(-overhang, -overhang, overhang, overhang), paint);
  Changed(drawn);
}

void QtCanvas::SetTextPosition(int x, int y) {
  text_x_ = x;
  text_y_ = y;
}

void QtCanvas::WriteLine(std::string_view text) {
  WriteText(text_x_, text_y_, text);
  text_y_ = static_cast<int>(
      std::min<std::int64_t>(std::int64_t{text_y_} + QFontMetrics(CurrentFont()).height(), kMaxCanvasSide * 4));
}

int QtCanvas::LoadPictureFile(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  return bytes ? LoadPictureBytes(*bytes) : 0;
}

int QtCanvas::LoadPictureBytes(std::string_view bytes) {
  QImage image = DecodeToQImage(bytes);
  if (image.isNull()) return 0;
  const int handle = next_picture_++;
  pictures_[handle] = std::move(image);
  return handle;
}

void QtCanvas::DrawPicture(int handle, int x, int y, int width, int height) {
  auto it = pictures_.find(handle);
  if (it == pictures_.end() || image_.isNull() || width <= 0 || height <= 0) return;
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!GuardBox(image_.width(), image_.height(), 0, x, y, std::int64_t{x} + width, std::int64_t{y} + height, &left,
                &top, &right, &bottom)) {
    return;
  }
  ReadyToDraw();
  // Scaled to its whole box, even where the box reaches far off the canvas.
  const QImage& picture = it->second;
  const auto paint = [&](QPainter& painter) { painter.drawImage(QRectF(x, y, width, height), picture); };
  if (picture.hasAlphaChannel()) {
    PaintAndRecord(QRect(left, top, right - left + 1, bottom - top + 1), paint);
  } else {
    // An opaque picture draws every pixel of its box (the map painted back covers them all).
    {
      QPainter painter(&image_);
      paint(painter);
    }
    drawn_.MarkRect(x, y, width, height);
  }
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
  const CanvasPixelsView from = source.ReadPixels();
  if (!from.data || image_.isNull()) return;
  ReadyToDraw();
  // Clip to the source surface, then to this one.
  const auto plan =
      ClipCopy(x, y, width, height, target_x, target_y, from.width, from.height, image_.width(), image_.height());
  if (!plan) return;
  const QRect src(plan->source_x, plan->source_y, plan->width, plan->height);
  const QRect dst_rect(plan->target_x, plan->target_y, plan->width, plan->height);
  // Rows go through a buffer, so a copy within this canvas may overlap.
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(src.width()) * static_cast<std::size_t>(src.height()));
  for (int r = 0; r < src.height(); ++r) {
    std::memcpy(rows.data() + static_cast<std::size_t>(r) * src.width(),
                from.data + static_cast<std::ptrdiff_t>(src.y() + r) * from.stride + src.x(),
                static_cast<std::size_t>(src.width()) * 4);
  }
  for (int r = 0; r < dst_rect.height(); ++r) {
    auto* line = reinterpret_cast<std::uint32_t*>(image_.scanLine(dst_rect.y() + r)) + dst_rect.x();
    std::memcpy(line, rows.data() + static_cast<std::size_t>(r) * src.width(),
                static_cast<std::size_t>(src.width()) * 4);
  }
  drawn_.MarkRect(dst_rect.x(), dst_rect.y(), dst_rect.width(), dst_rect.height());
  Changed(dst_rect);
}

std::string QtCanvas::Snapshot() { return EncodeBmp24(ReadPixels()); }

void QtCanvas::Repaint() {
  if (isVisible()) repaint();
}

CanvasPixels QtCanvas::Pixels() {
  if (image_.isNull()) return {};
  ReadyToDraw();
  untouched_ = false;  // the caller may write through them, anywhere
  direct_writes_ = true;
  return {reinterpret_cast<std::uint32_t*>(image_.bits()), static_cast<int>(image_.bytesPerLine() / 4), image_.width(),
          image_.height()};
}

CanvasPixels QtCanvas::PixelsToOverwrite() {
  if (image_.isNull()) return {};
  blank_ = false;  // not filled first: the caller covers it all
  DetachWithoutCopy();
  untouched_ = false;
  direct_writes_ = false;
  drawn_.MarkAll();
  return {reinterpret_cast<std::uint32_t*>(image_.bits()), static_cast<int>(image_.bytesPerLine() / 4), image_.width(),
          image_.height()};
}

CanvasPixels QtCanvas::MapPixels(MapPaint paint) {
  if (image_.isNull()) return {};
  if (paint == MapPaint::kWhole) {
    // Not filled first: the picture covers it all (a surface not filled yet stays unfilled).
    blank_ = false;
    DetachWithoutCopy();
  } else {
    ReadyToDraw();
  }
  untouched_ = false;
  direct_writes_ = false;
  drawn_.Reset(image_.width(), image_.height());
  return {reinterpret_cast<std::uint32_t*>(image_.bits()), static_cast<int>(image_.bytesPerLine() / 4), image_.width(),
          image_.height()};
}

CanvasPixelsView QtCanvas::ReadPixels() {
  if (image_.isNull()) return {};
  FillBlank();
  // constBits: an image shared with the background picture stays shared (no copy).
  return {reinterpret_cast<const std::uint32_t*>(image_.constBits()), static_cast<int>(image_.bytesPerLine() / 4),
          image_.width(), image_.height()};
}

bool QtCanvas::AdoptMapPicture(QImage picture, QImage drawing_copy, bool as_background,
                               std::optional<DrawnPixels> drawn_ahead, std::optional<MapPictureFile> drawn_over) {
  const auto fits = [this](const QImage& image) {
    return image.size() == image_.size() && image.format() == QImage::Format_RGB32;
  };
  if (!fits(picture) || (!drawing_copy.isNull() && !fits(drawing_copy))) return false;
  if (drawn_over && (!drawn_ahead || !as_background || !drawing_copy.isNull())) return false;
  // Lines drawn ahead on a background picture are on its copy, or on the picture itself with
  // the background kept as its file; never on a picture the background shares.
  if (drawn_ahead && as_background && drawing_copy.isNull() && !drawn_over) return false;
  // Under a drawing, a new background takes the pass of SetBackgroundPicture.
  if (as_background && !untouched_) return false;
  // Kept only as a JPEG the clear can decode again, from a file still as it was read.
  if (drawn_over && (!IsJpegPicture(drawn_over->bytes) || CurrentFileStamp(drawn_over->path) != drawn_over->stamp)) {
    return false;
  }
  blank_ = false;
  if (!as_background) {
    // Painted in as the map, not drawn: as MapPixels(kWhole) and a decode over it leave it.
    image_ = std::move(picture);
    untouched_ = false;
    direct_writes_ = false;
    drawn_.Reset(image_.width(), image_.height());
  } else if (drawn_over) {
    // As the first drawing on the decoded map leaves the canvas (TakeBackgroundPixels): one
    // decoded picture, the drawing's, and the file's bytes for the next clear.
    SetBackground(QImage());
    kept_background_ = std::move(drawn_over->bytes);
    background_source_ = {std::move(drawn_over->path), drawn_over->stamp};
    image_ = std::move(picture);
  } else {
    std::string().swap(kept_background_);
    SetBackground(std::move(picture));
    image_ = drawing_copy.isNull() ? background_ : std::move(drawing_copy);
  }
  if (drawn_ahead) {
    drawn_ = std::move(*drawn_ahead);
    untouched_ = false;
  }
  update();
  return true;
}

std::size_t QtCanvas::HeldPictureBytes() const {
  std::size_t bytes = static_cast<std::size_t>(image_.sizeInBytes()) + kept_background_.size();
  if (!background_.isNull() && background_.constBits() != image_.constBits()) {
    bytes += static_cast<std::size_t>(background_.sizeInBytes());
  }
  return bytes;
}

const QImage& QtCanvas::Image() const {
  const_cast<QtCanvas*>(this)->FillBlank();
  return image_;
}

void QtCanvas::PixelsChanged() {
  untouched_ = false;
  SettleDirectWrites();
  update();
}

void QtCanvas::PixelsChanged(int x, int y, int width, int height) {
  untouched_ = false;
  direct_writes_ = false;
  drawn_.MarkRect(x, y, width, height);
  if (width > 0 && height > 0) update(QRect(x, y, width, height).translated(-shown_offset_));
}

void QtCanvas::SettleDirectWrites() {
  if (!direct_writes_) return;
  direct_writes_ = false;
  drawn_.MarkAll();
}

}  // namespace vantorel
