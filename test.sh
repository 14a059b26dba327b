#!/usr/bin/env bash
# Installs what is missing, builds (normal and sanitizer builds) and runs every test, then a
# short fuzzing round when fuzz targets exist. Exits non-zero on any failure. Quiet when all
# goes well: build and test logs are shown only for the step that failed.
#   VANTOREL_JOBS          parallel jobs (default: the number of cores)
#   VANTOREL_FUZZ_SECONDS  seconds per fuzz target (default 10)
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs="${VANTOREL_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# step <name> <command...>: runs the command with its output in a log; prints the log on failure.
step() {
  local name="$1"
  shift
  local log="$logs/${name//[^A-Za-z0-9]/_}.log"
  if ! "$@" >"$log" 2>&1; then
    echo "== FAILED: $name" >&2
    tail -n 200 "$log" >&2
    exit 1
  fi
}

# tests <build dir> <name> [env...]: runs CTest and prints its one-line summary.
tests() {
  local dir="$1" name="$2"
  shift 2
  # Twice the jobs: many tests wait on local servers, timers and child programs as much as they compute.
  step "$name" env "$@" ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$((jobs * 2))" --timeout 600
  local summary
  summary="$(grep -E 'tests passed|tests failed' "$logs/${name//[^A-Za-z0-9]/_}.log" | tail -n 1)"
  echo "$name: $summary"
  local failed total
  failed="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")"
  total="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")"
  all_passed=$((all_passed + total - failed))
  all_failed=$((all_failed + failed))
}
all_passed=0
all_failed=0

# The main build is a plain Release build (-O3, whose optimiser warns differently), so one build
# both shows that Release compiles and runs every test.
step "configure" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DVANTOREL_WERROR=ON
step "build" cmake --build build -j "$jobs"
tests build "tests (release build)"

step "configure (sanitizers)" cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_SANITIZE=ON \
  -DVANTOREL_BENCH=OFF -DBUILD_TESTING=ON -DVANTOREL_WERROR=ON
step "build (sanitizers)" cmake --build build-asan -j "$jobs"
# libgdiplus and fontconfig keep caches for the process's life; leaks are checked elsewhere.
tests build-asan "sanitizer tests" ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1


if compgen -G "tests/fuzz/fuzz_*.cpp" >/dev/null; then
  step "configure (fuzz)" cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF -DVANTOREL_WERROR=ON
  step "build (fuzz)" cmake --build build-fuzz -j "$jobs"
  tests/fuzz/run_fuzzers.sh build-fuzz "${VANTOREL_FUZZ_SECONDS:-10}" "$jobs"
fi
echo "== all tests passed"
echo "$all_passed passed, $all_failed failed"
