#!/usr/bin/env bash
# Runs the benchmarks of an existing build: bash bench/run.sh BUILD_DIR
# Builds nothing (`make bench` builds first). Prints figures; passes or fails nothing, except
# when something it needs is missing. Environment: RUNS, WARMUP (side by side), MIN_TIME
# (seconds per Google benchmark), SKIP_GBENCH=1, SKIP_LOAD=1 or SKIP_SIDE=1 to leave a part out.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: bash bench/run.sh BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# The machine line the figures belong to.
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -sr)"

# The tree is kept between runs, keyed by the generator's contents, so editing it rebuilds.
stamp=$(sha1sum "$here/generate_tree.py" | cut -c1-12)
cache="$build/bench-cache"
data="$cache/tree-$stamp"
root="$data/root"
if [ ! -f "$data/complete" ]; then
  rm -rf "$cache"/tree-*
  mkdir -p "$data"
  echo "Generating the tree in $root ..."
  python3 "$here/generate_tree.py" "$root" "$data" > "$data/stats.json"
  touch "$data/complete"
fi
echo "Tree: $(cat "$data/stats.json")"
files=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["files"])' "$data/stats.json")

if [ "${SKIP_GBENCH:-0}" != 1 ]; then
  for exe in quillane_bench_matching quillane_bench_walk quillane_bench_window; do
    if [ ! -x "$build/bench/$exe" ]; then
      echo "missing $build/bench/$exe: build the bench targets first" >&2
      exit 2
    fi
  done
  echo
  echo "== Matching and folding (time/keyword: one call's time spread over the keywords it tried)"
  "$build/bench/quillane_bench_matching" --benchmark_min_time="${MIN_TIME:-0.5}"
  echo
  echo "== Walk (time/file: per examined file; time/entry: per file of a stretch no mask matches)"
  QUILLANE_BENCH_TMP="$cache" "$build/bench/quillane_bench_walk" --benchmark_min_time="${MIN_TIME:-0.5}"
  echo
  echo "== Window scan (beyond_wait/file: wall time per examined file less the 5 ms wait)"
  "$build/bench/quillane_bench_window"
fi

if [ "${SKIP_LOAD:-0}" != 1 ]; then
  echo
  echo "== Window start with 1,000,000 keywords, against quillane-sigtool list on the same file"
  python3 "$here/window_load.py" "$build" "$cache/window-load"
fi

[ "${SKIP_SIDE:-0}" = 1 ] && exit 0

# hyperfine and fd are for the comparison only: installed here when we may, else left out.
missing=()
command -v hyperfine > /dev/null || missing+=(hyperfine)
command -v fdfind > /dev/null || missing+=(fd-find)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" > /dev/null 2>&1 ||
      echo "could not install ${missing[*]}; going on without" >&2
  elif sudo -n true 2> /dev/null; then
    DEBIAN_FRONTEND=noninteractive sudo -n apt-get install -y -qq "${missing[@]}" > /dev/null 2>&1 ||
      echo "could not install ${missing[*]}; going on without" >&2
  else
    echo "not installed: ${missing[*]} (apt-get install ${missing[*]}); going on without" >&2
  fi
fi

masks=(txt jpeg jpg gif rmvb torrent avi mp4 mpeg rm wmv)
iname=()
fdext=()
for m in "${masks[@]}"; do
  [ ${#iname[@]} -gt 0 ] && iname+=(-o)
  iname+=(-iname "'*.$m'")
  fdext+=(-e "$m")
done
commands=("find -type f=find '$root' -type f")
commands+=("find -iname x11=find '$root' -type f \\( ${iname[*]} \\)")
if command -v fdfind > /dev/null; then
  # fd skips hidden and ignored files by default; the scan skips nothing.
  commands+=("fdfind -e x11=fdfind --hidden --no-ignore --type f ${fdext[*]} . '$root'")
else
  echo "fdfind not available: left out" >&2
fi

# The public pipeline that gives the scan's hits: masks, fold and lower-case, then grep.
if command -v opencc_dict > /dev/null; then
  [ -f "$data/ts.txt" ] || opencc_dict -i /usr/share/opencc/TSCharacters.ocd2 -o "$data/ts.txt" -f ocd2 -t text
  for n in 100 1000 10000; do
    # Keywords as extended expressions: metacharacters escaped, '*' and '?' as wildcards.
    [ -f "$data/regex-$n.txt" ] || python3 -c '
import re, sys
for k in open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1]:
    print("".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in k.lower()))
' "$data/keywords-$n.txt" > "$data/regex-$n.txt"
  done
  pipeline="find '$root' -type f \\( ${iname[*]} \\) | python3 '$here/fold_lower.py' '$data/ts.txt' | grep -E -f '$data/regex-1000.txt'"
  # grep exits 1 when nothing matched; that is a result, not a failure.
  commands+=("pipeline 1000=$pipeline; test \$? -le 1")
else
  echo "opencc_dict not available: the find | fold | grep pipeline is left out" >&2
fi

scan=""
for candidate in "$build/app/quillane-scan" "$build/cli/scan/quillane-scan" "$build/cli/quillane-scan"; do
  if [ -x "$candidate" ]; then scan=$candidate; break; fi
done
if [ -n "$scan" ]; then
  for n in 100 1000 10000; do
    # Exit 1 means hits were found; only 2 and above are failures.
    commands+=("quillane-scan $n=$scan --keywords '$data/keywords-$n.txt' --no-progress '$root' 2> /dev/null; test \$? -le 1")
  done
else
  echo "quillane-scan not built in $build: left out of the comparison"
fi

FILES=$files RATIOS="quillane-scan 1000/find -type f,quillane-scan 1000/pipeline 1000,quillane-scan 10000/quillane-scan 100" \
  python3 "$here/side_by_side.py" "$data" "${commands[@]}"

# Hits of each tool that should agree, and the scan's peak memory on part and all of the tree.
echo
if command -v opencc_dict > /dev/null; then
  echo "pipeline 1000 hits: $(sh -c "$pipeline" | wc -l)"
fi
if [ -n "$scan" ]; then
  part=$(find "$root" -mindepth 1 -maxdepth 1 -type d | sort | head -1)
  for target in "$part" "$root"; do
    python3 - "$scan" "$data/keywords-1000.txt" "$target" << 'PY'
import os, subprocess, sys
scan, keywords, target = sys.argv[1:]
child = subprocess.Popen([scan, "--keywords", keywords, "--no-progress", target],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
hits = sum(1 for _ in child.stdout)
_, status, usage = os.wait4(child.pid, 0)
files = sum(len(f) for _, _, f in os.walk(target))
print("quillane-scan 1000 on %d files: %d hits, exit %d, peak memory %.1f MB"
      % (files, hits, os.waitstatus_to_exitcode(status), usage.ru_maxrss / 1024))
PY
  done
fi
