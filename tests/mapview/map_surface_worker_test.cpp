// The anti-aliased surface over its kept buffer and with "Map.png" written on the worker, as in
// the program: MapImage draws straight into the buffer, the paint-back is at once and the
// cache follows with the same pixels, what is drawn after a save is not in it, and a failed
// save is reported once it is known.
#include <gtest/gtest.h>

#include <memory>

#include "mapview/draw/drawing_driver.h"
#include "mapview/draw/gdip_anti_aliased_layer.h"
#include "mapview/map_picture.h"
#include "tests/mapview/gdip_surface_test_support.h"
#include "tests/support/worker_gate.h"

namespace vantorel {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

bool White(std::uint32_t colour) { return (colour & 0xFFFFFF) == 0xFFFFFF; }

std::vector<std::uint32_t> FileWords(const std::string& path) {
  const auto decoded = DecodePicture(ReadWholeFile(path).value_or(""));
  return decoded ? decoded->pixels : std::vector<std::uint32_t>{};
}

class MapSurfaceWorkerTest : public GdipSurfaceTest {
 protected:
  MapSurfaceWorkerTest(int width = 200, int height = 100) : GdipSurfaceTest(width, height, 1000, 600) {}
  void SetUp() override {
    GdipSurfaceTest::SetUp();
    const CanvasPixels p = canvas().Pixels();
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) p.data[y * p.stride + x] = 0xFFFFFFFFu;
    }
    canvas().PixelsChanged();
    MapPngCache().SetOnWorker(true);
  }
  void TearDown() override {
    if (gate_) gate_->Open();  // a failed check leaves no worker held
    MapPngCache().WaitAll();
    MapPngCache().SetPauseForTesting(nullptr);
    MapPngCache().SetOnWorker(false);
    MapPngCache().SetCopyLimit(kMapPngCopyLimitBytes);
    MapPngCache().SetLaterSaveComing(false);
    MapPngCache().TakeFailures();
    ReleaseMapSurface();
    GdipSurfaceTest::TearDown();
  }
  Canvas& canvas() { return host_.MapCanvas(); }
  // Holds the next save the worker takes, under way, until the drawing that changes its pixels
  // waits for it (or the test opens the gate).
  WorkerGate& HoldNextSaveUnderWay() {
    gate_ = std::make_shared<WorkerGate>();
    MapPngCache().SetPauseForTesting([gate = gate_](MapPngPause at) {
      if (at == MapPngPause::kCallerWaits) gate->Open();
      if (at == MapPngPause::kSaveUnderWay) gate->Hold();
    });
    return *gate_;
  }

  GdipAntiAliasedLayer layer_;
  std::shared_ptr<WorkerGate> gate_;
};

TEST_F(MapSurfaceWorkerTest, MapImageDrawsIntoTheKeptBuffer) {
  PrepareGdipSurface(false, false);
  const std::shared_ptr<const MapPixels> pixels = MapImagePixels();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(MapImage.PixelsDrawnInto(), pixels->Data());
  layer_.DrawLine(kRed, 3.0f, false, 10.0f, 50.0f, 190.0f, 50.0f);
  MapImagePixels();  // flushed
  EXPECT_EQ(pixels->Data()[50 * 200 + 100], 0xFFFF0000u) << "drawn in place";
  EXPECT_EQ(pixels->Data()[10 * 200 + 100], 0xFFFFFFFFu);
  // A backup at the same size fills the same memory again from the canvas.
  EXPECT_EQ(BackupMapView(false), 0);
  EXPECT_EQ(MapImagePixels().get(), pixels.get());
  EXPECT_EQ(pixels->Data()[50 * 200 + 100], 0xFFFFFFFFu);
  WaitForMapPng();
}

