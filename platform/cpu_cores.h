#pragma once
// How many cores this process may run on: the affinity mask (taskset, a container's cpuset)
// counts, not the machine's total, so work split into parallel parts never oversubscribes.

namespace vantorel {

// At least 1.
int UsableCores();

}  // namespace vantorel
