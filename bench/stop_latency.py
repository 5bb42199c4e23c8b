#!/usr/bin/python3
"""How soon `quillane-scan --content` ends after Ctrl-C while its workers are in slow decodes.

Usage: stop_latency.py SCAN WORK_DIR
Makes (once, into WORK_DIR) a folder of COUNT progressive JPEGs of 6000x6000 pixels of noise,
each of which takes a decoder worker seconds (a progressive JPEG is read whole before its
smallest scale can be made, and noise compresses little: 37 MB a picture). Then, for N = 1 and
2 in turn, RUNS times (default 10): starts `quillane-scan --content --content-timeout 60
--jobs N` on the folder, waits until each of its N workers has spent BUSY seconds of processor
time (in the middle of a decode), sends SIGINT to the scan alone, as a terminal sends Ctrl-C to
the program in front, and times it until it has exited. Prints the median and the longest
wait, against the target (under 0.5 s), the exit codes and whether any worker outlived the
scan. Needs Debian's python3-pil and python3-numpy.
"""
import os
import signal
import statistics
import subprocess
import sys
import threading
import time

import numpy as np
from PIL import Image

from processes import children, cpu_seconds

COUNT = 4
SIDE = 6000
BUSY = 0.3  # seconds of a worker's processor time: it is well into a decode
TARGET = 0.5


def make_folder(folder):
    os.makedirs(folder, exist_ok=True)
    rng = np.random.default_rng(1)
    for i in range(COUNT):
        noise = rng.integers(0, 256, (SIDE, SIDE, 3), dtype=np.uint8)
        Image.fromarray(noise).save(os.path.join(folder, "noise-%d.jpg" % i), quality=95,
                                    progressive=True)
    open(folder + ".complete", "w").close()


def busy_workers(scan, jobs):
    """Waits until `jobs` workers of the running `scan` have each spent BUSY seconds; their
    process ids. Gives up after a minute."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        workers = children(scan.pid)
        if sum((cpu_seconds(w) or 0) >= BUSY for w in workers) >= jobs:
            return workers
        time.sleep(0.01)
    sys.exit("stop_latency.py: the scan's workers never got busy")


def stop_once(command, jobs):
    """Seconds from SIGINT to the scan's exit, its exit code and the workers left after it."""
    scan = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # Read as it comes, so that no full pipe holds the scan up.
    readers = [threading.Thread(target=stream.read) for stream in (scan.stdout, scan.stderr)]
    for reader in readers:
        reader.start()
    workers = busy_workers(scan, jobs)
    start = time.monotonic()
    scan.send_signal(signal.SIGINT)
    _, status, _ = os.wait4(scan.pid, 0)
    seconds = time.monotonic() - start
    scan.returncode = os.waitstatus_to_exitcode(status)
    for reader in readers:
        reader.join()
    left = [w for w in workers if os.path.exists("/proc/%d" % w)]
    return seconds, scan.returncode, left


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    scan, work = os.path.abspath(sys.argv[1]), sys.argv[2]
    runs = int(os.environ.get("RUNS", "10"))
    folder = os.path.join(work, "slow-pictures")
    if not os.path.exists(folder + ".complete"):
        make_folder(folder)
    keywords = os.path.join(work, "keywords.txt")
    with open(keywords, "w") as f:
        f.write("no-such-name-anywhere\n")
    commands = {jobs: [scan, "--content", "--content-timeout", "60", "--jobs", str(jobs),
                       "--keywords", keywords, "--no-progress", folder] for jobs in (1, 2)}
    samples = {jobs: [] for jobs in commands}
    for _ in range(runs):
        for jobs, command in commands.items():
            samples[jobs].append(stop_once(command, jobs))
    print("%d progressive JPEGs of %dx%d noise, SIGINT once each worker has spent %.1f s, "
          "%d runs in turn:" % (COUNT, SIDE, SIDE, BUSY, runs))
    for jobs, taken in samples.items():
        waits = [seconds for seconds, _, _ in taken]
        codes = sorted({code for _, code, _ in taken})
        left = sum(len(workers) for _, _, workers in taken)
        longest = max(waits)
        print("  --jobs %d: SIGINT to exit median %.3f s, longest %.3f s (target under %.1f s): %s;"
              " exit codes %s, workers left after the scan: %d" % (
                  jobs, statistics.median(waits), longest, TARGET,
                  "met" if longest < TARGET else "MISSED", codes, left))


if __name__ == "__main__":
    main()
