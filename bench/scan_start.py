#!/usr/bin/env python3
"""The start of `quillane-scan` with a keyword file against `quillane-sigtool list` of it.

Usage: scan_start.py BUILD_DIR WORK_DIR [KEYWORDS...]
Makes (once each, into WORK_DIR, shared with window_load.py) keyword files of KEYWORDS
distinct keywords (default 1,000,000 and 1,000), then for each runs, all in turn,
  quillane-sigtool list FILE                              (its output read through a pipe)
  quillane-scan --database FILE --no-progress EMPTY_DIR   (one thread per processor)
  quillane-scan --jobs 1 ...                              (the same on one thread)
RUNS times (default 3 for a file of more than 100,000 keywords, else 30), and prints each
one's median wall time and largest peak memory (ru_maxrss), and the scan's ratios to sigtool
against the targets: at most 2x the time and 1.5x the memory; for a file of up to 100,000
keywords, whose start is mostly the programs' own, at most 1.5x the time (the peak memory is
then this script's: Linux counts what the process held before it started the program). The
folder is empty, so what is measured is the start: loading the programs, the keyword file and
compiling it. Also says which shared libraries each program loads.
"""
import os
import subprocess
import sys

from window_load import keyword_file, median_and_peak

SMALL = 100_000  # keywords; up to this the start is mostly the programs' own
MEMORY_TARGET = 1.5


def libraries(program):
    """The names of the shared libraries `program` loads, from ldd."""
    listed = subprocess.run(["ldd", program], capture_output=True, text=True, check=True)
    return [line.split()[0] for line in listed.stdout.splitlines() if "=>" in line]


def compare(sigtool, scan, work, count):
    database = keyword_file(sigtool, work, count)
    empty = os.path.join(work, "empty-folder")
    os.makedirs(empty, exist_ok=True)
    small = count <= SMALL
    runs = int(os.environ.get("RUNS", "30" if small else "3"))
    time_target = 1.5 if small else 2.0
    commands = {
        "quillane-sigtool list": [sigtool, "list", database],
        "quillane-scan": [scan, "--database", database, "--no-progress", empty],
        "quillane-scan --jobs 1": [scan, "--jobs", "1", "--database", database, "--no-progress",
                                   empty],
    }
    results = median_and_peak(commands, runs)
    print("%d keywords, %s bytes, %d processors, median of %d runs in turn"
          % (count, os.path.getsize(database), os.cpu_count(), runs))
    for name, (seconds, megabytes) in results.items():
        memory = "" if small else "  %7.1f MB peak" % megabytes
        print("  %-24s %8.3f s%s" % (name, seconds, memory))
    base = results["quillane-sigtool list"]
    for name in ("quillane-scan", "quillane-scan --jobs 1"):
        seconds, megabytes = results[name]
        time_ratio, memory_ratio = seconds / base[0], megabytes / base[1]
        met = time_ratio <= time_target and (small or memory_ratio <= MEMORY_TARGET)
        memory = "" if small else ", peak memory %.2fx (target %.1fx)" % (
            memory_ratio, MEMORY_TARGET)
        print("  %s / sigtool: time %.2fx (target %.1fx)%s: %s"
              % (name, time_ratio, time_target, memory, "met" if met else "MISSED"))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, work = sys.argv[1], sys.argv[2]
    counts = [int(c) for c in sys.argv[3:]] or [1_000_000, 1_000]
    sigtool = os.path.join(build, "cli", "sigtool", "quillane-sigtool")
    scan = os.path.join(build, "app", "quillane-scan")
    for name, program in (("quillane-sigtool", sigtool), ("quillane-scan", scan)):
        loaded = libraries(program)
        codecs = [lib for lib in loaded if lib.startswith(("libav", "libsw"))]
        print("%s loads %d shared libraries, %s" % (
            name, len(loaded), "libav's: " + " ".join(codecs) if codecs else "none of libav's"))
    for count in counts:
        compare(sigtool, scan, work, count)


if __name__ == "__main__":
    main()
