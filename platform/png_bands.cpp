#include "platform/png_bands.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file_io.h"

namespace vantorel {
namespace {

// Filtered input a band compresses: large enough that priming and flushing cost little,
// small enough that the threads share the picture evenly and little waits in memory.
constexpr std::size_t kBandInputBytes = std::size_t{2} << 20;
constexpr std::size_t kWindowBytes = 32768;  // deflate's reach back
constexpr std::size_t kChunkOut = 1 << 16;

void Put32(std::string& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                         static_cast<char>(v)};
  out.append(bytes, 4);
}

bool WriteChunk(const ByteWriter& write, const char* type, std::string_view data) {
  std::string head;
  Put32(head, static_cast<std::uint32_t>(data.size()));
  head.append(type, 4);
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
  // crc32 takes at most 4 GB a call; a band is far smaller, but stay within it anyway.
  for (std::size_t at = 0; at < data.size();) {
    const std::size_t piece = std::min<std::size_t>(data.size() - at, 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), static_cast<uInt>(piece));
    at += piece;
  }
  std::string tail;
  Put32(tail, static_cast<std::uint32_t>(crc));
  return write(head) && write(data) && write(tail);
}

// One picture's rows as PNG scan lines: packed bytes, filtered.
class RowFilter {
 public:
  RowFilter(const PngPixels& pixels, bool alpha, int level)
      : pixels_(pixels),
        bpp_(alpha ? 4 : 3),
        row_bytes_(static_cast<std::size_t>(pixels.width) * (alpha ? 4 : 3)),
        adaptive_(level > 3),
        current_(row_bytes_),
        previous_(row_bytes_),
        up_(row_bytes_ + 1) {}

  std::size_t FilteredBytes() const { return row_bytes_ + 1; }

  // Writes row y's scan line (filter byte first) to `out`. Rows must come in order, except
  // that the first of a run may be any row.
  void Filter(int y, unsigned char* out) {
    if (adaptive_) {
      if (y != last_row_ + 1)
        Pack(y - 1, previous_.data());
      else
        std::swap(current_, previous_);
    }
    Pack(y, current_.data());
    last_row_ = y;
    const unsigned char* cur = current_.data();
    // Sub: each byte less the byte one pixel to its left.
    out[0] = 1;
    unsigned char* sub = out + 1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(bpp_) && i < row_bytes_; ++i) sub[i] = cur[i];
    for (std::size_t i = static_cast<std::size_t>(bpp_); i < row_bytes_; ++i)
      sub[i] = static_cast<unsigned char>(cur[i] - cur[i - static_cast<std::size_t>(bpp_)]);
    if (!adaptive_) return;
    // Up: each byte less the one above; kept when its bytes are smaller in sum, as libpng's
    // choice between the two does.
    const unsigned char* above = previous_.data();
    up_[0] = 2;
    unsigned long sum_sub = 0, sum_up = 0;
    for (std::size_t i = 0; i < row_bytes_; ++i) {
      const unsigned char u = y > 0 ? static_cast<unsigned char>(cur[i] - above[i]) : cur[i];
      up_[i + 1] = u;
      sum_up += static_cast<unsigned long>(std::abs(static_cast<int>(static_cast<signed char>(u))));
      sum_sub += static_cast<unsigned long>(std::abs(static_cast<int>(static_cast<signed char>(sub[i]))));
    }
    if (sum_up < sum_sub) std::memcpy(out, up_.data(), row_bytes_ + 1);
  }

 private:
  void Pack(int y, unsigned char* out) const {
    if (y < 0) {
      std::fill_n(out, row_bytes_, 0);
      return;
    }
    const std::uint32_t* in = pixels_.data + static_cast<std::ptrdiff_t>(y) * pixels_.stride;
    if (bpp_ == 4) {
      for (int x = 0; x < pixels_.width; ++x, out += 4) {
        const std::uint32_t p = in[x];
        out[0] = static_cast<unsigned char>(p >> 16);
        out[1] = static_cast<unsigned char>(p >> 8);
        out[2] = static_cast<unsigned char>(p);
        out[3] = static_cast<unsigned char>(p >> 24);
      }
    } else {
      for (int x = 0; x < pixels_.width; ++x, out += 3) {
        const std::uint32_t p = in[x];
        out[0] = static_cast<unsigned char>(p >> 16);
        out[1] = static_cast<unsigned char>(p >> 8);
        out[2] = static_cast<unsigned char>(p);
      }
    }
  }

  const PngPixels pixels_;
  const int bpp_;
  const std::size_t row_bytes_;
  const bool adaptive_;
  std::vector<unsigned char> current_;
  std::vector<unsigned char> previous_;
  std::vector<unsigned char> up_;
  int last_row_ = -2;
};

