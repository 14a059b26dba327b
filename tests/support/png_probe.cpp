/*
 * Decodes PNG bytes with libpng, reading from the in-memory string through a callback and setting
 * no transformations, so the probe holds the rows exactly as stored. ProbePng checks the 8-byte
 * signature before calling Decode, and ProbePngFile reads the whole file first. Any libpng error,
 * including a read past the end of the bytes, jumps back to Decode's setjmp and ends as nullopt.
 */
#include "tests/support/png_probe.h"

#include <png.h>

#include <cstring>

#include "platform/file_io.h"

namespace vantorel::testing {

// Byte offset is (y * width + x) * channels; for example x=2, y=1, width=4, channels=3 gives (4 +
// 2) * 3 = 18, and bytes 18, 19 and 20 become red, green and blue.
std::uint32_t PngProbe::Rgb(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                         static_cast<std::size_t>(channels);
  return (static_cast<std::uint32_t>(bytes[at]) << 16) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         bytes[at + 2];
}

namespace {
struct Reader {
  const std::string* data;
  std::size_t at;
};
// libpng's read callback: a request past the end of the string raises png_error, which jumps to
// Decode's handler rather than copying.
void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (reader->at + length > reader->data->size()) png_error(png, "short");
  std::memcpy(out, reader->data->data() + reader->at, length);
  reader->at += length;
}
bool Decode(const std::string& file_bytes, PngProbe* probe) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Reader reader{&file_bytes, 0};
  // Every later libpng error returns here; the structs are freed and the probe may be left partly
  // filled.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadBytes);
  png_read_info(png, info);
  probe->width = static_cast<int>(png_get_image_width(png, info));
  probe->height = static_cast<int>(png_get_image_height(png, info));
  probe->bit_depth = png_get_bit_depth(png, info);
  probe->colour_type = png_get_color_type(png, info);
  probe->channels = png_get_channels(png, info);
  // Rows are counted in bytes at the stored depth and read one after another into consecutive
  // slices of bytes.
  const std::size_t row = png_get_rowbytes(png, info);
  probe->bytes.resize(row * static_cast<std::size_t>(probe->height));
  for (int y = 0; y < probe->height; ++y)
    png_read_row(png, probe->bytes.data() + row * static_cast<std::size_t>(y), nullptr);
  // Reads the chunks after the image data, so bytes cut short after the last row still fail.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}
}  // namespace

std::optional<PngProbe> ProbePng(const std::string& file_bytes) {
  if (file_bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file_bytes.data()), 0, 8) != 0) {
    return std::nullopt;
  }
  PngProbe probe;
  if (!Decode(file_bytes, &probe)) return std::nullopt;
  return probe;
}

std::optional<PngProbe> ProbePngFile(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return ProbePng(*bytes);
}

}  // namespace vantorel::testing
