#!/usr/bin/env python3
"""Loading a large keyword file into the window against `quillane-sigtool list` on the same file.

Usage: window_load.py BUILD_DIR WORK_DIR [KEYWORDS]
Makes a list of KEYWORDS (default 1,000,000) distinct keywords, encrypts it with
`quillane-sigtool build`, then runs each program RUNS times (default 3) and prints the median
wall time and the largest peak memory of each, and their ratios. The window is started as the
program starts it, up to the window shown; sigtool's listing goes through a pipe that is read.
"""
import os
import statistics
import subprocess
import sys
import time


def keyword_list(path, count):
    # Chinese words, pinyin and numbers: what real lists hold, each line distinct.
    words = ["电影", "视频", "照片", "小说", "合集", "高清", "下载", "movie", "Clip", "xiaoshuo"]
    with open(path, "w", encoding="utf-8") as out:
        for i in range(count):
            out.write("%s%d%s\n" % (words[i % len(words)], i, words[(i // 7) % len(words)]))


def keyword_file(sigtool, work, count):
    """The encrypted file of `count` keywords in `work`, made once."""
    os.makedirs(work, exist_ok=True)
    plain = os.path.join(work, "keywords-%d.txt" % count)
    database = os.path.join(work, "keywords-%d.dll" % count)
    if not os.path.exists(database):
        keyword_list(plain, count)
        subprocess.run([sigtool, "build", plain, database], check=True)
    return database


def measure(command, accepted=(0,)):
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    for _ in child.stdout:
        pass
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) not in accepted:
        sys.exit("failed: %s" % " ".join(command))
    return seconds, usage.ru_maxrss / 1024


def median_and_peak(commands, runs, accepted=(0,)):
    """Each named command run `runs` times, all in turn so that they share the machine's load:
    its median wall time and largest peak memory. An exit code not in `accepted` stops the
    benchmark."""
    samples = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            samples[name].append(measure(command, accepted))
    return {name: (statistics.median(s for s, _ in taken), max(m for _, m in taken))
            for name, taken in samples.items()}


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    build, work = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) == 4 else 1_000_000
    runs = int(os.environ.get("RUNS", "3"))
    sigtool = os.path.join(build, "cli", "sigtool", "quillane-sigtool")
    window = os.path.join(build, "bench", "quillane_bench_window_load")
    database = keyword_file(sigtool, work, count)

    commands = {"quillane-sigtool list": [sigtool, "list", database],
                "window start": [window, database]}
    results = median_and_peak(commands, runs)
    print("%d keywords, %s, median of %d runs" % (count, os.path.getsize(database), runs))
    for name, (seconds, megabytes) in results.items():
        print("  %-22s %6.2f s  %7.1f MB peak" % (name, seconds, megabytes))
    base, win = results["quillane-sigtool list"], results["window start"]
    print("  window / sigtool: time %.2fx, peak memory %.2fx (target: both at most 1.5x)"
          % (win[0] / base[0], win[1] / base[1]))


if __name__ == "__main__":
    main()