struct Band {
  bool done = false;
  bool ok = false;
  std::string data;  // raw deflate output, ending on a byte boundary
  uLong adler = 1;   // of the band's filtered input
  std::size_t length = 0;
};

struct Job {
  PngPixels pixels;
  bool alpha = false;
  int level = 1;
  int rows_per_band = 1;
  int band_count = 0;
  int window = 1;  // bands that may wait compressed ahead of the writer
  const std::atomic<bool>* cancel = nullptr;

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Band> bands;
  int next_band = 0;
  int written = 0;
  bool stop = false;

  bool Cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
};

// Deflates deflater's pending input until it has none, with the given flush.
bool Deflate(z_stream& z, int flush, std::string& out) {
  unsigned char buffer[kChunkOut];
  while (true) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    const int result = deflate(&z, flush);
    if (result == Z_STREAM_ERROR) return false;
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z.avail_out);
    if (flush == Z_FINISH) {
      if (result == Z_STREAM_END) return true;
      if (result != Z_OK && result != Z_BUF_ERROR) return false;
      continue;
    }
    if (z.avail_out != 0 && z.avail_in == 0) return true;
  }
}

bool CompressBand(Job& job, RowFilter& filter, z_stream& z, std::vector<unsigned char>& line, int band_index,
                  Band& band) {
  if (deflateReset(&z) != Z_OK) return false;
  const int first = band_index * job.rows_per_band;
  const int end = std::min(job.pixels.height, first + job.rows_per_band);
  const std::size_t filtered = filter.FilteredBytes();
  if (first > 0) {
    // The end of the band before: what the decoder has in its window when this band starts.
    const int rows = static_cast<int>(
        std::min<std::size_t>((kWindowBytes + filtered - 1) / filtered, static_cast<std::size_t>(first)));
    std::vector<unsigned char> before(static_cast<std::size_t>(rows) * filtered);
    for (int r = 0; r < rows; ++r)
      filter.Filter(first - rows + r, before.data() + static_cast<std::size_t>(r) * filtered);
    const std::size_t take = std::min(kWindowBytes, before.size());
    if (deflateSetDictionary(&z, before.data() + before.size() - take, static_cast<uInt>(take)) != Z_OK) return false;
  }
  band.adler = adler32(0L, Z_NULL, 0);
  band.length = 0;
  for (int y = first; y < end; ++y) {
    filter.Filter(y, line.data());
    band.adler = adler32(band.adler, line.data(), static_cast<uInt>(filtered));
    band.length += filtered;
    z.next_in = line.data();
    z.avail_in = static_cast<uInt>(filtered);
    if (!Deflate(z, Z_NO_FLUSH, band.data)) return false;
  }
  // Every band but the last ends on a byte boundary without ending the stream, so the bands
  // join into one deflate stream.
  const bool last = band_index == job.band_count - 1;
  return Deflate(z, last ? Z_FINISH : Z_SYNC_FLUSH, band.data);
}

void CompressBands(Job& job) {
  z_stream z{};
  // Raw deflate: the zlib header and check value are written once for the whole stream.
  const bool ready = deflateInit2(&z, job.level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  RowFilter filter(job.pixels, job.alpha, job.level);
  std::vector<unsigned char> line(filter.FilteredBytes());
  while (true) {
    int index = 0;
    {
      std::unique_lock lock(job.mutex);
      job.changed.wait(lock, [&] {
        return job.stop || job.next_band >= job.band_count || job.next_band < job.written + job.window;
      });
      if (job.stop || job.next_band >= job.band_count) break;
      index = job.next_band++;
    }
    Band band;
    band.ok = ready && !job.Cancelled() && CompressBand(job, filter, z, line, index, band);
    band.done = true;
    std::lock_guard lock(job.mutex);
    if (!band.ok) job.stop = true;
    job.bands[static_cast<std::size_t>(index)] = std::move(band);
    job.changed.notify_all();
  }
  if (ready) deflateEnd(&z);
}

// zlib's two header bytes for a 32 KiB window at this level.
std::string ZlibHeader(int level) {
  const int cmf = 0x78;
  const int level_flags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  int flg = level_flags << 6;
  flg += 31 - (cmf * 256 + flg) % 31;
  return std::string{static_cast<char>(cmf), static_cast<char>(flg)};
}

bool WriteBands(Job& job, const ByteWriter& write) {
  uLong adler = 1;
  for (int b = 0; b < job.band_count; ++b) {
    Band band;
    {
      std::unique_lock lock(job.mutex);
      job.changed.wait(lock, [&] { return job.bands[static_cast<std::size_t>(b)].done || job.stop; });
      band = std::move(job.bands[static_cast<std::size_t>(b)]);
    }
    if (!band.done || !band.ok || job.Cancelled()) return false;
    adler = b == 0 ? band.adler : adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    std::string data = b == 0 ? ZlibHeader(job.level) + band.data : std::move(band.data);
    if (b == job.band_count - 1) Put32(data, static_cast<std::uint32_t>(adler));
    if (!WriteChunk(write, "IDAT", data)) return false;
    std::lock_guard lock(job.mutex);
    job.written = b + 1;
    job.changed.notify_all();
  }
  return true;
}

}  // namespace

