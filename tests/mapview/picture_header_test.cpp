// One header reader for every reader of a picture: the map view's size, the decoders, the
// JPEG strip planner and the recording canvas make the same of each hostile header, and the
// recording canvas takes a picture only when the real canvas's own decoders decode it.
#include "mapview/picture_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapview/jpeg_strips.h"
#include "mapview/map_picture.h"
#include "mapview/recording_canvas.h"
#include "platform/input_limits.h"
#include "tests/support/hostile_pictures.h"

namespace vantorel {
namespace {

using testing::HostilePicture;
using testing::HostilePictures;

TEST(PictureHeaderTest, EveryReaderMakesTheSameOfAHostileHeader) {
  for (const HostilePicture& c : HostilePictures()) {
    SCOPED_TRACE(c.name);
    const PictureSize size = ReadPictureSize(c.bytes);
    EXPECT_EQ(size.width, c.header.width);
    EXPECT_EQ(size.height, c.header.height);
    EXPECT_EQ(DecoderReadsPictureKind(c.bytes), c.ours);
    EXPECT_EQ(PictureDecodes(c.bytes), c.decodes);
    const auto decoded = DecodePicture(c.bytes);
    ASSERT_EQ(decoded.has_value(), c.decodes);
    if (decoded) {
      EXPECT_EQ(decoded->width, c.header.width);
      EXPECT_EQ(decoded->height, c.header.height);
    }
    if (const auto plan = PlanJpegStrips(c.bytes, 4)) {
      EXPECT_EQ(plan->width, c.header.width);
      EXPECT_EQ(plan->height, c.header.height);
    }

    RecordingCanvas canvas(16, 16);
    const int handle = canvas.LoadPictureBytes(c.bytes);
    EXPECT_EQ(handle != 0, c.decodes);
    EXPECT_EQ(canvas.PictureWidth(handle), c.decodes ? c.header.width : 0);
    EXPECT_EQ(canvas.PictureHeight(handle), c.decodes ? c.header.height : 0);
    EXPECT_EQ(canvas.SetBackgroundPicture(c.bytes), c.decodes);
    EXPECT_EQ(canvas.HasBackgroundPicture(), c.decodes);
  }
}

// The tests at the side caps name the constants, so a changed value would pass them all: the
// values are held here.
TEST(PictureHeaderTest, TheSideCapsAre32767) {
  EXPECT_EQ(kMaxCanvasSide, 32767);
  EXPECT_EQ(kMaxPictureSide, 32767);
}

}  // namespace
}  // namespace vantorel
