#!/usr/bin/env bash
# Runs the benchmarks of an existing build: bash bench/run.sh BUILD_DIR
# Builds nothing (`make bench` builds first). Prints figures; passes or fails nothing, except
# when something it needs is missing. Environment: RUNS, WARMUP (side by side), MIN_TIME
# (seconds per Google benchmark), SKIP_GBENCH=1, SKIP_LOAD=1, SKIP_DEEP=1, SKIP_ARCHIVES=1,
# SKIP_CONTENT=1 or SKIP_SIDE=1 to leave a part out (content.sh names its own).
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

# The trees are kept between runs, keyed by the generator's contents, so editing it rebuilds:
# the usual one (2,090 folders) and one of as many files in ten times the folders.
stamp=$(sha1sum "$here/generate_tree.py" | cut -c1-12)
cache="$build/bench-cache"
for old in "$cache"/tree-*; do
  if [[ -e $old && $old != *-"$stamp" ]]; then rm -rf "$old"; fi
done
make_tree() { # make_tree DATA [--many-folders]
  local data=$1
  shift
  if [ ! -f "$data/complete" ]; then
    mkdir -p "$data"
    echo "Generating the tree in $data/root ..."
    python3 "$here/generate_tree.py" "$data/root" "$data" "$@" > "$data/stats.json"
    touch "$data/complete"
  fi
  echo "Tree $data: $(cat "$data/stats.json")"
}
data="$cache/tree-$stamp"
folders_data="$cache/tree-folders-$stamp"
make_tree "$data"
[ "${SKIP_SIDE:-0}" = 1 ] || make_tree "$folders_data" --many-folders

if [ "${SKIP_GBENCH:-0}" != 1 ]; then
  for exe in quillane_bench_matching quillane_bench_keyword_set quillane_bench_walk quillane_bench_content quillane_bench_window; do
    if [ ! -x "$build/bench/$exe" ]; then
      echo "missing $build/bench/$exe: build the bench targets first" >&2
      exit 2
    fi
  done
  echo
  echo "== Matching and folding (time/keyword: one call's time spread over the keywords it tried)"
  "$build/bench/quillane_bench_matching" --benchmark_min_time="${MIN_TIME:-0.5}"
  echo
  echo "== Keyword lists (compiling: time and memory; wildcard keywords no filter settles: time per file)"
  "$build/bench/quillane_bench_keyword_set" --benchmark_min_time="${MIN_TIME:-0.5}"
  echo
  echo "== Walk (time/file: per examined file; time/entry: per file of a stretch no mask matches)"
  QUILLANE_BENCH_TMP="$cache" "$build/bench/quillane_bench_walk" --benchmark_min_time="${MIN_TIME:-0.5}"
  echo
  echo "== Content classifier (one picture on one core, per processor level; the input's resize)"
  "$build/bench/quillane_bench_content" --benchmark_min_time="${MIN_TIME:-0.5}"
  echo
  echo "== Window scan (wall time per examined file less the 5 ms wait)"
  "$build/bench/quillane_bench_window"
  echo
  echo "== Review window over 1,000 picture hits (opening, scrolling, the longest unserved pass)"
  "$build/bench/quillane_bench_review_window"
  # The Windows window under Wine, when `make windows` has built it.
  windows_build=$here/../build/windows
  if [ -x "$windows_build/bench/quillane_bench_window.exe" ]; then
    echo "== Window scan on Windows, under Wine"
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$here/../scripts/wine-run.sh" \
      "$windows_build/wineprefix" "$windows_build/bench/quillane_bench_window.exe"
  fi
fi

if [ "${SKIP_LOAD:-0}" != 1 ]; then
  echo
  echo "== Window start with 1,000,000 keywords, against quillane-sigtool list on the same file"
  python3 "$here/window_load.py" "$build" "$cache/window-load"
  echo
  echo "== quillane-scan start (an empty folder) with 1,000,000 and 1,000 keywords, against quillane-sigtool list"
  python3 "$here/scan_start.py" "$build" "$cache/window-load"
fi

scan=""
for candidate in "$build/app/quillane-scan" "$build/cli/scan/quillane-scan"; do
  if [ -x "$candidate" ]; then scan=$candidate; break; fi
done
[ -n "$scan" ] || echo "quillane-scan not built in $build: left out of the comparisons"

if [ "${SKIP_DEEP:-0}" != 1 ] && [ -n "$scan" ]; then
  echo
  echo "== Deep trees: quillane-scan with one thread and with several"
  python3 "$here/deep_tree.py" "$scan" "$cache/deep"
fi

