#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, each from a scratch copy of its
# committed seed corpus, as many at once as there are processors. Fails when any target stops
# on a finding; the input that found it is kept in the scratch folder, whose path is printed.
#
# Usage: run-fuzzers.sh [BUILD_DIR] [SECONDS]   (defaults: build/fuzz, 60)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/fuzz}
seconds=${2:-60}
corpus_root=tests/fuzz/corpus
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-fuzz-run.XXXXXX")

# Leaks inside third-party libraries that are known and bounded (see the file) are not findings.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"

# One target, whose report goes to its log folder; fails on a finding.
run_target() {
  local seeds=$1 target binary corpus findings max_len
  target=$(basename "$seeds")
  binary="$build_dir/tests/fuzz/$target"
  corpus="$work/$target/corpus"
  findings="$work/$target/findings"
  mkdir -p "$corpus" "$findings"
  cp "$seeds"/* "$corpus"/
  # Inputs no longer than a target needs to reach all it tests: each run stays short (the
  # keyword targets check every input against a slow literal reference).
  case $target in
    fuzz_keyword_file | fuzz_keyword_matcher) max_len=256 ;;
    fuzz_file_masks) max_len=512 ;;
    # Room for a 64x64 BMP of 24-bit pixels, the largest seed.
    fuzz_picture_decoding) max_len=16384 ;;
    *) max_len=4096 ;;
  esac
  {
    echo "== $target: ${seconds}s from $(ls "$corpus" | wc -l) seeds, inputs up to $max_len bytes"
    # New inputs go to the scratch corpus only; the seeds in the tree stay as committed. Files
    # a target writes for itself land in the scratch folder too (libFuzzer exits without
    # cleanup).
    if TMPDIR="$work/$target" "$binary" -max_total_time="$seconds" -max_len="$max_len" \
        -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" >"$work/$target/log" 2>&1; then
      grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|#[0-9]+ +DONE)' \
        "$work/$target/log" || true
    else
      echo "run-fuzzers: $target found a fault; log and input in $work/$target"
      tail -n 40 "$work/$target/log"
      return 1
    fi
  } >"$work/$target.report" 2>&1
}

for seeds in "$corpus_root"/*/; do
  binary="$build_dir/tests/fuzz/$(basename "$seeds")"
  if [ ! -x "$binary" ]; then
    echo "run-fuzzers: $binary is missing (build the fuzz preset first)" >&2
    exit 2
  fi
done

# As many targets at once as there are processors: each runs on one.
slots=${FUZZ_JOBS:-$(nproc)}
declare -A running=()
failed=()
# The report of the target run by `pid`, which ended with `status`.
reap() {
  local pid=$1 status=$2 target=${running[$1]}
  if [ "$status" -eq 0 ]; then cat "$work/$target.report"; else
    cat "$work/$target.report" >&2
    failed+=("$target")
  fi
  unset "running[$pid]"
}
done_pid=
for seeds in "$corpus_root"/*/; do
  while [ ${#running[@]} -ge "$slots" ]; do
    status=0
    wait -n -p done_pid "${!running[@]}" || status=$?
    reap "$done_pid" "$status"
  done
  run_target "$seeds" &
  running[$!]=$(basename "$seeds")
done
for pid in "${!running[@]}"; do
  status=0
  wait "$pid" || status=$?
  reap "$pid" "$status"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzzers: faults found by: ${failed[*]}" >&2
  exit 1
fi
rm -rf "$work"
echo "run-fuzzers: every target ran ${seconds}s without a finding"
