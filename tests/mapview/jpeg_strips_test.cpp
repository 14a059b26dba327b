// Map pictures decoded in strips: for every kind of picture the planner takes, the pixels are
// exactly those of a decoding of the whole picture, every row written once; pictures it must
// not cut are left to the whole decoding; a damaged one is judged as the whole decoding judges it.
#include "mapview/jpeg_strips.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
// clang-format on
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mapview/map_picture.h"
#include "platform/file_io.h"
#include "tests/support/test_jpeg.h"

namespace vantorel {
namespace {

using testing::JpegShape;
using testing::MakeJpeg;

struct QuietError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// The reference: libjpeg over the whole picture, warnings passed over, as the program's
// whole decoding does.
std::vector<std::uint32_t> DecodeWhole(const std::string& bytes) {
  jpeg_decompress_struct info{};
  QuietError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = [](j_common_ptr i) { std::longjmp(reinterpret_cast<QuietError*>(i->err)->jump, 1); };
  error.manager.emit_message = [](j_common_ptr, int) {};
  std::vector<std::uint32_t> out;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  out.resize(static_cast<std::size_t>(info.output_width) * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(out.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

constexpr std::uint32_t kUnwritten = 0x12345678u;

// Strips into a buffer wider than the picture, pre-filled: every pixel must be written, no
// padding touched.
std::vector<std::uint32_t> DecodeInStrips(const std::string& bytes, const JpegStripPlan& plan, bool* ok) {
  const int stride = plan.width + 3;
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(stride) * plan.height, kUnwritten);
  *ok = DecodeJpegStrips(bytes, plan, buffer.data(), stride);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < plan.height; ++y) {
    const auto row = buffer.begin() + static_cast<std::ptrdiff_t>(y) * stride;
    out.insert(out.end(), row, row + plan.width);
    for (int x = plan.width; x < stride; ++x) EXPECT_EQ(row[x], kUnwritten) << "padding written in row " << y;
  }
  return out;
}

TEST(JpegStripsTest, StripsGiveExactlyTheWholeDecodingsPixels) {
  const JpegShape shapes[] = {
      {333, 517, 3, 2, 2, 1},  // 4:2:0, sizes that are no multiple of the MCU: smoothing across edges
      {400, 300, 3, 2, 1, 1},  // 4:2:2: horizontal subsampling only
      {257, 400, 3, 1, 1, 1},  // 4:4:4
      {300, 401, 1, 1, 1, 1},  // grey, 8-row MCUs
      {320, 640, 3, 2, 2, 2},  // a restart every second MCU row
  };
  for (const JpegShape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " h" + std::to_string(shape.h) +
                 "v" + std::to_string(shape.v) + " c" + std::to_string(shape.components));
    const std::string bytes = MakeJpeg(shape);
    const auto plan = PlanJpegStrips(bytes, 4);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->width, shape.width);
    EXPECT_EQ(plan->height, shape.height);
    EXPECT_EQ(plan->context, shape.components == 3 && shape.v == 2);
    EXPECT_GE(plan->strips, 2);
    bool ok = false;
    const std::vector<std::uint32_t> strips = DecodeInStrips(bytes, *plan, &ok);
    ASSERT_TRUE(ok);
    const std::vector<std::uint32_t> whole = DecodeWhole(bytes);
    ASSERT_EQ(strips.size(), whole.size());
    EXPECT_TRUE(strips == whole) << "pixels differ from the whole decoding";
    // The program's decoder takes this path and gives the same.
    const auto decoded = DecodePicture(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->pixels == whole);
  }
}

TEST(JpegStripsTest, PicturesThatCannotBeCutAreLeftWhole) {
  const JpegShape base{320, 640, 3, 2, 2, 1};
  EXPECT_TRUE(PlanJpegStrips(MakeJpeg(base), 4));
  EXPECT_FALSE(PlanJpegStrips(MakeJpeg(base), 1)) << "one thread gains nothing";

  JpegShape none = base;
  none.restart_rows = 0;
  EXPECT_FALSE(PlanJpegStrips(MakeJpeg(none), 4)) << "no restart markers (a user's own picture)";
  JpegShape part_rows = base;
  part_rows.restart_rows = 0;
  part_rows.restart_mcus = 7;  // intervals that start mid-row
  EXPECT_FALSE(PlanJpegStrips(MakeJpeg(part_rows), 4));
  JpegShape progressive = base;
  progressive.progressive = true;
  EXPECT_FALSE(PlanJpegStrips(MakeJpeg(progressive), 4));
  JpegShape small = base;
  small.height = 64;
  EXPECT_FALSE(PlanJpegStrips(MakeJpeg(small), 4)) << "too few intervals to share";

  const std::string good = MakeJpeg(base);
  // A restart marker out of turn, and a file cut before its end marker.
  std::string swapped = good;
  const std::size_t rst0 = swapped.find("\xFF\xD0");
  ASSERT_NE(rst0, std::string::npos);
  swapped[rst0 + 1] = '\xD1';
  EXPECT_FALSE(PlanJpegStrips(swapped, 4));
  EXPECT_FALSE(PlanJpegStrips(good.substr(0, good.size() - 2), 4));
  EXPECT_FALSE(PlanJpegStrips(good.substr(0, good.size() / 2), 4));
  EXPECT_FALSE(PlanJpegStrips(good.substr(0, 300), 4));
  // Whole decoding still reads what the planner passes over, and refuses what is damaged.
  for (const JpegShape& whole : {none, part_rows, progressive}) {
    const std::string bytes = MakeJpeg(whole);
    const auto decoded = DecodePicture(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->pixels == DecodeWhole(bytes));
  }
  EXPECT_FALSE(DecodePicture(swapped));
}

TEST(JpegStripsTest, ADamagedIntervalIsJudgedByTheWholeDecoding) {
  const std::string good = MakeJpeg({320, 640, 3, 2, 2, 1});
  // Bytes taken out of the middle of an interval: its data runs into the next marker early.
  const auto plan = PlanJpegStrips(good, 4);
  ASSERT_TRUE(plan);
  const std::size_t middle = plan->begins[plan->begins.size() / 2];
  std::string damaged = good.substr(0, middle + 10) + good.substr(middle + 40);
  const auto damaged_plan = PlanJpegStrips(damaged, 4);
  ASSERT_TRUE(damaged_plan) << "the markers are all still there";
  bool ok = true;
  DecodeInStrips(damaged, *damaged_plan, &ok);
  EXPECT_FALSE(ok) << "a strip that meets damage says so";
  // Then the picture goes to the whole decoding, which refuses a damaged one.
  EXPECT_FALSE(DecodePicture(damaged));
}

// Checked without memory for the picture, a JPEG is judged as decoding it judges it: in
// strips where the planner cuts it, whole otherwise or where a strip meets damage.
TEST(JpegStripsTest, CheckingWithoutPixelsJudgesAsTheDecodingDoes) {
  const JpegShape base{320, 640, 3, 2, 2, 1};
  const std::string good = MakeJpeg(base);
  const auto plan = PlanJpegStrips(good, 4);
  ASSERT_TRUE(plan);
  const std::size_t middle = plan->begins[plan->begins.size() / 2];
  std::string swapped = good;
  swapped[swapped.find("\xFF\xD0") + 1] = '\xD1';
  JpegShape none = base;
  none.restart_rows = 0;
  JpegShape progressive = base;
  progressive.progressive = true;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"cut in strips", good},
      {"a damaged interval", good.substr(0, middle + 10) + good.substr(middle + 40)},
      {"a restart marker out of turn", swapped},
      {"no restart markers", MakeJpeg(none)},
      {"progressive", MakeJpeg(progressive)},
      {"grey", MakeJpeg({300, 401, 1, 1, 1, 1})},
      {"cut before its end", good.substr(0, good.size() - 2)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"only its header", good.substr(0, 300)},
  };
  for (const auto& [name, bytes] : cases) {
    const std::optional<bool> checked = JpegDecodes(bytes);
    ASSERT_TRUE(checked) << name;
    EXPECT_EQ(*checked, DecodePicture(bytes).has_value()) << name;
  }
  EXPECT_TRUE(*JpegDecodes(good));
  EXPECT_FALSE(*JpegDecodes(cases[1].second));
  // The strips alone: the same verdict as decoding them into a buffer.
  bool ok = false;
  DecodeInStrips(good, *plan, &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(JpegStripsDecode(good, *plan));
  const auto damaged_plan = PlanJpegStrips(cases[1].second, 4);
  ASSERT_TRUE(damaged_plan);
  EXPECT_FALSE(JpegStripsDecode(cases[1].second, *damaged_plan));
  // Other kinds are not judged here.
  EXPECT_FALSE(JpegDecodes("\x89PNG\r\n\x1A\n and the rest"));
  EXPECT_FALSE(JpegDecodes(""));
}

TEST(JpegStripsTest, TheBuildsMapPicturesRestartAtEveryRowOfMcus) {
  const auto bytes = ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/nasa/nasa_3.jpg");
  ASSERT_TRUE(bytes);
  const auto plan = PlanJpegStrips(*bytes, 4);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->width, 5400);
  EXPECT_EQ(plan->height, 2700);
  EXPECT_EQ(plan->interval_rows, 16);
  const auto decoded = DecodePicture(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->pixels == DecodeWhole(*bytes));
}

}  // namespace
}  // namespace vantorel
