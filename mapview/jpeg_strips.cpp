#include "mapview/jpeg_strips.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "mapview/jpeg_error_trap.h"
#include "mapview/picture_header.h"

namespace vantorel {

namespace {

// Strips shorter than this many restart intervals cost more in overlap and start-up than
// they gain.
constexpr int kMinIntervalsPerStrip = 8;
constexpr int kMaxThreads = 16;
// Strips per thread: more even sharing against a little more overlap decoded twice.
constexpr int kStripsPerThread = 3;

int Be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

struct Component {
  int id = 0;
  int h = 1;
  int v = 1;
};

// ---- decoding one strip ----------------------------------------------------------------
// Kept apart from objects with destructors, so the longjmp of an error skips none. Rows
// [keep_begin, keep_end) of the strip's picture go to `rows`; the others to `scratch`.
bool DecodeStrip(const std::string& stream, int keep_begin, int keep_end, std::uint32_t* rows, int stride,
                 std::uint32_t* scratch) {
  jpeg_decompress_struct info;
  JpegErrorTrap error;
  TrapJpegErrors(info, error, JpegWarnings::kAnyFails);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(stream.data()), static_cast<unsigned long>(stream.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;  // alpha bytes come out as 255, as in a whole decoding
  jpeg_start_decompress(&info);
  JSAMPROW pointers[16];
  while (info.output_scanline < info.output_height && !error.failed) {
    const int first = static_cast<int>(info.output_scanline);
    const int count = std::min<int>(16, static_cast<int>(info.output_height) - first);
    for (int r = 0; r < count; ++r) {
      const int y = first + r;
      pointers[r] = reinterpret_cast<JSAMPROW>(
          y >= keep_begin && y < keep_end ? rows + static_cast<std::ptrdiff_t>(y - keep_begin) * stride : scratch);
    }
    if (jpeg_read_scanlines(&info, pointers, static_cast<JDIMENSION>(count)) == 0) break;
  }
  const bool complete = info.output_scanline == info.output_height && !error.failed;
  if (complete) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return complete && !error.failed;
}

// The bytes of a JPEG holding only intervals [first, end): the same header with the strip's
// height, its intervals' data with restart markers numbered afresh, and the end marker.
std::string StripStream(std::string_view bytes, const JpegStripPlan& plan, int first, int end) {
  std::string stream(bytes.substr(0, plan.header_end));
  const int top = first * plan.interval_rows;
  const int bottom = std::min(plan.height, end * plan.interval_rows);
  const int height = bottom - top;
  stream[plan.height_field] = static_cast<char>(height >> 8);
  stream[plan.height_field + 1] = static_cast<char>(height & 0xFF);
  for (int k = first; k < end; ++k) {
    if (k > first) {
      stream += '\xFF';
      stream += static_cast<char>(0xD0 + (k - first - 1) % 8);
    }
    stream.append(bytes.substr(plan.begins[static_cast<std::size_t>(k)],
                               plan.ends[static_cast<std::size_t>(k)] - plan.begins[static_cast<std::size_t>(k)]));
  }
  stream += "\xFF\xD9";
  return stream;
}

bool DecodeOneStrip(std::string_view bytes, const JpegStripPlan& plan, int strip, std::uint32_t* out, int stride) {
  const int intervals = static_cast<int>(plan.begins.size());
  const int first = static_cast<int>(static_cast<long long>(strip) * intervals / plan.strips);
  const int end = static_cast<int>(static_cast<long long>(strip + 1) * intervals / plan.strips);
  // With context, one interval more on either side gives the edge rows their true neighbours.
  const int from = plan.context ? std::max(0, first - 1) : first;
  const int to = plan.context ? std::min(intervals, end + 1) : end;
  const std::string stream = StripStream(bytes, plan, from, to);
  const int keep_begin = (first - from) * plan.interval_rows;
  const int keep_end = std::min(plan.height, end * plan.interval_rows) - from * plan.interval_rows;
  std::vector<std::uint32_t> scratch(static_cast<std::size_t>(plan.width));
  if (out == nullptr) return DecodeStrip(stream, 0, 0, nullptr, stride, scratch.data());  // checked only
  std::uint32_t* rows = out + static_cast<std::ptrdiff_t>(first) * plan.interval_rows * stride;
  return DecodeStrip(stream, keep_begin, keep_end, rows, stride, scratch.data());
}

// Every strip decoded on the plan's threads; rows into `out`, or only checked when it is null.
bool DecodeStrips(std::string_view bytes, const JpegStripPlan& plan, std::uint32_t* out, int stride) {
  if (plan.strips < 1 || plan.threads < 1) return false;
  // The strips are handed out in order to whichever thread is free, so a strip that takes
  // longer (more detail, a busier core) holds no other thread up.
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&] {
    for (int s; !failed.load(std::memory_order_relaxed) && (s = next.fetch_add(1)) < plan.strips;) {
      if (!DecodeOneStrip(bytes, plan, s, out, stride)) failed = true;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < plan.threads; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the ones there take the strips
    }
  }
  work();
  for (std::thread& t : threads) t.join();
  return !failed.load();
}

// The scan's header: the segments from SOI to SOS, of a picture the strips can decode (8-bit,
// Huffman, one scan of all 1 or 3 components). Sets the plan's size, the height field and the
// scan data's start. False for anything else.
bool ReadScanHeader(std::string_view bytes, JpegStripPlan& plan, std::vector<Component>& components,
                    int& restart_interval) {
  bool scan = false;
  WalkJpegMarkers(bytes, [&](const JpegSegment& found) {
    // A marker without a segment, or a segment the bytes cut short, belongs to no such header.
    if (found.length == 0 || !found.Whole()) return false;
    const int marker = found.marker;
    const auto* segment = reinterpret_cast<const unsigned char*>(found.payload.data());
    const std::size_t segment_length = found.payload.size();
    if (marker == 0xC0 || marker == 0xC1) {  // baseline or extended sequential, Huffman
      if (!components.empty() || segment_length < 6 || segment[0] != 8) return false;
      plan.height_field = found.at + 5;
      plan.height = Be16(segment + 1);
      plan.width = Be16(segment + 3);
      const int count = segment[5];
      if ((count != 1 && count != 3) || segment_length < 6 + 3 * static_cast<std::size_t>(count)) return false;
      for (int c = 0; c < count; ++c) {
        const unsigned char* entry = segment + 6 + 3 * c;
        components.push_back({entry[0], entry[1] >> 4, entry[1] & 15});
      }
      return true;
    }
    if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4) {
      return false;  // progressive, lossless, arithmetic coding: decoded whole
    }
    if (marker == 0xDD) {
      if (segment_length < 2) return false;
      restart_interval = Be16(segment);
      return true;
    }
    if (marker == 0xDA) {
      const std::size_t count = segment_length > 0 ? segment[0] : 0;
      if (components.empty() || count != components.size() || segment_length < 1 + 2 * count + 3) return false;
      for (std::size_t c = 0; c < count; ++c) {
        if (segment[1 + 2 * c] != components[c].id) return false;
      }
      const unsigned char* spectral = segment + 1 + 2 * count;
      if (spectral[0] != 0 || spectral[1] != 63 || spectral[2] != 0) return false;
      plan.header_end = found.at + 2 + found.length;
      scan = true;
      return false;
    }
    // Nothing else belongs before the scan of such a picture.
    return marker == 0xC4 || marker == 0xDB || marker == 0xFE || (marker >= 0xE0 && marker <= 0xEF);
  });
  return scan;
}

// The pixel rows a restart interval covers and whether strips need a neighbouring interval
// for the colour smoothing, from the MCU size. Returns the number of intervals the picture
// needs, 0 when its intervals are not whole rows of MCUs.
int PlanIntervals(const std::vector<Component>& components, int restart_interval, JpegStripPlan& plan) {
  int h_max = 1, v_max = 1;
  for (const Component& c : components) {
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) return 0;
    h_max = std::max(h_max, c.h);
    v_max = std::max(v_max, c.v);
  }
  // One component is coded block by block whatever its factors; several, in MCUs.
  const bool single = components.size() == 1;
  const int mcu_width = single ? 8 : 8 * h_max;
  const int mcu_height = single ? 8 : 8 * v_max;
  const int mcus_per_row = (plan.width + mcu_width - 1) / mcu_width;
  const int mcu_rows = (plan.height + mcu_height - 1) / mcu_height;
  if (restart_interval % mcus_per_row != 0) return 0;
  const int rows_per_interval = restart_interval / mcus_per_row;
  plan.interval_rows = rows_per_interval * mcu_height;
  plan.context =
      !single && std::any_of(components.begin(), components.end(), [v_max](const Component& c) { return c.v < v_max; });
  return (mcu_rows + rows_per_interval - 1) / rows_per_interval;
}

