// Work begun ahead on a thread of its own: one at a time, waited for by Finish, and joined
// when the object goes even when nobody waited.
#include "platform/ahead_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace vantorel {
namespace {

TEST(AheadWork, OneAtATimeWaitedForAndJoinedAtTheEnd) {
  std::atomic<int> runs{0};
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  {
    AheadWork work;
    work.Finish();  // nothing begun: returns at once
    work.Begin([&] {
      open.wait();
      ++runs;
    });
    work.Begin([&] { runs += 100; });  // the first is still running: nothing starts
    gate.set_value();
    work.Finish();
    EXPECT_EQ(runs.load(), 1);
    work.Begin([&] { ++runs; });  // waited for: the next one starts
  }  // joined here
  EXPECT_EQ(runs.load(), 2);
}

}  // namespace
}  // namespace vantorel
