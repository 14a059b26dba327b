#pragma once
// Records shared by the drawing-object wrappers and their callers. Numbers are 32 bits wide;
// the point and rectangle records have the library's own layout, so lists of them are passed
// to the library in place.
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

struct GdipPointF {
  float x = 0, y = 0;
};
struct GdipPoint {
  int32_t x = 0, y = 0;
};
struct GdipRectF {
  float x = 0, y = 0, width = 0, height = 0;
};
struct GdipRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// One codec the library offers; GUIDs as 38-character texts ("{B96B3CAF-0728-...}").
struct GdipEncoderInfo {
  std::string clsid;
  std::string format_id;
  std::string codec_name;
  std::string dll_name;
  std::string format_description;
  std::string filename_extension;
  std::string mime_type;
  uint32_t flags = 0;
  uint32_t version = 0;
  uint32_t signature_count = 0;
  uint32_t signature_size = 0;
  std::vector<uint8_t> signature_patterns;  // signature_count * signature_size bytes
  std::vector<uint8_t> signature_masks;
};

// Value types: 1 byte, 2 ASCII, 3 short, 4 long, 5 rational, 6 long range, 7 undefined,
// 8 rational range.
struct GdipEncoderParameter {
  std::string guid;
  uint32_t number_of_values = 0;
  uint32_t type = 0;
  std::vector<uint8_t> values;  // number_of_values * the type's size
};
struct GdipEncoderParameters {
  uint32_t count = 0;
  std::vector<GdipEncoderParameter> parameters;
};

struct GdipPalette {
  uint32_t flags = 0;
  uint32_t count = 0;
  std::vector<uint32_t> entries;  // ARGB
};

struct GdipPropertyItem {
  uint32_t id = 0;
  uint32_t length = 0;  // bytes
  uint16_t type = 0;
  std::vector<uint8_t> value;
};

struct GdipCharacterRange {
  int32_t first = 0, length = 0;
};

// LOGFONT records of the library's font routines (60 and 92 bytes).
struct GdipLogFontA {
  int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  uint8_t italic = 0, underline = 0, strike_out = 0, char_set = 0, out_precision = 0, clip_precision = 0,
          quality = 0, pitch_and_family = 0;
  char face_name[32] = {};
};
struct GdipLogFontW {
  int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  uint8_t italic = 0, underline = 0, strike_out = 0, char_set = 0, out_precision = 0, clip_precision = 0,
          quality = 0, pitch_and_family = 0;
  char16_t face_name[32] = {};
};
static_assert(sizeof(GdipLogFontA) == 60 && sizeof(GdipLogFontW) == 92);

}  // namespace vantorel
