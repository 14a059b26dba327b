#include "mapview/map_picture.h"

#include <dirent.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "mapview/bmp_image.h"
#include "mapview/jpeg_error_trap.h"
#include "mapview/jpeg_strips.h"
#include "platform/cpu_cores.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/program_folder.h"
#include "platform/text.h"

namespace vantorel {

namespace {

std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
int Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

PictureSize Checked(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

bool IsJpeg(std::string_view b) { return b.size() >= 3 && b.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3); }
bool IsPng(std::string_view b) { return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8); }
bool IsBmp(std::string_view b) { return b.size() >= 26 && b[0] == 'B' && b[1] == 'M'; }

PictureSize JpegSize(std::string_view b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (p[i] != 0xFF) return {};
    const unsigned char marker = p[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return {};  // image data before any frame header
    const std::size_t length = (std::size_t{p[i + 2]} << 8) | p[i + 3];
    if (length < 2) return {};
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || i + 9 > b.size()) return {};
      const int height = (p[i + 5] << 8) | p[i + 6];
      const int width = (p[i + 7] << 8) | p[i + 8];
      return Checked(width, height);
    }
    i += 2 + length;
  }
  return {};
}

// The component count of the first frame header; 0 when there is none.
int JpegComponents(std::string_view b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (p[i] != 0xFF) return 0;
    const unsigned char marker = p[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return 0;
    const std::size_t length = (std::size_t{p[i + 2]} << 8) | p[i + 3];
    if (length < 2) return 0;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return i + 10 <= b.size() ? p[i + 9] : 0;
    }
    i += 2 + length;
  }
  return 0;
}

PictureSize PngSize(std::string_view b) {
  if (b.size() < 24) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  if (std::memcmp(p + 12, "IHDR", 4) != 0) return {};
  return Checked(Be32(p + 16), Be32(p + 20));
}

PictureSize BmpSize(std::string_view b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  const std::uint32_t header = Le32(p + 14);
  if (header == 12) return Checked(Le16(p + 18), Le16(p + 20));
  if (header < 40 || b.size() < 26) return {};
  const auto width = static_cast<std::int32_t>(Le32(p + 18));
  const auto height = static_cast<std::int32_t>(Le32(p + 22));
  return Checked(width, height < 0 ? -static_cast<std::int64_t>(height) : height);
}

// ---- JPEG ------------------------------------------------------------------------------
// Where a JPEG's rows go: the target's buffer, or one row of scratch each (the data is only
// checked, with no memory for the picture).
enum class JpegRows { kKept, kCheckedOnly };

// Kept apart from the caller's objects so longjmp skips no destructors. With kCheckedOnly the
// target hands over one row, every row goes there.
bool DecodeJpeg(std::string_view bytes, const PixelTarget& target, JpegRows kept = JpegRows::kKept) {
  jpeg_decompress_struct info;
  JpegErrorTrap error;
  TrapJpegErrors(info, error, JpegWarnings::kDamageFails);
  std::uint32_t* volatile out = nullptr;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (info.num_components != 1 && info.num_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRA;  // alpha bytes come out as 255
  // The caller sees the size before jpeg_start_decompress, which reserves the whole picture's
  // coefficients for a progressive file: a header it refuses costs nothing.
  const PictureSize size = Checked(info.image_width, info.image_height);
  int stride = 0;
  if (size.Valid()) out = target(size.width, size.height, &stride);
  if (!out || (kept == JpegRows::kKept && stride < size.width)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (kept == JpegRows::kCheckedOnly) stride = 0;
  jpeg_start_decompress(&info);
  if (info.output_width != static_cast<JDIMENSION>(size.width) ||
      info.output_height != static_cast<JDIMENSION>(size.height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  JSAMPROW rows[16];
  while (info.output_scanline < info.output_height && !error.failed) {
    const unsigned first = info.output_scanline;
    const unsigned count = std::min<unsigned>(16, info.output_height - first);
    for (unsigned r = 0; r < count; ++r) {
      rows[r] = reinterpret_cast<JSAMPROW>(out + static_cast<std::size_t>(first + r) * static_cast<std::size_t>(stride));
    }
    if (jpeg_read_scanlines(&info, rows, count) == 0) break;
  }
  const bool complete = info.output_scanline == info.output_height && !error.failed;
  if (complete) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return complete && !error.failed;
}

// ---- PNG ---------------------------------------------------------------------------------
bool DecodePng(std::string_view bytes, const PixelTarget& target) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  const PictureSize size = Checked(image.width, image.height);
  int stride = 0;
  std::uint32_t* out = size.Valid() ? target(size.width, size.height, &stride) : nullptr;
  if (!out || stride < size.width) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_finish_read(&image, nullptr, out, static_cast<png_int_32>(stride) * 4, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // The canvas has no transparency: see-through parts show white, as on a fresh canvas.
  for (int y = 0; y < size.height; ++y) {
    std::uint32_t* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    for (int x = 0; x < size.width; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      if (a == 255) continue;
      std::uint32_t result = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        result |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
      }
      row[x] = result;
    }
  }
  return true;
}

// ---- BMP ---------------------------------------------------------------------------------
bool DecodeBmpInto(std::string_view bytes, const PixelTarget& target) {
  const PictureSize header = BmpSize(bytes);
  if (!header.Valid()) return false;
  const auto raster = DecodeBmp(bytes, std::int64_t{kMaxPictureSide} * kMaxPictureSide);
  if (!raster || raster->Empty()) return false;
  int stride = 0;
  std::uint32_t* out = target(raster->width, raster->height, &stride);
  if (!out || stride < raster->width) return false;
  for (int y = 0; y < raster->height; ++y) {
    std::uint32_t* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    for (int x = 0; x < raster->width; ++x) {
      const std::uint32_t c = raster->At(x, y);
      row[x] = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
  }
  return true;
}

bool HasJpgExtension(const std::string& name) {
  return name.size() >= 4 && EqualsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".jpg");
}

}  // namespace

PictureSize MapPictureDesignSize(int scale) {
  if (scale < 0 || scale > kLargestMapScale) return {};
  const int n = std::max(scale, 1);
  return {1800 * n, 900 * n};
}

bool MapPictureSizeAccepted(PictureSize size, int scale) {
  const PictureSize made_for = MapPictureDesignSize(scale);
  return size.Valid() && made_for.Valid() && size.width <= 2 * made_for.width &&
         size.height <= 2 * made_for.height;
}

std::string MapPicturePattern(int scale) { return ProgramPath("nasa/nasa_" + std::to_string(scale) + ".*"); }

std::string MapJpegPath(int scale) { return ProgramPath("nasa/nasa_" + std::to_string(scale) + ".jpg"); }

std::optional<std::string> FindMapPicture(int scale) {
  const std::string folder = ProgramPath("nasa");
  const std::string stem = "nasa_" + std::to_string(scale) + ".";
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (StartsWithIgnoreCase(name, stem)) names.push_back(name);
    }
    closedir(dir);
  }
  // Sorted so the choice never depends on directory order; the JPEG the repaint uses comes first.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const bool ja = HasJpgExtension(a), jb = HasJpgExtension(b);
    if (ja != jb) return ja;
    return a < b;
  });
  for (const std::string& name : names) {
    const std::string path = JoinPath(folder, name);
    if (FileExists(path)) return path;
  }
  return std::nullopt;
}

