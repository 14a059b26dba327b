#!/usr/bin/env bash
# Installs what is missing, builds the program folder and starts Vantorel.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVANTOREL_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" >/dev/null
exec build/Vantorel/Vantorel "$@"
