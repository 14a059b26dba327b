#pragma once
// The image-format converter: a BMP or PNG picture file to a PNG file of 24 (RGB) or 32
// (RGBA) bits a pixel, through the program's own PNG writer. The whole source is read
// before the target is written, so both may be the same path; the target is replaced
// atomically. Its input caps are in platform/input_limits.h.
#include <string>

namespace vantorel {

// Results; only kConvertOk (1) is success.
inline constexpr int kConvertOk = 1;
inline constexpr int kConvertUnreadable = 0;      // the source cannot be read
inline constexpr int kConvertUnknownFormat = -1;  // not a BMP or PNG we can decode, or too large
inline constexpr int kConvertBadDepth = -2;       // a bit depth other than 24 or 32
inline constexpr int kConvertWriteFailed = -3;    // the target could not be written

int ConvertImageToPng(const std::string& source, const std::string& target, int bits_per_pixel = 24);

}  // namespace vantorel
