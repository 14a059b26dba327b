#pragma once
// What a picture file's header says, read by one reader for every caller: the map view before
// it sizes the canvas, both canvases, the decoders and the JPEG strip planner. A JPEG's markers
// are walked by one routine, which every reader of a JPEG header goes through.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vantorel {

// Width and height from a picture's header; 0 x 0 when the header gives none.
struct PictureSize {
  int width = 0;
  int height = 0;
  bool Valid() const { return width > 0 && height > 0; }
};

// The size when both sides are 1..kMaxPictureSide (platform/input_limits.h); 0 x 0 otherwise.
PictureSize PictureSizeWithinCap(std::int64_t width, std::int64_t height);

enum class PictureKind { kOther, kJpeg, kPng, kBmp };

struct PictureHeader {
  PictureKind kind = PictureKind::kOther;
  // 0 x 0 when the header gives none, is damaged, or a side is past kMaxPictureSide.
  PictureSize size;
  // The program's own decoders read this kind: PNG; JPEG of 1 or 3 components; BMP
  // uncompressed (or 32-bit bit fields) of 1, 4, 8, 16, 24 or 32 bits a pixel. Other kinds
  // are left to Qt's readers.
  bool ours = false;
};

// The kind the bytes start as, from its signature alone (nothing more is checked).
PictureKind ReadPictureKind(std::string_view bytes);

// The kind and size a JPEG, PNG or BMP header gives. Only the header is read: whether the
// data after it is whole is the decoders' to find.
PictureHeader ReadPictureHeader(std::string_view bytes);

// ReadPictureHeader(bytes).size.
PictureSize ReadPictureSize(std::string_view bytes);

// One marker of a JPEG and the segment it starts.
struct JpegSegment {
  int marker = 0;            // the byte after 0xFF
  std::size_t at = 0;        // where its 0xFF is in the bytes
  std::size_t length = 0;    // its length field; 0 for a marker without one (SOI, TEM, RSTn, EOI)
  std::string_view payload;  // the bytes after the length field, cut where the bytes end
  bool Whole() const { return length == 0 || payload.size() + 2 == length; }
};

// Hands `visit` each marker of a JPEG after its start-of-image, in order, fill bytes passed
// over. Ends when `visit` returns false, after a start of scan (coded data follows) or an
// end of image, where the bytes end or hold no marker where one belongs, and before a
// length field below 2. Bytes that do not start as a JPEG have no markers.
using JpegSegmentVisitor = std::function<bool(const JpegSegment& segment)>;
void WalkJpegMarkers(std::string_view bytes, const JpegSegmentVisitor& visit);

}  // namespace vantorel
