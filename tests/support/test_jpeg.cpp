/*
 * Compresses a generated picture into memory with libjpeg. The shape sets the size, the number of
 * components, the first component's sampling, the restart spacing and whether the output is
 * progressive. Rows of a pattern are written one scanline at a time, and the malloc'd output
 * buffer is copied into a string and then freed.
 */
#include "tests/support/test_jpeg.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <vector>

namespace vantorel::testing {

std::string MakeJpeg(const JpegShape& shape) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(shape.width);
  info.image_height = static_cast<JDIMENSION>(shape.height);
  info.input_components = shape.components;
  info.in_color_space = shape.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Must come after in_color_space is set, and it resets sampling and restart settings, so the
  // shape's values are applied after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  if (shape.components == 3) {
    info.comp_info[0].h_samp_factor = shape.h;
    info.comp_info[0].v_samp_factor = shape.v;
  }
  // restart_in_rows counts rows of MCUs; restart_interval counts single MCUs.
  info.restart_in_rows = shape.restart_rows;
  if (shape.restart_mcus > 0) info.restart_interval = static_cast<unsigned>(shape.restart_mcus);
  if (shape.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(shape.width) * shape.components);
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      unsigned char* p = row.data() + static_cast<std::size_t>(x) * shape.components;
      // detail runs from 0 to 31; at x=1, y=1 it is (7 ^ 13) & 31 = 10. It adds fine variation to
      // the red ramp across the width.
      const int detail = ((x * 7) ^ (y * 13)) & 31;
      p[0] = static_cast<unsigned char>((x * 255 / shape.width + detail) & 255);
      if (shape.components == 3) {
        p[1] = static_cast<unsigned char>((y * 3) & 255);
        // Blue follows the diagonal and jumps by 90 on alternate bands of 5 rows.
        p[2] = static_cast<unsigned char>(((x + y) / 3 + ((y / 5) % 2) * 90) & 255);
      }
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  // The bytes are copied before the compressor is destroyed; jpeg_mem_dest allocated the buffer
  // with malloc, so it is released with free.
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

}  // namespace vantorel::testing
