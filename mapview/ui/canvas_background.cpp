#include "mapview/ui/canvas_background.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <limits>

#include "mapview/map_picture.h"
#include "mapview/ui/canvas_pen.h"
#include "platform/file_io.h"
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

}  // namespace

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

QImage NewSurfaceImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  if (!image.isNull()) AdviseHugePages(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
  return image;
}

CanvasBackground::CanvasBackground(int width, int height, std::uint32_t colour)
    : image_(width, height, QImage::Format_RGB32), clear_colour_(colour) {
  LiftAllocationLimitOnce();
  image_.fill(ToQColor(colour));
}

CanvasBackground::State CanvasBackground::CurrentState() const {
  if (blank_) return State::kBlank;
  if (!kept_jpeg_.empty()) return State::kJpeg;
  if (picture_.isNull()) return State::kNoPicture;
  return picture_.constBits() == image_.constBits() ? State::kSharedPicture : State::kPictureBeside;
}

std::size_t CanvasBackground::HeldBytes() const {
  std::size_t bytes = static_cast<std::size_t>(image_.sizeInBytes()) + kept_jpeg_.size();
  if (!picture_.isNull() && picture_.constBits() != image_.constBits()) {
    bytes += static_cast<std::size_t>(picture_.sizeInBytes());
  }
  return bytes;
}

void CanvasBackground::FillBlank() {
  if (!blank_) return;
  image_.fill(ToQColor(*blank_));
  blank_.reset();
}

QImage& CanvasBackground::Overwrite() {
  blank_.reset();
  return image_;
}

void CanvasBackground::NewSurface(QImage surface, std::optional<std::uint32_t> blank) {
  image_ = std::move(surface);
  blank_ = image_.isNull() ? std::nullopt : blank;
}

const QImage& CanvasBackground::Filled() {
  FillBlank();
  return image_;
}

QImage& CanvasBackground::ToDraw() {
  FillBlank();
  if (image_.isDetached() || image_.isNull() || TakePicturePixels()) return image_;
  // Shared with the background picture: the copy Qt's copy on write would make, but into
  // memory that takes huge pages.
  QImage own = NewSurfaceImage(image_.width(), image_.height());
  if (own.isNull()) return image_;  // no memory for it: Qt's copy on write fails the same way
  std::memcpy(own.bits(), image_.constBits(), static_cast<std::size_t>(own.sizeInBytes()));
  image_ = std::move(own);
  return image_;
}

QImage& CanvasBackground::ToOverwrite() {
  Overwrite();
  if (image_.isDetached() || TakePicturePixels()) return image_;
  // Shared with the background picture: a surface of its own, left unfilled for the caller.
  QImage own = NewSurfaceImage(image_.width(), image_.height());
  if (own.isNull()) return image_;  // no memory for it: Qt's copy on write below fails the same way
  image_ = std::move(own);
  return image_;
}

bool CanvasBackground::Resize(int width, int height, std::uint32_t back_colour) {
  QImage resized = NewSurfaceImage(width, height);
  const bool all_back = blank_ ? *blank_ == back_colour : untouched_ && !HasPicture() && clear_colour_ == back_colour;
  if (all_back) {
    // Nothing but the back colour to keep: the new surface is filled only when something
    // needs its pixels, so a map picture decoded over all of it (a change of scale) is the
    // first and only pass over that memory.
    NewSurface(std::move(resized), back_colour);
    return true;
  }
  FillBlank();
  resized.fill(ToQColor(back_colour));
  if (!image_.isNull() && !resized.isNull()) {
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image_);
  }
  NewSurface(std::move(resized));
  // A picture cut at the old size is no longer what a clear would show.
  if (HasPicture()) untouched_ = false;
  return false;
}

bool CanvasBackground::ShowPicture(std::string_view bytes, std::uint32_t back_colour) {
  // Let go of the old picture first, so the surface does not share (and copy) it below.
  DropPicture();
  if (DecodeOverSurface(bytes)) return true;
  SetPicture(OpaqueBackground(DecodeToQImage(bytes), back_colour));
  return false;
}

bool CanvasBackground::DecodeOverSurface(std::string_view bytes) {
  const PictureSize size = bytes.empty() ? PictureSize{} : ReadPictureSize(bytes);
  if (!size.Valid() || size.width != image_.width() || size.height != image_.height() ||
      image_.format() != QImage::Format_RGB32) {
    return false;
  }
  // A map picture of the canvas size (the usual case): decoded straight into the surface, and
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
  SetPicture(Overwrite());
  return true;
}

