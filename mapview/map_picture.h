#pragma once
// The world-map pictures of the folder "nasa": finding the picture of a display scale,
// judging the size its header gives, and decoding it (JPEG through libjpeg-turbo,
// PNG through libpng, BMP) straight into 32-bit pixels. The largest picture, 18000 x 9000,
// is 648 MB decoded, so decoding writes once into the buffer the caller hands over.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapview/picture_header.h"
#include "platform/input_limits.h"
#include "state/display_scale.h"

namespace vantorel {

// The largest scale a map picture is made for: the display scales' own bound.
inline constexpr int kLargestMapScale = kLargestDisplayScale;

// The size the map picture of a display scale (1..10) is made for: 1800 x 900 pixels times
// the scale (5 x scale pixels a degree). The minimap's picture (scale 0) counts as scale 1.
PictureSize MapPictureDesignSize(int scale);

// Whether a picture whose header gives `size` may stand for the map of `scale`. Users may
// bring their own pictures, so sizes near that one pass; more than twice MapPictureDesignSize
// on either side is refused before anything is reserved for it (a damaged 837-byte JPEG can
// claim 32767 x 32767, 4 GB of canvas).
bool MapPictureSizeAccepted(PictureSize size, int scale);

// ProgramPath("nasa/nasa_<scale>.*") as shown to the user.
std::string MapPicturePattern(int scale);

// The first file of the folder "nasa" named nasa_<scale>.<anything> (name matched without
// regard to case), ".jpg" first, then the others in sorted order. nullopt when none.
std::optional<std::string> FindMapPicture(int scale);

// "nasa/nasa_<scale>.jpg" below the program folder; the minimap's picture is that of scale 0.
std::string MapJpegName(int scale);
// ProgramPath(MapJpegName(scale)).
std::string MapJpegPath(int scale);

// Whether the header names a kind of picture the decoders below read (PNG; JPEG of 1 or 3
// components; uncompressed BMP). When such a picture does not decode it is damaged, or its
// header gives no size within kMaxPictureSide, and no other reader may show it: not half grey,
// nor larger than a canvas takes.
bool DecoderReadsPictureKind(std::string_view bytes);

// Decodes a JPEG, PNG or BMP picture into 0xFFRRGGBB words (bytes B, G, R, A in memory).
// `target` is called once with the picture's size and returns where row 0 goes and the row
// stride in words, or nullptr to refuse. False when the bytes are not a picture we read,
// the header gives no size, or the data is damaged (rows already written may then be partial).
using PixelTarget = std::function<std::uint32_t*(int width, int height, int* stride_words)>;
bool DecodePictureInto(std::string_view bytes, const PixelTarget& target);

// Whether the bytes start as a JPEG does (nothing more is checked).
bool IsJpegPicture(std::string_view bytes);

// Whether DecodePictureInto would decode these bytes when they are a JPEG, found with no
// buffer for the picture (each row is decoded and let go of); nullopt for other kinds.
std::optional<bool> JpegDecodes(std::string_view bytes);

// Whether DecodePictureInto would decode these bytes, found without a buffer for the picture
// where the kind allows: a JPEG or PNG is decoded a row at a time into one row of scratch, a
// BMP whole (as its decoder does).
bool PictureDecodes(std::string_view bytes);

// Convenience: the whole picture into its own buffer.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height, top row first
};
std::optional<DecodedPicture> DecodePicture(std::string_view bytes);

}  // namespace vantorel
