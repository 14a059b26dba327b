// The real canvas and the recording canvas the drawer tests run on take and refuse the same
// hostile pictures, at the same size; only a kind Qt's readers alone read is the real
// canvas's to take.
#include <gtest/gtest.h>

#include "mapview/recording_canvas.h"
#include "mapview/ui/qt_canvas.h"
#include "tests/support/hostile_pictures.h"

namespace vantorel {
namespace {

using testing::HostilePicture;
using testing::HostilePictures;

TEST(CanvasPictureTest, BothCanvasesTakeTheSameHostilePictures) {
  for (const HostilePicture& c : HostilePictures()) {
    SCOPED_TRACE(c.name);
    QtCanvas real(nullptr, 16, 16);
    RecordingCanvas recording(16, 16);
    const int real_handle = real.LoadPictureBytes(c.bytes);
    const int recording_handle = recording.LoadPictureBytes(c.bytes);
    EXPECT_EQ(real_handle != 0, c.decodes || c.qt_only);
    EXPECT_EQ(recording_handle != 0, c.decodes);
    if (c.decodes) {
      EXPECT_EQ(real.PictureWidth(real_handle), c.header.width);
      EXPECT_EQ(real.PictureHeight(real_handle), c.header.height);
      EXPECT_EQ(recording.PictureWidth(recording_handle), c.header.width);
      EXPECT_EQ(recording.PictureHeight(recording_handle), c.header.height);
    }
  }
}

}  // namespace
}  // namespace vantorel
