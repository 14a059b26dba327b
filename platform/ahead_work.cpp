/*
 * Begin and Finish share one mutex, so a Finish that races a Begin joins the thread that Begin
 * just started.
 */
#include "platform/ahead_work.h"

#include <system_error>
#include <utility>

namespace vantorel {

void AheadWork::Begin(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) return;
  try {
    thread_ = std::thread(std::move(work));
  } catch (const std::system_error&) {
  }
}

void AheadWork::Finish() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace vantorel
