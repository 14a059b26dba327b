/*
 * A worker started by Start sums the queued files' sizes into bytes_remaining_ while the caller
 * reports each file it begins through AddStarted. Tick turns the bytes left and those started
 * since the last tick into minutes, then deducts the started bytes and restarts the interval.
 * Start and the destructor both stop any earlier worker first.
 */
#include "mapview/drawing_time_estimate.h"

#include <filesystem>

#include "platform/text.h"
#include "state/language.h"

namespace vantorel {

std::int64_t QueuedFileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // A missing or unreadable file adds -1, so each such path lowers the total by one byte.
  if (error) return -1;
  return static_cast<std::int64_t>(size);
}

std::string MainTitle() { return Translate("main.title", "Kestrava"); }

std::string RemainingTitle(double minutes, bool too_long) {
  const std::string head = too_long ? Translate("main.remaining_too_long", "剩余 1000 分钟以上")
                                    : TranslateFormat("main.remaining", "剩余 %.1f 分钟", {minutes});
  return head + " - " + MainTitle();
}

DrawingTimeEstimate::~DrawingTimeEstimate() { Stop(); }

void DrawingTimeEstimate::Start(std::vector<std::string> paths, std::int64_t now_ms) {
  // Assigning over a joinable std::thread terminates the program, so the old worker is joined
  // first.
  Stop();
  bytes_remaining_ = 0;
  bytes_drawn_ = 0;
  interval_start_ = now_ms;
  cancel_ = false;
  counting_ = true;  // set before the worker runs, so the first tick never misses it
  worker_ = std::thread(&DrawingTimeEstimate::Count, this, std::move(paths));
}

void DrawingTimeEstimate::Count(std::vector<std::string> paths) {
  for (const std::string& path : paths) {
    if (cancel_.load()) break;
    bytes_remaining_ += QueuedFileSize(path);
  }
  counting_ = false;
}

void DrawingTimeEstimate::AddStarted(std::int64_t bytes) { bytes_drawn_ += bytes; }

std::string DrawingTimeEstimate::Tick(std::int64_t now_ms) {
  // While counting, neither the counters nor the interval start are reset, so started bytes and
  // elapsed time keep adding up from Start until the first tick after counting ends.
  if (counting_.load()) return Translate("main.calculating", "正在计算") + " - " + MainTitle();
  const std::int64_t remaining = bytes_remaining_.load();
  const std::int64_t drawn = bytes_drawn_.load();
  const std::int64_t elapsed = now_ms - interval_start_.load();
  std::string title;
  if (drawn <= 0 || elapsed <= 0) {
    // No file started (or no time passed): nothing to measure a rate by.
    title = remaining > 0 ? RemainingTitle(0, true) : RemainingTitle(0, false);
  } else {
    const double rate = static_cast<double>(drawn) / static_cast<double>(elapsed);  // bytes per ms
    // For example, 600,000,000 bytes left and 10,000,000 started in 15,000 ms give 666.7 bytes/ms,
    // 900,000 ms and 15.0 minutes.
    const double minutes = RoundHalfAway(static_cast<double>(remaining) / rate / 60000.0, 1);
    title = RemainingTitle(minutes, minutes - 1000.0 > kTolerance);
  }
  bytes_remaining_ = remaining - drawn;
  bytes_drawn_ = 0;
  interval_start_ = now_ms;
  return title;
}

void DrawingTimeEstimate::Stop() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  counting_ = false;
}

void DrawingTimeEstimate::WaitForCount() {
  if (worker_.joinable()) worker_.join();
}

DrawingTimeEstimate& RunTimeEstimate() {
  static DrawingTimeEstimate estimate;
  return estimate;
}

}  // namespace vantorel
