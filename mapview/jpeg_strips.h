#pragma once
// The large map pictures decoded on several cores. The build's map generator writes a restart
// marker at the start of every row of MCUs; there the decoder's state starts afresh, so the
// scan can be cut at those markers into strips that are decoded each on a thread of its own,
// straight into the rows of the caller's buffer. With vertically subsampled colour a strip is
// decoded from one MCU row before it to one MCU row after it, so the smoothing of the colour
// across its edges sees the same neighbours as a decoding of the whole picture: the pixels
// are exactly the same. A picture without such markers (a user's own) is not planned, and the
// caller decodes it whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantorel {

struct JpegStripPlan {
  int width = 0;
  int height = 0;
  int interval_rows = 0;            // pixel rows a restart interval covers
  bool context = false;             // colour subsampled vertically: strips overlap by an interval
  std::size_t header_end = 0;       // the bytes before the scan's data (SOI .. SOS)
  std::size_t height_field = 0;     // where the frame header holds the height
  std::vector<std::size_t> begins;  // each restart interval's data
  std::vector<std::size_t> ends;
  int strips = 0;   // strips, handed out in order to the threads
  int threads = 0;  // threads decoding them, the caller's among them
};

// A plan for `threads` threads when the bytes are a baseline JPEG (8-bit, Huffman, one scan of
// 1 or 3 components) whose restart intervals are whole rows of MCUs, with every marker where
// it belongs, and large enough to be worth it; nullopt otherwise.
std::optional<JpegStripPlan> PlanJpegStrips(std::string_view bytes, int threads);

// Decodes the planned picture into 0xFFRRGGBB words (bytes B, G, R, A), row 0 at `out`,
// `stride` words a row. False when any strip fails or its data is damaged (rows then partial):
// the caller decodes the picture whole instead, as it would any other.
bool DecodeJpegStrips(std::string_view bytes, const JpegStripPlan& plan, std::uint32_t* out, int stride);

// Whether DecodeJpegStrips would succeed, found with no buffer for the picture: each row is
// decoded into a row of scratch and let go of.
bool JpegStripsDecode(std::string_view bytes, const JpegStripPlan& plan);

}  // namespace vantorel
