#pragma once
// The machine's load beside a benchmark's figures: timings taken on a busy machine say little
// without it.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vantorel {

// The 1-minute load average as the counter "load_1min", when the system tells it.
inline void ReportLoadAverage(benchmark::State& state) {
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load_1min"] = load[0];
}

}  // namespace vantorel
