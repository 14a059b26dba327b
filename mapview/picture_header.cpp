/*
 * Recognises JPEG, PNG and BMP by their leading bytes, then reads the size and the ours flag from
 * the header alone. The flag is set for every PNG, for a JPEG with 1 or 3 components, and for a
 * BMP of a listed bit depth with no compression (or bitfields at 32 bits). ReadPictureHeader picks
 * the reader by kind, and the JPEG reader walks segments with WalkJpegMarkers until the first
 * frame header. Each size passes PictureSizeWithinCap, so a zero, negative or over-large side
 * gives an empty size.
 */
#include "mapview/picture_header.h"

#include <algorithm>
#include <cstring>

#include "platform/input_limits.h"

namespace vantorel {

namespace {

const unsigned char* Bytes(std::string_view b) { return reinterpret_cast<const unsigned char*>(b.data()); }

// Each byte is widened before shifting, so the shifts happen in 32-bit unsigned arithmetic.
std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
int Be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
int Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

bool IsJpeg(std::string_view b) { return b.size() >= 3 && b.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3); }
bool IsPng(std::string_view b) { return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8); }
// 26 bytes cover every field BmpHeader reads at offsets up to 25 without a further length check.
bool IsBmp(std::string_view b) { return b.size() >= 26 && b[0] == 'B' && b[1] == 'M'; }

// SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share the range.
bool IsFrameMarker(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers without a length field.
bool IsStandalone(int marker) {
  // SOI, EOI, TEM and RST0..RST7.
  return marker == 0xD8 || marker == 0xD9 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

PictureHeader JpegHeader(std::string_view b) {
  PictureHeader header;
  header.kind = PictureKind::kJpeg;
  // The first frame header decides.
  WalkJpegMarkers(b, [&header](const JpegSegment& segment) {
    if (!IsFrameMarker(segment.marker)) return true;
    const auto* p = Bytes(segment.payload);
    // Frame payload: precision byte, height at 1, width at 3 (big-endian), component count at 5.
    if (segment.length >= 7 && segment.payload.size() >= 5) {
      header.size = PictureSizeWithinCap(Be16(p + 3), Be16(p + 1));  // width, then height
    }
    // A payload too short for the count gives 0, so ours is false.
    const int components = segment.payload.size() >= 6 ? p[5] : 0;
    header.ours = components == 1 || components == 3;
    // The walk stops at the first frame header, even a truncated one.
    return false;
  });
  return header;
}

PictureHeader PngHeader(std::string_view b) {
  PictureHeader header;
  header.kind = PictureKind::kPng;
  header.ours = true;
  const auto* p = Bytes(b);
  // Signature (8 bytes), chunk length (4), then "IHDR" at 12, with width at 16 and height at 20.
  if (b.size() >= 24 && std::memcmp(p + 12, "IHDR", 4) == 0) {
    header.size = PictureSizeWithinCap(Be32(p + 16), Be32(p + 20));
  }
  return header;
}

PictureHeader BmpHeader(std::string_view b) {
  PictureHeader header;
  header.kind = PictureKind::kBmp;
  const auto* p = Bytes(b);
  // The info header's size follows the 14-byte file header and tells which layout follows.
  const std::uint32_t info_size = Le32(p + 14);
  const bool core = info_size == 12;  // the OS/2 header: 16-bit sides, no compression field
  if (core) {
    header.size = PictureSizeWithinCap(Le16(p + 18), Le16(p + 20));
  } else if (info_size >= 40) {
    const auto width = static_cast<std::int32_t>(Le32(p + 18));
    const auto height = static_cast<std::int32_t>(Le32(p + 22));  // negative: top row first
    // The negation is done in 64 bits, so even INT32_MIN does not overflow before the cap check.
    header.size = PictureSizeWithinCap(width, height < 0 ? -static_cast<std::int64_t>(height) : height);
  }
  // Bit count at 28 and compression at 30 need the full 40-byte info header.
  if (!core && b.size() < 14 + 40) return header;
  const int bits = Le16(p + (core ? 24 : 28));
  const std::uint32_t compression = core ? 0 : Le32(p + 30);
  const bool bits_read = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  header.ours = bits_read && (compression == 0 || (compression == 3 && bits == 32));
  return header;
}

}  // namespace

PictureSize PictureSizeWithinCap(std::int64_t width, std::int64_t height) {
  // Any side out of range empties both sides, not just that one.
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

PictureKind ReadPictureKind(std::string_view bytes) {
  if (IsJpeg(bytes)) return PictureKind::kJpeg;
  if (IsPng(bytes)) return PictureKind::kPng;
  if (IsBmp(bytes)) return PictureKind::kBmp;
  return PictureKind::kOther;
}

PictureHeader ReadPictureHeader(std::string_view bytes) {
  switch (ReadPictureKind(bytes)) {
    case PictureKind::kJpeg:
      return JpegHeader(bytes);
    case PictureKind::kPng:
      return PngHeader(bytes);
    case PictureKind::kBmp:
      return BmpHeader(bytes);
    case PictureKind::kOther:
      break;
  }
  return {};
}

PictureSize ReadPictureSize(std::string_view bytes) { return ReadPictureHeader(bytes).size; }

void WalkJpegMarkers(std::string_view bytes, const JpegSegmentVisitor& visit) {
  const auto* p = Bytes(bytes);
  const std::size_t size = bytes.size();
  // Without SOI, nothing is visited.
  if (size < 2 || p[0] != 0xFF || p[1] != 0xD8) return;
  std::size_t i = 2;
  // Each segment must start with 0xFF; any other byte ends the walk.
  while (i + 2 <= size && p[i] == 0xFF) {
    const int marker = p[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    JpegSegment segment;
    segment.marker = marker;
    segment.at = i;
    if (!IsStandalone(marker)) {
      if (i + 4 > size) return;
      segment.length = static_cast<std::size_t>(Be16(p + i + 2));
      // The length counts its own two bytes, so less than 2 is malformed.
      if (segment.length < 2) return;
      // The payload is clipped to the buffer: length 17 at offset 2 in a 12-byte buffer gives
      // min(15, 6) = 6 bytes.
      segment.payload = bytes.substr(i + 4, std::min(segment.length - 2, size - (i + 4)));
    }
    // Entropy-coded data follows SOS, so no markers are parsed past it.
    if (!visit(segment) || marker == 0xDA || marker == 0xD9) return;
    // Marker (2 bytes) plus length: a segment at 2 with length 17 puts the next at 21. Standalone
    // markers, with length 0, advance by 2.
    i += 2 + segment.length;
  }
}

}  // namespace vantorel