if [ "${SKIP_ARCHIVES:-0}" != 1 ] && [ -n "$scan" ]; then
  echo
  echo "== Archives: quillane-scan --archives on 200 archives beside bsdtar -tf, then bombs"
  python3 "$here/archives.py" "$scan" "$cache/archives"
fi

if [ "${SKIP_CONTENT:-0}" != 1 ]; then
  bash "$here/content.sh" "$build" "$cache/content" "$scan"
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

floor="$build/bench/quillane_bench_getdents_floor"

# side_by_side DATA: every tool on the tree in DATA/root, with the keyword lists of $data.
side_by_side() {
  local tree=$1 root=$1/root files commands=()
  files=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["files"])' "$tree/stats.json")
  echo
  echo "== Side by side on $(cat "$tree/stats.json")"
  [ -x "$floor" ] && commands+=("getdents floor=$floor '$root'" "getdents floor -j2=$floor '$root' 2")
  commands+=("find -type f=find '$root' -type f")
  commands+=("find -iname x11=find '$root' -type f \\( ${iname[*]} \\)")
  if command -v fdfind > /dev/null; then
    # fd skips hidden and ignored files by default; the scan skips nothing.
    for j in 1 2; do
      commands+=("fdfind -j$j -e x11=fdfind -j$j --hidden --no-ignore --type f ${fdext[*]} . '$root'")
    done
  else
    echo "fdfind not available: left out" >&2
  fi
  # The public pipeline that gives the scan's hits: masks, fold and lower-case, then grep.
  if [ -f "$data/ts.txt" ]; then
    commands+=("pipeline 1000=find '$root' -type f \\( ${iname[*]} \\) | python3 '$here/fold_lower.py' '$data/ts.txt' | grep -E -f '$data/regex-1000.txt'; test \$? -le 1")
  fi
  if [ -n "$scan" ]; then
    # Exit 1 means hits were found; only 2 and above are failures.
    for run in "1 100" "1 1000" "1 10000" "2 100" "2 1000" "2 10000"; do
      set -- $run
      commands+=("quillane-scan -j$1 $2=$scan --jobs $1 --keywords '$data/keywords-$2.txt' --no-progress '$root' 2> /dev/null; test \$? -le 1")
    done
  fi
  FILES=$files RATIOS="quillane-scan -j1 1000/getdents floor,quillane-scan -j2 1000/getdents floor -j2,quillane-scan -j2 1000/fdfind -j2 -e x11,quillane-scan -j1 10000/quillane-scan -j1 100,quillane-scan -j2 10000/quillane-scan -j2 100" \
    python3 "$here/side_by_side.py" "$tree" "${commands[@]}"
  if [ -n "$scan" ]; then
    for j in 1 2; do
      python3 - "$scan" "$data/keywords-1000.txt" "$root" "$j" << 'PY'
import os, subprocess, sys
scan, keywords, target, jobs = sys.argv[1:]
child = subprocess.Popen([scan, "--jobs", jobs, "--keywords", keywords, "--no-progress", target],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
hits = sum(1 for _ in child.stdout)
_, status, usage = os.wait4(child.pid, 0)
print("quillane-scan --jobs %s, 1000 keywords: %d hits, exit %d, peak memory %.1f MB"
      % (jobs, hits, os.waitstatus_to_exitcode(status), usage.ru_maxrss / 1024))
PY
    done
  fi
}

# The keyword lists as extended expressions for the pipeline: metacharacters escaped, '*' and
# '?' as wildcards.
if command -v opencc_dict > /dev/null; then
  [ -f "$data/ts.txt" ] || opencc_dict -i /usr/share/opencc/TSCharacters.ocd2 -o "$data/ts.txt" -f ocd2 -t text
  [ -f "$data/regex-1000.txt" ] || python3 -c '
import re, sys
for k in open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1]:
    print("".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in k.lower()))
' "$data/keywords-1000.txt" > "$data/regex-1000.txt"
  echo "pipeline 1000 hits on the usual tree: $(find "$data/root" -type f \( -iname '*.txt' -o -iname '*.jpeg' -o -iname '*.jpg' -o -iname '*.gif' -o -iname '*.rmvb' -o -iname '*.torrent' -o -iname '*.avi' -o -iname '*.mp4' -o -iname '*.mpeg' -o -iname '*.rm' -o -iname '*.wmv' \) | python3 "$here/fold_lower.py" "$data/ts.txt" | grep -c -E -f "$data/regex-1000.txt")"
else
  echo "opencc_dict not available: the find | fold | grep pipeline is left out" >&2
fi

side_by_side "$data"
side_by_side "$folders_data"
