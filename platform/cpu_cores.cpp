/*
 * Counts the CPUs in the calling thread's affinity mask, falling back to hardware_concurrency and
 * then to 1.
 */
#include "platform/cpu_cores.h"

#include <sched.h>

#include <thread>

namespace vantorel {

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

}  // namespace vantorel
