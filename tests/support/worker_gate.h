#pragma once
// A gate for putting a worker thread's progress in the order a test checks: the first time
// the worker comes to it, the worker waits there until the test opens it; later it passes.
// The test knows the worker is held (WaitArrived) and what it has done so far.
#include <condition_variable>
#include <mutex>

namespace vantorel {

class WorkerGate {
 public:
  // On the worker: held here the first time, until opened.
  void Hold() {
    std::unique_lock lock(mutex_);
    if (arrived_ || open_) return;
    arrived_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  // Blocks until the worker is held (the test's hang guard is CTest's time limit).
  void WaitArrived() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return arrived_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool arrived_ = false;
  bool open_ = false;
};

}  // namespace vantorel
