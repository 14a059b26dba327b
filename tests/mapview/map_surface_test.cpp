// The anti-aliased map surface: MapImage from the canvas, backup to "Map.png" and refresh.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "mapview/map_picture.h"
#include "mapview/recording_canvas.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "tests/mapview/gdip_surface_test_support.h"

namespace vantorel {
namespace {

void Paint(Canvas& canvas, std::uint32_t seed) {
  const CanvasPixels p = canvas.Pixels();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) p.data[y * p.stride + x] = 0xFF000000u | ((seed + x * 31 + y * 17) & 0xFFFFFF);
  }
  canvas.PixelsChanged();
}

class MapSurfaceTest : public GdipSurfaceTest {
 protected:
  MapSurfaceTest() : GdipSurfaceTest(64, 32, 100, 50) {}
  RecordingCanvas& canvas_ = host_.Recording();
};

TEST_F(MapSurfaceTest, BackupThenRefreshGivesTheSamePixels) {
  Paint(canvas_, 1234);
  const auto before = CanvasPixelCopy(canvas_);
  EXPECT_EQ(BackupMapView(true), 0);
  ASSERT_EQ(services_.CallsOf("message").size(), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "界面备份完成。");
  const auto png = ReadWholeFile(MapPngPath());
  ASSERT_TRUE(png);
  const auto decoded = DecodePicture(*png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, before);

  Paint(canvas_, 999);
  ASSERT_NE(CanvasPixelCopy(canvas_), before);
  Globals().storm_name_label_shown = false;
  RefreshMapView(false);
  EXPECT_EQ(CanvasPixelCopy(canvas_), before);
  EXPECT_EQ(host_.CallsOf("storm_labels").size(), 1u);
  ASSERT_FALSE(host_.CallsOf("labels").empty());
  EXPECT_EQ(host_.CallsOf("labels").back(), "labels 1 0 1");
}

TEST_F(MapSurfaceTest, ReadOnlyMapPngFailsAtStepTwo) {
  Paint(canvas_, 1);
  ASSERT_EQ(BackupMapView(false), 0);
  chmod(MapPngPath().c_str(), 0444);  // refused for every user, root too
  EXPECT_EQ(BackupMapView(true), 2);
  ASSERT_EQ(services_.CallsOf("message").size(), 1u);
  EXPECT_NE(services_.CallsOf("message")[0].text.find("(步骤2)"), std::string::npos);
  EXPECT_FALSE(MapImage.IsEmpty());  // the bitmap holds the canvas even when the save failed
  chmod(MapPngPath().c_str(), 0644);
}

TEST_F(MapSurfaceTest, PrepareKeepsBitmapWhileSizeStays) {
  Paint(canvas_, 5);
  PrepareGdipSurface(false, false);
  ASSERT_FALSE(MapImage.IsEmpty());
  ASSERT_FALSE(MapGraphics.IsEmpty());
  void* first = MapImage.GetNative();
  PrepareGdipSurface(false, false);
  EXPECT_EQ(MapImage.GetNative(), first);  // kept: what was drawn on it stays
  EXPECT_FALSE(MapGraphics.IsEmpty());
  PrepareGdipSurface(true, true);  // both switches: starts again from the canvas
  EXPECT_FALSE(MapImage.IsEmpty());
  canvas_.Resize(80, 40);  // a new scale
  PrepareGdipSurface(false, false);
  EXPECT_EQ(MapImage.GetWidth(), 80);
  EXPECT_EQ(MapImage.GetHeight(), 40);
  EXPECT_TRUE(services_.CallsOf("message").empty());
}

TEST_F(MapSurfaceTest, BackupReleasesTheOldGraphics) {
  Paint(canvas_, 7);
  PrepareGdipSurface(false, false);
  ASSERT_FALSE(MapGraphics.IsEmpty());
  EXPECT_EQ(BackupMapView(false), 0);
  EXPECT_TRUE(MapGraphics.IsEmpty());  // drawers make a new one through PrepareGdipSurface
}

TEST_F(MapSurfaceTest, RefreshWithoutBitmapPaintsOlderFile) {
  Paint(canvas_, 3);
  ASSERT_EQ(BackupMapView(false), 0);
  ReleaseMapDrawingObjects();
  canvas_.ClearCommands();
  RefreshMapView(true);
  EXPECT_FALSE(canvas_.CommandsOf({"load_picture_bytes"}).empty());
  EXPECT_FALSE(canvas_.CommandsOf({"draw_picture"}).empty());
  ASSERT_EQ(services_.CallsOf("message").size(), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "界面刷新完成。");
}

// "Map.png" as only its header: a PNG of `width` x `height` pixels with nothing after.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  for (const std::uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((side >> shift) & 0xFF));
  }
  png.append("\x08\x02\0\0\0\0\0\0\0", 9);  // 8-bit RGB; the checksum is not read for the size
  return png;
}

TEST_F(MapSurfaceTest, AnOlderFileClaimingMoreThanAnyMapIsNotLoaded) {
  struct Case {
    std::uint32_t width, height;
    bool loaded;
  };
  for (const Case& c : {Case{kMaxPictureSide, kMaxPictureSide, false}, Case{100, 18001, false},
                        Case{kMaxPictureSide, 18000, true}, Case{3600, 1800, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    ReleaseMapDrawingObjects();
    ASSERT_TRUE(WriteFileAtomic(MapPngPath(), PngHeaderOnly(c.width, c.height)));
    canvas_.ClearCommands();
    RefreshMapView(false);
    // The recording canvas records every load it is asked for, though a header alone never
    // decodes: only the refusal keeps the load from being asked for.
    EXPECT_EQ(canvas_.CommandsOf({"load_picture_bytes"}).size(), c.loaded ? 1u : 0u);
  }
}

}  // namespace
}  // namespace vantorel
