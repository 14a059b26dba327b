#pragma once
// Polls a condition another thread or process makes true. The limit only keeps a broken test
// from hanging: it is generous enough for a sanitizer build on two loaded cores (120 s).
#include <chrono>
#include <functional>
#include <thread>

namespace vantorel {

inline bool PollUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace vantorel
