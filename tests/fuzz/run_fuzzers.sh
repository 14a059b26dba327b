#!/usr/bin/env bash
# Runs every fuzz target in <build>/tests/fuzz for <seconds> each, starting from its seed
# corpus (tests/fuzz/corpus/<target>) and the kept crashers (tests/data/crashers/<target>).
# Each target uses one core: up to [jobs] targets (default: the number of cores) run at once.
set -euo pipefail
build="$1"
seconds="${2:-20}"
jobs="${3:-$(nproc)}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
shopt -s nullglob

# fuzz_one <binary>: runs one target; prints its summary, or its log and why it failed.
fuzz_one() {
  local bin="$1"
  local name work
  name="$(basename "$bin")"
  work="$(mktemp -d)"
  local seeds=()
  [[ -d "$root/tests/fuzz/corpus/$name" ]] && seeds+=("$root/tests/fuzz/corpus/$name")
  [[ -d "$root/tests/data/crashers/$name" ]] && seeds+=("$root/tests/data/crashers/$name")
  if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$work/" \
      "$work" "${seeds[@]}" >"$work/log" 2>&1; then
    tail -40 "$work/log"
    echo "fuzz target $name failed; crashing inputs are in $work" >&2
    return 1
  fi
  # Every sanitizer report is fatal in these builds; a report in the log fails the run all the same.
  if grep -qE 'runtime error:|ERROR: (Address|UndefinedBehavior|Memory)Sanitizer' "$work/log"; then
    grep -E -A20 'runtime error:|ERROR: ' "$work/log" | head -40
    echo "fuzz target $name reported a sanitizer error; the log is in $work" >&2
    return 1
  fi
  echo "-- $name (${seconds}s): $(grep -E '^(Done|#[0-9]+.*DONE)' "$work/log" | tail -1 || true)"
  rm -rf "$work"
}

failed=0
running=0
for bin in "$build"/tests/fuzz/fuzz_*; do
  [[ -x "$bin" && -f "$bin" ]] || continue
  if ((running >= jobs)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$bin" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
