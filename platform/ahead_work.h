#pragma once
// Work begun on a thread of its own ahead of its first use (at the start, while the splash
// fades in) and waited for where it is used. Joined at the latest when the object goes, so a
// function-local static outlives no thread of its own.
#include <functional>
#include <mutex>
#include <thread>

namespace vantorel {

class AheadWork {
 public:
  AheadWork() = default;
  AheadWork(const AheadWork&) = delete;
  AheadWork& operator=(const AheadWork&) = delete;
  ~AheadWork() { Finish(); }

  // Starts `work` unless work begun earlier has not been waited for. Without a thread to be
  // had nothing starts: the first use then does the work itself, as without this.
  void Begin(std::function<void()> work);
  // Waits for the work begun (if any); returns at once otherwise.
  void Finish();

 private:
  std::mutex mutex_;
  std::thread thread_;
};

}  // namespace vantorel
