#pragma once
// Large pictures as PNG on several threads. The rows are cut into bands that are filtered and
// deflated apart, each band's compressor primed with the 32 KiB of data before it, so the
// stream loses almost nothing against one long compression; the bands are written in order
// as they finish. The pixels are exactly those EncodePng writes (platform/png_writer.h), in
// about 1/threads of the time. The zlib stream and the PNG chunks are put together here;
// every PNG reader reads the result.
#include <atomic>
#include <string>

#include "platform/file_io.h"
#include "platform/png_writer.h"

namespace vantorel {

struct PngBandOptions {
  int threads = 1;                            // compressing threads, at least 1
  const std::atomic<bool>* cancel = nullptr;  // when it turns true the encoding stops (false)
  int rows_per_band = 0;                      // 0: about 2 MiB of data a band
};

// Hands the PNG file's bytes to `write` in order. False when the pixels are empty or too
// large (as EncodePng refuses them), zlib fails, `write` fails or the encoding was cancelled.
bool EncodePngInBands(const PngPixels& pixels, PngLayout layout, int compression_level, const PngBandOptions& options,
                      const ByteWriter& write);

// The whole file in memory.
std::string EncodePngInBands(const PngPixels& pixels, PngLayout layout, int compression_level,
                             const PngBandOptions& options);

// Encodes and replaces `path` atomically; a failed or cancelled write leaves the old file, and
// an existing file without write permission is left as it is (kWriteFailed).
PngWriteResult WritePngFileInBands(const std::string& path, const PngPixels& pixels, PngLayout layout,
                                   int compression_level, const PngBandOptions& options);

}  // namespace vantorel