TEST_F(MapSurfaceWorkerTest, PaintBackIsAtOnceAndTheCacheFollowsWithTheSamePixels) {
  layer_.Prepare(true, false);
  layer_.DrawLine(kRed, 3.0f, false, 10.0f, 50.3f, 190.0f, 50.3f);
  std::string status;
  ASSERT_TRUE(layer_.SaveAndPaintBack(canvas(), true, &status)) << status;
  EXPECT_FALSE(White(canvas().Pixel(100, 50)));
  WaitForMapPng();
  EXPECT_EQ(FileWords(MapPngPath()), CanvasPixelCopy(canvas()));
  EXPECT_EQ(ReadWholeFile(GdipTempFilePath()), ReadWholeFile(MapPngPath()));
  ReportMapPngFailures();
  EXPECT_TRUE(services_.CallsOf("message").empty());
}

TEST_F(MapSurfaceWorkerTest, WhileTheRunsOwnSaveIsComingAPaintBackWritesNoFile) {
  MapPngCache().SetLaterSaveComing(true);
  layer_.Prepare(true, false);
  layer_.DrawLine(kRed, 3.0f, false, 10.0f, 50.3f, 190.0f, 50.3f);
  std::string status;
  ASSERT_TRUE(layer_.SaveAndPaintBack(canvas(), true, &status)) << status;
  EXPECT_FALSE(White(canvas().Pixel(100, 50))) << "painted at once";
  WaitForMapPng();
  EXPECT_FALSE(FileExists(MapPngPath())) << "the run's last save takes its place";
  // Without a paint-back the save is all there is: it is written.
  ASSERT_TRUE(layer_.SaveAndPaintBack(canvas(), false, &status)) << status;
  WaitForMapPng();
  EXPECT_EQ(FileWords(MapPngPath()), CanvasPixelCopy(canvas()));
  // The run's own save, once it has come, writes what the canvas shows.
  ASSERT_TRUE(RemoveFile(MapPngPath()));
  MapPngCache().SetLaterSaveComing(false);
  layer_.Prepare(true, false);
  layer_.DrawLine(kBlue, 3.0f, false, 10.0f, 80.3f, 190.0f, 80.3f);
  ASSERT_TRUE(layer_.SaveAndPaintBack(canvas(), true, &status)) << status;
  WaitForMapPng();
  EXPECT_FALSE(White(canvas().Pixel(100, 80)));
  EXPECT_EQ(FileWords(MapPngPath()), CanvasPixelCopy(canvas()));
  ReportMapPngFailures();
  EXPECT_TRUE(services_.CallsOf("message").empty());
}

// A map of 3000 x 1500 pixels.
class LargeMapSurfaceWorkerTest : public MapSurfaceWorkerTest {
 protected:
  LargeMapSurfaceWorkerTest() : MapSurfaceWorkerTest(3000, 1500) {}
};

TEST_F(LargeMapSurfaceWorkerTest, WhatIsDrawnAfterASaveIsNotInIt) {
  // A copy for the save, or (no room for copies) the save waited for before drawing goes on.
  for (const std::size_t limit : {kMapPngCopyLimitBytes, std::size_t{0}}) {
    SCOPED_TRACE(limit);
    MapPngCache().SetCopyLimit(limit);
    ReleaseMapSurface();
    layer_.Prepare(false, false);
    layer_.DrawLine(kRed, 3.0f, false, 10.0f, 300.0f, 2990.0f, 300.0f);
    // The save is still under way when the drawing goes on.
    WorkerGate& under_way = HoldNextSaveUnderWay();
    std::string status;
    ASSERT_TRUE(layer_.SaveAndPaintBack(canvas(), false, &status)) << status;
    under_way.WaitArrived();
    layer_.Prepare(false, false);
    layer_.DrawLine(kBlue, 3.0f, false, 10.0f, 1200.0f, 2990.0f, 1200.0f);
    EXPECT_TRUE(under_way.IsOpen()) << "the drawing went on without a word to the save";
    under_way.Open();
    WaitForMapPng();
    const std::vector<std::uint32_t> saved = FileWords(MapPngPath());
    ASSERT_EQ(saved.size(), 3000u * 1500u);
    EXPECT_FALSE(White(saved[300 * 3000 + 1500]));
    EXPECT_TRUE(White(saved[1200 * 3000 + 1500])) << "the later line is not in the earlier save";
    EXPECT_FALSE(White(MapImagePixels()->Data()[1200 * 3000 + 1500]));
  }
}

