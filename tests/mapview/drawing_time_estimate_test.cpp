#include "mapview/drawing_time_estimate.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_io.h"

namespace vantorel {
namespace {

TEST(DrawingTimeEstimateTest, TextsOfTheTicks) {
  const std::string folder = PrivateTempFolder() + "/eta_ticks";
  MakeDirectoryPath(folder);
  const std::string queued = folder + "/queue.dat";
  WriteFileAtomic(queued, "");
  std::filesystem::resize_file(queued, 10485760);  // sparse: no 10 MB written
  DrawingTimeEstimate estimate;
  estimate.Start({queued}, 1000);
  estimate.WaitForCount();
  // 10485760 bytes queued, 2097152 started in the first 15 s: 1.25 minutes, shown as 1.3
  // (the bytes started in the interval are taken off only after the estimate).
  estimate.AddStarted(2097152);
  EXPECT_EQ(estimate.Tick(16000), "剩余 1.3 分钟 - Kestrava");
  EXPECT_EQ(estimate.BytesRemaining(), 10485760 - 2097152);
  EXPECT_EQ(estimate.BytesDrawn(), 0);
  // No file started during an interval while bytes remain.
  EXPECT_EQ(estimate.Tick(31000), "剩余 1000 分钟以上 - Kestrava");
  // More than 1000 minutes at one byte per 15 s.
  estimate.AddStarted(1);
  EXPECT_EQ(estimate.Tick(46000), "剩余 1000 分钟以上 - Kestrava");
  std::filesystem::remove_all(folder);
}

TEST(DrawingTimeEstimateTest, FullQueueAndMissingFileCount) {
  const std::string folder = PrivateTempFolder() + "/eta";
  MakeDirectoryPath(folder);
  WriteFileAtomic(folder + "/a.dat", std::string(1000, 'x'));
  WriteFileAtomic(folder + "/b.dat", std::string(500, 'x'));
  DrawingTimeEstimate estimate;
  estimate.Start({folder + "/a.dat", folder + "/b.dat", folder + "/missing.dat"}, 0);
  estimate.WaitForCount();
  EXPECT_FALSE(estimate.Counting());
  EXPECT_EQ(estimate.BytesRemaining(), 1499);  // a missing file counts -1
  estimate.AddStarted(1000);
  // 1499 bytes at 1000 bytes per 15 s: 0.37 minutes -> 0.4.
  EXPECT_EQ(estimate.Tick(15000), "剩余 0.4 分钟 - Kestrava");
  EXPECT_EQ(estimate.BytesRemaining(), 499);
  estimate.Stop();
  estimate.Stop();
}

TEST(DrawingTimeEstimateTest, CalculatingWhileCountingAndStopJoins) {
  DrawingTimeEstimate estimate;
  // A long queue of missing paths keeps the worker busy long enough to see it counting;
  // Stop() asks it to end and joins it.
  std::vector<std::string> paths(200000, "/nonexistent/vantorel/queue/file.dat");
  estimate.Start(paths, 0);
  const std::string title = estimate.Tick(15000);
  // Counted so far or not: the tick never blocks on the worker.
  EXPECT_TRUE(title == "正在计算 - Kestrava" || title.rfind("剩余", 0) == 0) << title;
  estimate.Stop();
  EXPECT_FALSE(estimate.Counting());
  // A second run starts clean.
  estimate.Start({}, 5);
  estimate.WaitForCount();
  EXPECT_EQ(estimate.BytesRemaining(), 0);
  EXPECT_EQ(estimate.Tick(10), "剩余 0.0 分钟 - Kestrava");
}

}  // namespace
}  // namespace vantorel