void CanvasBackground::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  source_.reset();
}

void CanvasBackground::DropPicture() {
  std::string().swap(kept_jpeg_);
  SetPicture(QImage());
}

void CanvasBackground::NameSource(std::string path, const FileStamp& stamp) {
  if (!HasPicture()) return;
  source_.reset();
  // Only a JPEG is ever taken back from its file: any other kind (a PNG or BMP map) is not
  // named at all, so no drawing after a clear opens it again.
  if (!SourceStartsAsJpeg(path)) return;
  source_ = SourceFile{std::move(path), stamp};
}

std::optional<std::string> CanvasBackground::ReadSource(const std::string& path, std::size_t max_bytes,
                                                        SourceRead read) {
  ++source_reads_;
  return read == SourceRead::kWhole ? ReadWholeFile(path, max_bytes) : ReadFileHead(path, max_bytes);
}

bool CanvasBackground::SourceStartsAsJpeg(const std::string& path) {
  // The signature is in the first three bytes: a few bytes, not a map of up to 1 GB.
  constexpr std::size_t kSignatureBytes = 16;
  const std::optional<std::string> head = ReadSource(path, kSignatureBytes, SourceRead::kHead);
  return head && IsJpegPicture(*head);
}

bool CanvasBackground::TakePicturePixels() {
  // The background shares the surface's pixels and was decoded from a JPEG file that is still
  // as it was: the drawing takes the pixels, and the background is kept as the JPEG, which the
  // next clear decodes again. At a large scale the first drawing then writes no full-size copy
  // into new memory (the first touch of 648 MB costs about a second on a virtual machine),
  // and until then the canvas keeps nothing beside the picture.
  if (!source_ || picture_.constBits() != image_.constBits()) return false;
  const std::string path = source_->path;
  const FileStamp stamp = source_->stamp;
  // A file that is no longer as it was, or no JPEG, is refused for good: forgotten, so the
  // drawings after later clears do not look at it again (and the pixels are copied).
  const auto refuse = [this] {
    source_.reset();
    return false;
  };
  if (CurrentFileStamp(path) != stamp || !SourceStartsAsJpeg(path)) return refuse();
  std::optional<std::string> bytes = ReadSource(path, kMaxMapPictureFileBytes, SourceRead::kWhole);
  if (!bytes || !IsJpegPicture(*bytes) || CurrentFileStamp(path) != stamp) return refuse();
  std::optional<SourceFile> source = std::move(source_);
  kept_jpeg_ = std::move(*bytes);
  SetPicture(QImage());
  // The kept bytes come from that file too: the clear that decodes them can be taken again.
  source_ = std::move(source);
  return image_.isDetached();
}

bool CanvasBackground::ReplaceUnderDrawing(std::string_view bytes, const DrawnPixels& drawn,
                                           std::uint32_t back_colour) {
  // The old picture goes first: the record, not the old pixels, tells drawing apart.
  DropPicture();
  FillBlank();
  if (drawn.AllDrawn()) {
    // Every pixel is drawing (the anti-aliased paint-back): the picture shows nowhere until the
    // next clear. A JPEG (the map's kind) is only checked now, so a damaged one is still refused
    // here, and kept as its bytes: beside the canvas and the anti-aliased bitmap, a decoded
    // scale-10 map would be a third 648 MB.
    if (const std::optional<bool> decodes = JpegDecodes(bytes)) {
      if (*decodes) kept_jpeg_.assign(bytes);
      return *decodes;
    }
  }
  SetPicture(OpaqueBackground(bytes.empty() ? QImage() : DecodeToQImage(bytes), back_colour));
  if (image_.format() != QImage::Format_RGB32) image_.convertTo(QImage::Format_RGB32);
  if (!drawn.AllDrawn()) {
    const QRgb back = ColourToPixel(back_colour);
    const int width = image_.width();
    for (int y = 0; y < image_.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
      const QRgb* new_row = y < picture_.height() ? reinterpret_cast<const QRgb*>(picture_.constScanLine(y)) : nullptr;
      const int new_width = new_row != nullptr ? std::min(width, picture_.width()) : 0;
      const auto under = [&](int x) { return x < new_width ? new_row[x] : back; };
      for (int x = 0; x < width;) {
        const int tile_end = std::min(width, (x / DrawnPixels::kTileSide + 1) * DrawnPixels::kTileSide);
        if (drawn.TileEmpty(x, y)) {
          for (; x < tile_end; ++x) row[x] = under(x);
        } else {
          for (; x < tile_end; ++x) {
            if (!drawn.IsDrawn(x, y)) row[x] = under(x);
          }
        }
      }
    }
  }
  return bytes.empty() || !picture_.isNull();
}

