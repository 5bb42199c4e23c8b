#!/usr/bin/env python3
"""The start of `quillane-scan` with a large keyword file against `quillane-sigtool list`.

Usage: scan_start.py BUILD_DIR WORK_DIR [KEYWORDS]
Makes (once, into WORK_DIR, shared with window_load.py) the keyword file of KEYWORDS (default
1,000,000) distinct keywords, then runs RUNS times (default 3) each of
  quillane-sigtool list FILE                              (its output read through a pipe)
  quillane-scan --database FILE --no-progress EMPTY_DIR   (one thread per processor)
  quillane-scan --jobs 1 ...                              (the same on one thread)
and prints each one's median wall time and largest peak memory (ru_maxrss), and the scan's
ratios to sigtool against the targets: at most 2x the time and 1.5x the memory. The folder is
empty, so what is measured is the start: loading the keyword file and compiling it.
"""
import os
import sys

from window_load import keyword_file, median_and_peak

TIME_TARGET = 2.0
MEMORY_TARGET = 1.5


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    build, work = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) == 4 else 1_000_000
    runs = int(os.environ.get("RUNS", "3"))
    sigtool = os.path.join(build, "cli", "sigtool", "quillane-sigtool")
    scan = os.path.join(build, "app", "quillane-scan")
    database = keyword_file(sigtool, work, count)
    empty = os.path.join(work, "empty-folder")
    os.makedirs(empty, exist_ok=True)

    commands = {
        "quillane-sigtool list": [sigtool, "list", database],
        "quillane-scan": [scan, "--database", database, "--no-progress", empty],
        "quillane-scan --jobs 1": [scan, "--jobs", "1", "--database", database, "--no-progress",
                                   empty],
    }
    results = median_and_peak(commands, runs)
    print("%d keywords, %s bytes, %d processors, median of %d runs"
          % (count, os.path.getsize(database), os.cpu_count(), runs))
    for name, (seconds, megabytes) in results.items():
        print("  %-24s %6.2f s  %7.1f MB peak" % (name, seconds, megabytes))
    base = results["quillane-sigtool list"]
    for name in ("quillane-scan", "quillane-scan --jobs 1"):
        seconds, megabytes = results[name]
        time_ratio, memory_ratio = seconds / base[0], megabytes / base[1]
        verdict = "met" if time_ratio <= TIME_TARGET and memory_ratio <= MEMORY_TARGET else "MISSED"
        print("  %s / sigtool: time %.2fx (target %.1fx), peak memory %.2fx (target %.1fx): %s"
              % (name, time_ratio, TIME_TARGET, memory_ratio, MEMORY_TARGET, verdict))


if __name__ == "__main__":
    main()