// The scan's data, cut at its restart markers; each must come in turn, and the data must
// end with the end marker after exactly the intervals the size asks for.
bool FindIntervals(const unsigned char* p, std::size_t size, int intervals, JpegStripPlan& plan) {
  std::size_t at = plan.header_end;
  plan.begins.push_back(at);
  int expected = 0;
  while (true) {
    const void* found = std::memchr(p + at, 0xFF, size - at);
    if (found == nullptr) return false;
    const std::size_t j = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - p);
    if (j + 1 >= size) return false;
    const int next = p[j + 1];
    if (next == 0x00) {  // a stuffed data byte
      at = j + 2;
    } else if (next == 0xFF) {  // fill before a marker
      at = j + 1;
    } else if (next >= 0xD0 && next <= 0xD7) {
      if (next - 0xD0 != expected % 8 || static_cast<int>(plan.begins.size()) >= intervals) return false;
      ++expected;
      plan.ends.push_back(j);
      plan.begins.push_back(j + 2);
      at = j + 2;
    } else if (next == 0xD9) {
      plan.ends.push_back(j);
      break;
    } else {
      return false;  // another scan, a DNL marker: decoded whole
    }
  }
  return static_cast<int>(plan.begins.size()) == intervals;
}

}  // namespace

std::optional<JpegStripPlan> PlanJpegStrips(std::string_view bytes, int threads) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (threads < 2) return std::nullopt;
  JpegStripPlan plan;
  std::vector<Component> components;
  int restart_interval = 0;
  if (!ReadScanHeader(bytes, plan, components, restart_interval)) return std::nullopt;
  if (plan.width <= 0 || plan.height <= 0 || restart_interval <= 0) return std::nullopt;
  const int intervals = PlanIntervals(components, restart_interval, plan);
  if (intervals <= 0 || !FindIntervals(p, size, intervals, plan)) return std::nullopt;
  plan.threads = std::min(threads, kMaxThreads);
  plan.strips = std::min(plan.threads * kStripsPerThread, intervals / kMinIntervalsPerStrip);
  if (plan.strips < 2) return std::nullopt;
  plan.threads = std::min(plan.threads, plan.strips);
  return plan;
}

bool DecodeJpegStrips(std::string_view bytes, const JpegStripPlan& plan, std::uint32_t* out, int stride) {
  if (out == nullptr || stride < plan.width) return false;
  return DecodeStrips(bytes, plan, out, stride);
}

bool JpegStripsDecode(std::string_view bytes, const JpegStripPlan& plan) { return DecodeStrips(bytes, plan, nullptr, 0); }

}  // namespace vantorel