PictureSize ReadPictureSize(std::string_view bytes) {
  if (IsJpeg(bytes)) return JpegSize(bytes);
  if (IsPng(bytes)) return PngSize(bytes);
  if (IsBmp(bytes)) return BmpSize(bytes);
  return {};
}

bool DecoderReadsPictureKind(std::string_view bytes) {
  if (!ReadPictureSize(bytes).Valid()) return false;
  if (IsPng(bytes)) return true;
  if (IsJpeg(bytes)) {
    const int components = JpegComponents(bytes);
    return components == 1 || components == 3;
  }
  // BMP: uncompressed, or 32-bit bit fields, in the bit depths the decoder reads.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool core = Le32(p + 14) == 12;  // the OS/2 header has no compression field
  if (!core && bytes.size() < 14 + 40) return false;
  const int bits = Le16(p + (core ? 24 : 28));
  const std::uint32_t compression = core ? 0 : Le32(p + 30);
  const bool bits_read = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  return bits_read && (compression == 0 || (compression == 3 && bits == 32));
}

bool DecodePictureInto(std::string_view bytes, const PixelTarget& target) {
  if (!ReadPictureSize(bytes).Valid()) return false;
  if (IsJpeg(bytes)) {
    // The build's map pictures restart at every row of MCUs: decoded in strips on every core.
    const std::optional<JpegStripPlan> strips = PlanJpegStrips(bytes, UsableCores());
    if (!strips || !Checked(strips->width, strips->height).Valid()) return DecodeJpeg(bytes, target);
    int stride = 0;
    std::uint32_t* out = target(strips->width, strips->height, &stride);
    if (!out || stride < strips->width) return false;
    if (DecodeJpegStrips(bytes, *strips, out, stride)) return true;
    // Damaged somewhere: decoded whole into the same rows, as any other picture.
    return DecodeJpeg(bytes, [&](int width, int height, int* stride_words) -> std::uint32_t* {
      if (width != strips->width || height != strips->height) return nullptr;
      *stride_words = stride;
      return out;
    });
  }
  if (IsPng(bytes)) return DecodePng(bytes, target);
  return DecodeBmpInto(bytes, target);
}

bool IsJpegPicture(std::string_view bytes) { return IsJpeg(bytes); }

std::optional<bool> JpegDecodes(std::string_view bytes) {
  if (!IsJpeg(bytes)) return std::nullopt;
  if (!ReadPictureSize(bytes).Valid()) return false;
  // The same passes as DecodePictureInto: in strips where it would cut them, then whole.
  const std::optional<JpegStripPlan> strips = PlanJpegStrips(bytes, UsableCores());
  if (strips && Checked(strips->width, strips->height).Valid() && JpegStripsDecode(bytes, *strips)) return true;
  std::vector<std::uint32_t> row;
  return DecodeJpeg(
      bytes,
      [&row](int width, int, int* stride_words) -> std::uint32_t* {
        row.assign(static_cast<std::size_t>(width), 0);
        *stride_words = 0;
        return row.data();
      },
      JpegRows::kCheckedOnly);
}

std::optional<DecodedPicture> DecodePicture(std::string_view bytes) {
  DecodedPicture picture;
  const bool ok = DecodePictureInto(bytes, [&picture](int width, int height, int* stride) -> std::uint32_t* {
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    *stride = width;
    return picture.pixels.data();
  });
  if (!ok) return std::nullopt;
  return picture;
}

}  // namespace vantorel
