#!/usr/bin/env bash
# Installs what is missing, builds the program folder and starts Vantorel.
# Arguments are passed on to the program. VANTOREL_JOBS sets the parallel build jobs.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs="${VANTOREL_JOBS:-$(nproc)}"
# The same build folder and options as test.sh, so neither undoes the other's configuration.
echo "== configuring (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DVANTOREL_WERROR=ON >/dev/null
# Only the program folder build/Vantorel/ (the program, its data, colour plug-ins, fonts
# configuration and uninstall programs); tests and benchmarks are left to test.sh. Ninja's
# [done/total] lines show how far the build is.
echo "== building the program folder (build/Vantorel/)"
if ! cmake --build build -j "$jobs" --target program_folder; then
  echo "== build failed" >&2
  exit 1
fi
echo "== starting build/Vantorel/Vantorel"
exec build/Vantorel/Vantorel "$@"
