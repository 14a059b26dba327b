#!/usr/bin/env bash
# Runs every fuzz target in <build>/tests/fuzz for <seconds> each, starting from its seed
# corpus (tests/fuzz/corpus/<target>) and the kept crashers (tests/data/crashers/<target>).
set -euo pipefail
build="$1"
seconds="${2:-20}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
shopt -s nullglob
for bin in "$build"/tests/fuzz/fuzz_*; do
  [[ -x "$bin" && -f "$bin" ]] || continue
  name="$(basename "$bin")"
  work="$(mktemp -d)"
  seeds=()
  [[ -d "$root/tests/fuzz/corpus/$name" ]] && seeds+=("$root/tests/fuzz/corpus/$name")
  [[ -d "$root/tests/data/crashers/$name" ]] && seeds+=("$root/tests/data/crashers/$name")
  echo "-- $name (${seconds}s)"
  if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$work/" \
      "$work" "${seeds[@]}" >"$work/log" 2>&1; then
    tail -40 "$work/log"
    echo "fuzz target $name failed; crashing inputs are in $work" >&2
    exit 1
  fi
  # Every sanitizer report is fatal in these builds; a report in the log fails the run all the same.
  if grep -qE 'runtime error:|ERROR: (Address|UndefinedBehavior|Memory)Sanitizer' "$work/log"; then
    grep -E -A20 'runtime error:|ERROR: ' "$work/log" | head -40
    echo "fuzz target $name reported a sanitizer error; the log is in $work" >&2
    exit 1
  fi
  grep -E '^(Done|#[0-9]+.*DONE)' "$work/log" | tail -1 || true
  rm -rf "$work"
done