QImage CanvasBackground::OpaqueBackground(QImage picture, std::uint32_t back_colour) {
  // Kept in the surface's own format, translucent pictures already laid on the back colour,
  // so a clear and the background swap compare and copy plain pixels.
  if (picture.isNull() || (picture.format() == QImage::Format_RGB32 && !picture.hasAlphaChannel())) return picture;
  QImage opaque(picture.size(), QImage::Format_RGB32);
  if (opaque.isNull()) return {};
  opaque.fill(ToQColor(back_colour));
  QPainter painter(&opaque);
  painter.drawImage(0, 0, picture);
  return opaque;
}

void CanvasBackground::DecodeKeptJpeg(std::uint32_t back_colour) {
  if (kept_jpeg_.empty()) return;
  std::string bytes;
  bytes.swap(kept_jpeg_);
  std::optional<SourceFile> source = std::move(source_);
  // The clear that needs it overwrites the surface: decoded straight into its pixels.
  if (DecodeOverSurface(bytes)) {
    source_ = std::move(source);
  } else {
    SetPicture(OpaqueBackground(DecodeToQImage(bytes), back_colour));
  }
}

void CanvasBackground::Clear(std::uint32_t back_colour) {
  clear_colour_ = back_colour;
  untouched_ = true;
  DecodeKeptJpeg(back_colour);
  if (!picture_.isNull() && picture_.size() == image_.size() && picture_.format() == image_.format()) {
    // The usual case, a map picture of the surface's size: share it. The first drawing command
    // takes it (a JPEG map) or copies it, so showing a bare map costs no copy at all.
    NewSurface(picture_);
    return;
  }
  Overwrite().fill(ToQColor(back_colour));
  if (!picture_.isNull()) {
    QPainter painter(&image_);
    painter.drawImage(0, 0, picture_);
  }
}

bool CanvasBackground::Adopt(QImage picture, QImage drawing_copy, bool as_background, bool lines_drawn,
                             std::optional<MapPictureFile> drawn_over) {
  const auto fits = [this](const QImage& image) {
    return image.size() == image_.size() && image.format() == QImage::Format_RGB32;
  };
  if (!fits(picture) || (!drawing_copy.isNull() && !fits(drawing_copy))) return false;
  if (drawn_over && (!lines_drawn || !as_background || !drawing_copy.isNull())) return false;
  // Lines drawn ahead on a background picture are on its copy, or on the picture itself with
  // the background kept as its file; never on a picture the background shares.
  if (lines_drawn && as_background && drawing_copy.isNull() && !drawn_over) return false;
  // Over a painted surface, a new background takes the pass of QtCanvas::SetBackgroundPicture.
  if (as_background && !untouched_) return false;
  // Kept only as a JPEG the clear can decode again, from a file still as it was read.
  if (drawn_over && (!IsJpegPicture(drawn_over->bytes) || CurrentFileStamp(drawn_over->path) != drawn_over->stamp)) {
    return false;
  }
  if (!as_background) {
    // Painted in as the map, not drawn: as QtCanvas::MapPixels(kWhole) and a decode over it
    // leave it.
    NewSurface(std::move(picture));
    untouched_ = false;
  } else if (drawn_over) {
    // As the first drawing on the decoded map leaves the canvas (TakePicturePixels): one
    // decoded picture, the drawing's, and the file's bytes for the next clear.
    SetPicture(QImage());
    kept_jpeg_ = std::move(drawn_over->bytes);
    source_ = SourceFile{std::move(drawn_over->path), drawn_over->stamp};
    NewSurface(std::move(picture));
  } else {
    std::string().swap(kept_jpeg_);
    SetPicture(std::move(picture));
    NewSurface(drawing_copy.isNull() ? picture_ : std::move(drawing_copy));
  }
  if (lines_drawn) untouched_ = false;
  return true;
}

}  // namespace vantorel
