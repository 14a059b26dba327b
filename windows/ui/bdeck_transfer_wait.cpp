#include "windows/ui/bdeck_transfer_wait.h"

#include <QEventLoop>
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace vantorel {
namespace {

// The cancel flags of the transfers being waited for (nested waits stack up). Only the
// user-interface thread touches the list.
std::vector<std::shared_ptr<std::atomic<bool>>>& WaitingFlags() {
  static std::vector<std::shared_ptr<std::atomic<bool>>> flags;
  return flags;
}

}  // namespace

void RunTransferWaiting(const TransferWork& work) {
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  WaitingFlags().push_back(cancel);
  QEventLoop loop;
  std::atomic<bool> done{false};
  std::thread worker([&work, &loop, &done, cancel] {
    if (work) work(cancel.get());
    done = true;
    // Posted to the loop on this thread's owner: it ends the wait once the loop runs it.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  if (!done) *cancel = true;  // the loop was ended from outside: the transfer ends too
  worker.join();
  auto& flags = WaitingFlags();
  flags.erase(std::remove(flags.begin(), flags.end(), cancel), flags.end());
}

int CancelWaitingTransfers() {
  for (const auto& flag : WaitingFlags()) *flag = true;
  return static_cast<int>(WaitingFlags().size());
}

bool TransferWaiting() { return !WaitingFlags().empty(); }

AutoSlotOutcome RunBdeckAutomaticSlotWaiting(const AutoBdeckSources& sources) {
  return RunBdeckAutomaticSlot(sources, RunTransferWaiting);
}

}  // namespace vantorel