TEST_F(LargeMapSurfaceWorkerTest, ADrawingRunEndsWithTheCacheOfItsLastPicture) {
  ASSERT_TRUE(WriteFileAtomic(Path("Settings.ini"), "[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoDraw=1\r\n"));
  AppOptions().view_mode = ViewMode::kVksr;
  AppOptions().radii = RadiiDrawing::kAll;
  ASSERT_TRUE(WriteFileAtomic(Path("a.rad"), "2023010100+0 12.3 140.5 34 600,600,400,500\r\n"));
  ASSERT_TRUE(WriteFileAtomic(Path("b.rad"), "2023010100+0 30.0 150.0 34 300,300,300,300\r\n"));
  SetAntiAliasedLayer(&layer_);
  Globals().open_file_queue = {Path("a.rad"), Path("b.rad")};
  DrawQueuedFiles();
  SetAntiAliasedLayer(nullptr);
  WaitForMapPng();
  EXPECT_EQ(FileWords(MapPngPath()), CanvasPixelCopy(canvas())) << "the run's last save is what the file holds";
  ReportMapPngFailures();
  EXPECT_TRUE(services_.CallsOf("message").empty());

  // After the run, saves are written again whatever changes under them.
  const std::shared_ptr<const MapPixels> pixels = MapImagePixels();
  const std::vector<std::uint32_t> asked(pixels->Data(), pixels->Data() + 3000 * 1500);
  MapPngCache().Save({pixels, Path("after.png"), "", false, 1});
  layer_.Prepare(false, false);
  layer_.DrawLine(kBlue, 3.0f, false, 10.0f, 1200.0f, 2990.0f, 1200.0f);
  WaitForMapPng();
  EXPECT_TRUE(FileWords(Path("after.png")) == asked);
}

TEST_F(MapSurfaceWorkerTest, ASaveThatFailsOnTheWorkerIsReportedOnceItIsKnown) {
  ASSERT_TRUE(WriteFileAtomic(MapPngPath(), "older cache"));
  Globals().gdip_temp_file = Path("no such folder/gdip.png");
  layer_.Prepare(true, false);
  layer_.DrawLine(kRed, 3.0f, false, 10.0f, 50.0f, 190.0f, 50.0f);
  std::string status;
  EXPECT_TRUE(layer_.SaveAndPaintBack(canvas(), true, &status)) << "the outcome is not known yet";
  EXPECT_FALSE(White(canvas().Pixel(100, 50))) << "the picture in memory is painted at once";
  WaitForMapPng();
  ReportMapPngFailures();
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(
      messages[0].text.rfind("GDI+模式下绘画出现问题。内存不足是可能导致出现问题的原因之一。\r\n问题描述：\r\n", 0), 0u)
      << messages[0].text;
  EXPECT_EQ(ReadWholeFile(MapPngPath()), "older cache");
  ReportMapPngFailures();
  EXPECT_EQ(services_.CallsOf("message").size(), 1u);
}

TEST_F(MapSurfaceWorkerTest, ABackupWithMessagesWaitsForItsFile) {
  EXPECT_EQ(BackupMapView(true), 0);
  ASSERT_EQ(services_.CallsOf("message").size(), 1u);
  EXPECT_EQ(services_.CallsOf("message")[0].text, "界面备份完成。");
  EXPECT_EQ(FileWords(MapPngPath()), CanvasPixelCopy(canvas())) << "written when the user hears of it";
}

}  // namespace
}  // namespace vantorel