bool EncodePngInBands(const PngPixels& pixels, PngLayout layout, int compression_level, const PngBandOptions& options,
                      const ByteWriter& write) {
  if (pixels.data == nullptr || pixels.width <= 0 || pixels.height <= 0 || pixels.width > kPngMaxSide ||
      pixels.height > kPngMaxSide || pixels.stride < pixels.width) {
    return false;
  }
  Job job;
  job.pixels = pixels;
  job.alpha = layout == PngLayout::kRgba32;
  job.level = std::clamp(compression_level, 0, 9);
  job.cancel = options.cancel;
  const std::size_t filtered = static_cast<std::size_t>(pixels.width) * (job.alpha ? 4 : 3) + 1;
  job.rows_per_band = options.rows_per_band > 0
                          ? options.rows_per_band
                          : static_cast<int>(std::clamp<std::size_t>(kBandInputBytes / filtered, 1, kPngMaxSide));
  job.band_count = (pixels.height + job.rows_per_band - 1) / job.rows_per_band;
  const int threads = std::clamp(options.threads, 1, std::max(1, job.band_count));
  job.window = 2 * threads;
  job.bands.resize(static_cast<std::size_t>(job.band_count));

  std::string head("\x89PNG\r\n\x1A\n", 8);
  std::string header;
  Put32(header, static_cast<std::uint32_t>(pixels.width));
  Put32(header, static_cast<std::uint32_t>(pixels.height));
  // 8 bits, RGB or RGBA, deflate, adaptive filtering, no interlace.
  header += std::string{8, static_cast<char>(job.alpha ? 6 : 2), 0, 0, 0};
  if (!write(head) || !WriteChunk(write, "IHDR", header)) return false;

  std::vector<std::thread> helpers;
  for (int t = 0; t < threads; ++t) {
    try {
      helpers.emplace_back([&job] { CompressBands(job); });
    } catch (const std::system_error&) {
      break;  // fewer threads than asked: the ones running share the bands
    }
  }
  bool ok = false;
  if (helpers.empty()) {
    // No thread to be had: every band here, one after the other.
    job.window = job.band_count;
    CompressBands(job);
    ok = WriteBands(job, write);
  } else {
    ok = WriteBands(job, write);
    {
      std::lock_guard lock(job.mutex);
      job.stop = true;
      job.changed.notify_all();
    }
    for (std::thread& helper : helpers) helper.join();
  }
  return ok && WriteChunk(write, "IEND", {});
}

std::string EncodePngInBands(const PngPixels& pixels, PngLayout layout, int compression_level,
                             const PngBandOptions& options) {
  std::string out;
  const bool ok = EncodePngInBands(pixels, layout, compression_level, options, [&out](std::string_view bytes) {
    out.append(bytes);
    return true;
  });
  if (!ok) return {};
  return out;
}

PngWriteResult WritePngFileInBands(const std::string& path, const PngPixels& pixels, PngLayout layout,
                                   int compression_level, const PngBandOptions& options) {
  if (!MayReplaceFile(path)) return PngWriteResult::kWriteFailed;  // as WritePngFile
  bool encoded = true;
  const bool written = WriteFileAtomicStreamed(path, [&](const ByteWriter& write) {
    bool write_failed = false;
    const ByteWriter counted = [&](std::string_view bytes) {
      write_failed = !write(bytes);
      return !write_failed;
    };
    encoded = EncodePngInBands(pixels, layout, compression_level, options, counted) || write_failed;
    return encoded && !write_failed;
  });
  if (written) return PngWriteResult::kOk;
  return encoded ? PngWriteResult::kWriteFailed : PngWriteResult::kEncodeFailed;
}

}  // namespace vantorel
