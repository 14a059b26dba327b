#pragma once
// The remaining drawing time shown in the main window's title while a run works through
// its queue: a worker adds up the sizes of the queued files (its own copy of the paths),
// and every 15 s the title shows the bytes left divided by the rate at which files were
// started during the interval. The clock is passed in, so the texts are testable.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantorel {

class DrawingTimeEstimate {
 public:
  DrawingTimeEstimate() = default;
  ~DrawingTimeEstimate();
  DrawingTimeEstimate(const DrawingTimeEstimate&) = delete;
  DrawingTimeEstimate& operator=(const DrawingTimeEstimate&) = delete;

  // Start of a run: the counters are zeroed, the interval starts at now_ms and the
  // counting worker starts over `paths`. A worker of an earlier run is stopped first.
  void Start(std::vector<std::string> paths, std::int64_t now_ms);
  // A file of this many bytes is about to be drawn.
  void AddStarted(std::int64_t bytes);
  // The 15 s tick: the title text, then the interval restarts at now_ms (unless the sizes
  // are still being counted, when only the calculating text is given).
  std::string Tick(std::int64_t now_ms);
  // End of a run: asks the worker to stop and joins it. Safe to call twice.
  void Stop();

  bool Counting() const { return counting_.load(); }
  std::int64_t BytesRemaining() const { return bytes_remaining_.load(); }
  std::int64_t BytesDrawn() const { return bytes_drawn_.load(); }
  // Waits for the worker to finish on its own (tests).
  void WaitForCount();

 private:
  void Count(std::vector<std::string> paths);

  std::atomic<std::int64_t> interval_start_{0};
  std::atomic<std::int64_t> bytes_remaining_{0};
  std::atomic<std::int64_t> bytes_drawn_{0};
  std::atomic<bool> counting_{false};
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

// The size the counter adds for one path: its size in bytes, -1 when it cannot be found.
std::int64_t QueuedFileSize(const std::string& path);

// The title's text for `minutes` left (one decimal), or for too long.
std::string RemainingTitle(double minutes, bool too_long);
// The main window's own title ("main.title", "Kestrava").
std::string MainTitle();

// The one estimate of the program's drawing runs (user-interface thread).
DrawingTimeEstimate& RunTimeEstimate();

}  // namespace vantorel
