#!/usr/bin/env bash
# Installs what is missing, builds (normal and sanitizer builds) and runs every test.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== sanitizer build (ASan + UBSan)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_SANITIZE=ON -DVANTOREL_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
# libgdiplus and fontconfig keep caches for the process's life; leaks are checked elsewhere.
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs" --timeout 900)

if [[ -f tests/fuzz/CMakeLists.txt ]]; then
  echo "== fuzzing (libFuzzer, short runs)"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
  tests/fuzz/run_fuzzers.sh build-fuzz "${VANTOREL_FUZZ_SECONDS:-20}"
fi
echo "== all tests passed"
