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
  const PictureSize size = PictureSizeWithinCap(info.image_width, info.image_height);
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
  const PictureSize size = PictureSizeWithinCap(image.width, image.height);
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

// The bytes of a PNG held in memory, read by libpng's row reader.
struct PngSource {
  std::string_view bytes;
  std::size_t at = 0;
};

void ReadPngSource(png_structp png, png_bytep out, std::size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->bytes.size() - source->at) png_error(png, "read beyond end of data");
  std::memcpy(out, source->bytes.data() + source->at, count);
  source->at += count;
}

[[noreturn]] void PngErrorJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarningIgnored(png_structp, png_const_charp) {}

// The chunks besides IHDR, PLTE, tRNS, IDAT and IEND that DecodePng's reader reads; it passes
// over the others unread.
constexpr png_byte kPngChunksRead[] = {'b', 'K', 'G', 'D', 0, 'c', 'H', 'R', 'M', 0, 'g', 'A', 'M', 'A', 0,
                                       'i', 'C', 'C', 'P', 0, 's', 'B', 'I', 'T', 0, 's', 'R', 'G', 'B', 0};

// Reads every row of a PNG into `row`, as DecodePng's reader would into the picture: the same
// chunks, errors and transformations to 8-bit B, G, R, A. `row` holds a row of 8 bytes a pixel
// (the widest a PNG row becomes). Kept apart from objects with destructors, so the longjmp of
// an error skips none.
bool PngRowsRead(PngSource& source, int width, png_bytep row) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorJump, PngWarningIgnored);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadPngSource);
  png_set_benign_errors(png, 1);
  png_read_info(png, info);
  const int colour = png_get_color_type(png, info);
  const bool sixteen = png_get_bit_depth(png, info) == 16;
  const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, sixteen ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
  if (sixteen) png_set_scale_16(png);
  if (!alpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  png_set_bgr(png);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kPngChunksRead, sizeof kPngChunksRead / 5);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) > static_cast<std::size_t>(width) * 8) png_error(png, "row too wide");
  const png_uint_32 height = png_get_image_height(png, info);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool PngDecodes(std::string_view bytes, PictureSize size) {
  std::vector<png_byte> row(static_cast<std::size_t>(size.width) * 8);
  PngSource source{bytes};
  return PngRowsRead(source, size.width, row.data());
}

// ---- BMP ---------------------------------------------------------------------------------
// The BMP decoder's pixels, when the header gives a size within the side cap.
std::optional<ColourRaster> BmpRaster(std::string_view bytes) {
  if (!ReadPictureSize(bytes).Valid()) return std::nullopt;
  auto raster = DecodeBmp(bytes, std::int64_t{kMaxPictureSide} * kMaxPictureSide);
  if (!raster || raster->Empty()) return std::nullopt;
  return raster;
}

bool DecodeBmpInto(std::string_view bytes, const PixelTarget& target) {
  const auto raster = BmpRaster(bytes);
  if (!raster) return false;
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
  // Also written in the map generator (tools/map_projection.h), which makes scale 0, the
  // minimap, 360 x 180; here scale 0 counts as scale 1, on purpose, so the minimap's picture
  // gets the leeway of the smallest map.
  const int n = std::max(scale, 1);
  return {1800 * n, 900 * n};
}

bool MapPictureSizeAccepted(PictureSize size, int scale) {
  const PictureSize made_for = MapPictureDesignSize(scale);
  return size.Valid() && made_for.Valid() && size.width <= 2 * made_for.width &&
         size.height <= 2 * made_for.height;
}

std::string MapPicturePattern(int scale) { return ProgramPath("nasa/nasa_" + std::to_string(scale) + ".*"); }

std::string MapJpegName(int scale) { return "nasa/nasa_" + std::to_string(scale) + ".jpg"; }

std::string MapJpegPath(int scale) { return ProgramPath(MapJpegName(scale)); }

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

bool DecoderReadsPictureKind(std::string_view bytes) { return ReadPictureHeader(bytes).ours; }

bool DecodePictureInto(std::string_view bytes, const PixelTarget& target) {
  const PictureHeader header = ReadPictureHeader(bytes);
  if (!header.size.Valid()) return false;
  if (header.kind == PictureKind::kJpeg) {
    // The build's map pictures restart at every row of MCUs: decoded in strips on every core.
    const std::optional<JpegStripPlan> strips = PlanJpegStrips(bytes, UsableCores());
    if (!strips || !PictureSizeWithinCap(strips->width, strips->height).Valid()) return DecodeJpeg(bytes, target);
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
  if (header.kind == PictureKind::kPng) return DecodePng(bytes, target);
  return DecodeBmpInto(bytes, target);
}

bool IsJpegPicture(std::string_view bytes) { return ReadPictureKind(bytes) == PictureKind::kJpeg; }

std::optional<bool> JpegDecodes(std::string_view bytes) {
  if (!IsJpegPicture(bytes)) return std::nullopt;
  if (!ReadPictureSize(bytes).Valid()) return false;
  // The same passes as DecodePictureInto: in strips where it would cut them, then whole.
  const std::optional<JpegStripPlan> strips = PlanJpegStrips(bytes, UsableCores());
  if (strips && PictureSizeWithinCap(strips->width, strips->height).Valid() && JpegStripsDecode(bytes, *strips)) {
    return true;
  }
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

bool PictureDecodes(std::string_view bytes) {
  const PictureHeader header = ReadPictureHeader(bytes);
  if (!header.size.Valid()) return false;
  switch (header.kind) {
    case PictureKind::kJpeg:
      return JpegDecodes(bytes).value_or(false);
    case PictureKind::kPng:
      return PngDecodes(bytes, header.size);
    case PictureKind::kBmp:
      return BmpRaster(bytes).has_value();
    case PictureKind::kOther:
      break;
  }
  return false;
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
