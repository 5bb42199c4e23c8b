#!/usr/bin/env python3
"""quillane-scan on deep trees with one thread and with several.

Usage: deep_tree.py SCAN WORK_DIR
Makes two trees of 2,500 levels of 200-byte folder names under WORK_DIR (once): a chain, one
file at each level; and a comb, whose every level also holds a folder of three files, so that
threads find subtrees to share at every level. Runs `quillane-scan --jobs N` on each for N = 1,
2 and 4, RUNS times (default 5), and prints the median wall time, the largest peak memory and
both against one job (target: at most 1.5x).
"""
import os
import statistics
import subprocess
import sys
import time

LEVELS = 2500
NAME = "n" * 200


def make_tree(root, comb):
    # One level at a time from an open handle: the path outgrows what the system takes whole.
    os.makedirs(root)
    fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    for level in range(LEVELS):
        os.close(os.open("f%d.txt" % level, os.O_CREAT | os.O_WRONLY, dir_fd=fd))
        if comb:
            os.mkdir("leaf", dir_fd=fd)
            for i in range(3):
                os.close(os.open("leaf/l%d.txt" % i, os.O_CREAT | os.O_WRONLY, dir_fd=fd))
        os.mkdir(NAME, dir_fd=fd)
        deeper = os.open(NAME, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = deeper
    os.close(os.open("hit.txt", os.O_CREAT | os.O_WRONLY, dir_fd=fd))
    os.close(fd)


def measure(command, cwd):
    start = time.monotonic()
    child = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    hits = sum(1 for _ in child.stdout)
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 1 or hits != 1:
        sys.exit("deep_tree.py: %s did not find the one hit" % " ".join(command))
    return time.monotonic() - start, usage.ru_maxrss / 1024


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    scan, work = os.path.abspath(sys.argv[1]), sys.argv[2]
    runs = int(os.environ.get("RUNS", "5"))
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(work, "keywords.txt"), "w") as keywords:
        keywords.write("hit\n")
    for shape in ("chain", "comb"):
        if not os.path.exists(os.path.join(work, shape, "complete")):
            subprocess.run(["rm", "-rf", os.path.join(work, shape)], check=True)
            make_tree(os.path.join(work, shape, "root"), shape == "comb")
            open(os.path.join(work, shape, "complete"), "w").close()
        print("%s, %d levels of %d-byte names, median of %d runs:" % (shape, LEVELS, len(NAME), runs))
        one = None
        for jobs in (1, 2, 4):
            command = [scan, "--jobs", str(jobs), "--keywords", "keywords.txt", "--no-progress",
                       os.path.join(shape, "root")]
            samples = [measure(command, work) for _ in range(runs)]
            seconds = statistics.median(s for s, _ in samples)
            megabytes = max(m for _, m in samples)
            one = one or (seconds, megabytes)
            print("  --jobs %d  %6.3f s  %6.1f MB peak  x jobs 1: time %.2f, memory %.2f"
                  % (jobs, seconds, megabytes, seconds / one[0], megabytes / one[1]))


if __name__ == "__main__":
    main()
