#!/usr/bin/env python3
"""side_by_side.py WORKDIR NAME=COMMAND...: times shell commands on a warm cache and prints
median wall time, time per file of the tree and the ratio to the first command.

Every command's output goes through a pipe (a program writing to /dev/null may stop early).
Uses hyperfine when it is installed, else a plain timer. Environment: RUNS (default 7),
WARMUP (default 2), FILES (files in the tree, for the per-file column), RATIOS (more ratios
to print, as "A/B,C/D" of command names).
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

RUNS = int(os.environ.get("RUNS", "7"))
WARMUP = int(os.environ.get("WARMUP", "2"))
FILES = int(os.environ.get("FILES", "0"))


def with_hyperfine(workdir, named):
    out = os.path.join(workdir, "hyperfine.json")
    args = ["hyperfine", "--style", "basic", "--output", "pipe", "--warmup", str(WARMUP),
            "--runs", str(RUNS), "--export-json", out]
    for name, command in named:
        args += ["--command-name", name, command]
    subprocess.run(args, check=True, stdout=sys.stderr)
    with open(out) as f:
        results = json.load(f)["results"]
    return [(r["command"], statistics.median(r["times"])) for r in results]


def with_timer(named):
    results = []
    for name, command in named:
        times = []
        for i in range(WARMUP + RUNS):
            start = time.perf_counter()
            done = subprocess.run(["sh", "-c", command], stdout=subprocess.PIPE)
            elapsed = time.perf_counter() - start
            if done.returncode != 0:
                sys.exit("side_by_side.py: %s failed (%d)" % (name, done.returncode))
            if i >= WARMUP:
                times.append(elapsed)
        results.append((name, statistics.median(times)))
    return results


def main():
    workdir = sys.argv[1]
    named = [tuple(arg.split("=", 1)) for arg in sys.argv[2:]]
    if shutil.which("hyperfine"):
        results = with_hyperfine(workdir, named)
        how = "hyperfine, median of %d runs after %d warm-up" % (RUNS, WARMUP)
    else:
        results = with_timer(named)
        how = "plain timer (hyperfine not installed), median of %d runs after %d warm-up" % (
            RUNS, WARMUP)
    base = results[0][1]
    print("\nSide by side, warm cache, %s; output through a pipe" % how)
    print("%-34s %12s %14s %10s" % ("command", "median", "per file", "x " + results[0][0]))
    for name, seconds in results:
        per_file = "%.3f us" % (seconds / FILES * 1e6) if FILES else "-"
        print("%-34s %9.1f ms %14s %10.2f" % (name, seconds * 1e3, per_file, seconds / base))
    medians = dict(results)
    for pair in filter(None, os.environ.get("RATIOS", "").split(",")):
        a, b = pair.split("/")
        if a in medians and b in medians:
            print("ratio %s / %s = %.2f" % (a, b, medians[a] / medians[b]))


if __name__ == "__main__":
    main()
