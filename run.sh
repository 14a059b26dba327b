#!/usr/bin/env bash
# Installs what is missing, builds the program folder and starts Vantorel.
# Arguments are passed on to the program. VANTOREL_JOBS sets the parallel build jobs.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs="${VANTOREL_JOBS:-$(nproc)}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# The same build folder and options as test.sh, so neither undoes the other's configuration;
# the whole build, so every file of the program folder is in place.
if ! { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DVANTOREL_WERROR=ON &&
  cmake --build build -j "$jobs"; } >"$log" 2>&1; then
  tail -n 200 "$log" >&2
  echo "== build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
exec build/Vantorel/Vantorel "$@"
