#pragma once
// What QtCanvas keeps of its picture: the surface it draws on (background and drawing) and the
// background a clear shows again, with the map file that background was read from. Until
// something is drawn the surface shares the background's pixels, so a bare map costs one
// picture; the first drawing over a JPEG map read from a file takes those pixels and keeps the
// file's bytes in their place (the scale-10 map is 5 MB so, 648 MB decoded).
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mapview/drawn_pixels.h"
#include "platform/file_stamp.h"

namespace vantorel {

// A map picture's file as it was read: its path, its stamp taken before the read, its bytes.
struct MapPictureFile {
  std::string path;
  FileStamp stamp;
  std::string bytes;
};

// A picture decoded as the canvas keeps pictures: Format_RGB32, or premultiplied ARGB32 when it
// is translucent. Null for bytes that are no picture or a damaged one.
QImage DecodeToQImage(std::string_view bytes);

// A new surface of the canvas's format (Format_RGB32), not filled, with huge pages asked for
// before its first touch so a scale-10 map is not faulted in 4 KiB at a time; null without
// memory for it.
QImage NewSurfaceImage(int width, int height);

class CanvasBackground {
 public:
  // What the surface and the background are. Beside the state, NamesFile says whether the
  // background was read from a JPEG file still named with its stamp: the first drawing over such
  // a shared picture takes its pixels, and a clear that decodes such a kept JPEG names it again.
  enum class State {
    // Not filled since a resize: the surface stands for one colour everywhere. No background.
    kBlank,
    // No background: a clear shows the back colour.
    kNoPicture,
    // The surface is the background's own pixels, shared: nothing drawn on them.
    kSharedPicture,
    // The background beside a surface of its own (drawn on, or a picture of another size laid
    // on the back colour).
    kPictureBeside,
    // The background kept as a JPEG's bytes, decoded again by the next clear; the surface holds
    // every pixel (all of them drawing, or the picture's pixels taken by the first drawing).
    kJpeg,
  };

  // A surface of this size filled with `colour`.
  CanvasBackground(int width, int height, std::uint32_t colour);

  State CurrentState() const;
  bool HasPicture() const { return !picture_.isNull() || !kept_jpeg_.empty(); }
  // The background (decoded or kept as bytes) was read from a JPEG file, named with the stamp
  // it had before the read: its bytes may be read from the file again.
  bool NamesFile() const { return source_.has_value(); }
  // Nothing painted since the last clear: the surface is exactly what a clear shows. A map
  // painted into the surface is not drawing, but it is painted.
  bool Untouched() const { return untouched_; }
  void MarkTouched() { untouched_ = false; }
  // How often a background source file was opened (its first bytes or all of it).
  std::size_t SourceReads() const { return source_reads_; }
  // Bytes of the pictures held: the surface, a background that does not share it, and a
  // background kept as its bytes.
  std::size_t HeldBytes() const;

  // The surface as it is: while blank, not filled (for its size, format and address only).
  const QImage& Surface() const { return image_; }
  // The colour a blank surface stands for; nullopt once it is filled.
  std::optional<std::uint32_t> BlankColour() const { return blank_; }
  // The surface filled, for reading: one that shares the background stays shared.
  const QImage& Filled();
  // The surface with pixels of its own to draw on: filled first when blank; shared pixels are
  // taken from a JPEG background named with its file (kept as the file's bytes) or else copied.
  QImage& ToDraw();
  // The surface with pixels of its own for a caller that writes every one: not filled, and
  // shared pixels are taken as ToDraw takes them or left behind without a copy.
  QImage& ToOverwrite();
  // A new size. True when the surface held nothing but `back_colour` (no background, nothing
  // painted since a clear with that colour): it is left blank, and nothing is kept. Otherwise
  // what it held stays at the top left, the rest takes the back colour.
  bool Resize(int width, int height, std::uint32_t back_colour);

  // Nothing drawn: `bytes` become the background in place of the old one. True when the
  // picture was decoded straight into the surface, which now shares it; false when the caller
  // must clear to show it (another size, a damaged picture, no picture at all).
  bool ShowPicture(std::string_view bytes, std::uint32_t back_colour);
  // The background swapped under a drawing that stays: a pixel drawn since the last clear
  // keeps its colour, every other pixel takes the new picture (or the back colour where it has
  // none). With every pixel drawing, a JPEG is kept as its bytes. False for bytes that are
  // neither empty nor a picture.
  bool ReplaceUnderDrawing(std::string_view bytes, const DrawnPixels& drawn, std::uint32_t back_colour);
  // The background just set was read from the file at `path`, stamped as `stamp` before the
  // read. Named only for a background that is there and a file that starts as a JPEG.
  void NameSource(std::string path, const FileStamp& stamp);
  // No background any more; the surface keeps what it shows.
  void DropPicture();
  // The surface becomes what a clear shows: the background (shared when it has the surface's
  // size, decoded first when kept as its bytes) on `back_colour`.
  void Clear(std::uint32_t back_colour);
  // A map picture decoded elsewhere becomes the surface (see QtCanvas::AdoptMapPicture); false,
  // with nothing changed, when it cannot be taken.
  bool Adopt(QImage picture, QImage drawing_copy, bool as_background, bool lines_drawn,
             std::optional<MapPictureFile> drawn_over);

 private:
  struct SourceFile {
    std::string path;
    FileStamp stamp;
  };
  // The only ways blank_ changes: the surface filled with the colour it stands for, the
  // surface handed out to be written whole, a new surface.
  void FillBlank();
  QImage& Overwrite();
  void NewSurface(QImage surface, std::optional<std::uint32_t> blank = std::nullopt);
  // A new background, from no file.
  void SetPicture(QImage picture);
  // A decoded picture as a background: Format_RGB32, translucent pictures laid on the colour.
  static QImage OpaqueBackground(QImage picture, std::uint32_t back_colour);
  // A picture of the surface's size and format decoded straight into its pixels, which the
  // background then shares. False for another size, or a damaged picture (rows may be partial).
  bool DecodeOverSurface(std::string_view bytes);
  // The background kept as its bytes, decoded for a clear that shows it.
  void DecodeKeptJpeg(std::uint32_t back_colour);
  // The surface's pixels, shared with a background decoded from a JPEG, become the surface's
  // own and the background is kept as the JPEG. False when that cannot be done (or another
  // copy of the pixels is still held elsewhere).
  bool TakePicturePixels();
  // The background source's file read (counted): its first max_bytes, or all of it when it
  // has no more than max_bytes.
  enum class SourceRead { kHead, kWhole };
  std::optional<std::string> ReadSource(const std::string& path, std::size_t max_bytes, SourceRead read);
  // Whether the file's first bytes are a JPEG's; nothing more of it is read.
  bool SourceStartsAsJpeg(const std::string& path);

  QImage image_;    // the surface, Format_RGB32: background and drawing
  QImage picture_;  // the background (Format_RGB32), for the next clear
  // Or, while every pixel is drawing and nothing shows it, the background's bytes (a JPEG that
  // is known to decode).
  std::string kept_jpeg_;
  // The JPEG file the background was read from, while picture_ is its decode or kept_jpeg_ its
  // bytes.
  std::optional<SourceFile> source_;
  std::size_t source_reads_ = 0;
  std::optional<std::uint32_t> blank_;  // see BlankColour
  bool untouched_ = true;               // see Untouched
  std::uint32_t clear_colour_;          // the back colour of the last clear
};

}  // namespace vantorel
