/*
 * One process-wide atomic flag, read and written from any thread without a lock.
 */
#include "platform/run_guard.h"

#include <atomic>

namespace vantorel {

namespace {
std::atomic<bool> g_exit_pending{false};
}

bool ExitPending() { return g_exit_pending.load(); }
void SetExitPending(bool pending) { g_exit_pending.store(pending); }

}  // namespace vantorel
