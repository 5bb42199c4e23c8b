#!/usr/bin/python3
"""The memory of `quillane-scan --content --jobs 8` and all its decoder workers together.

Usage: content_memory.py SCAN PICTURES_WORK_DIR WORK_DIR
Runs the scan, RUNS times each (default 3), on the ordinary pictures of content_scan.py (made
into PICTURES_WORK_DIR if they are not there yet) and on eight pictures of 8000x8000 pixels of
one colour made once into WORK_DIR (four PNGs, four JPEGs: small files that declare 64
megapixels each, so the scan reserves the most memory for them). While it runs, reads every
POLL seconds /proc/PID/status of the scan and of each worker it has started: VmHWM (the most
each has held, which only grows) and VmRSS (what each holds now). Prints the sum of the peaks
of all the processes of a run (the scan's and each worker's, last read before it ended: an
upper bound, since they need not have peaked together), the largest total held at one reading
(a lower bound), and, to show that the readings missed no peak, the largest single peak read
against the kernel's own (ru_maxrss of the scan, which counts the workers it waited for).
Target: the sum of the peaks under 1.5 GiB. Needs Debian's python3-pil.
"""
import multiprocessing
import os
import subprocess
import sys
import threading
import time

from PIL import Image

from content_scan import folder_of_pictures
from processes import children, status_kb

JOBS = 8
SIDE = 8000
COLOURS = [(200, 60, 40), (40, 120, 200), (90, 160, 70), (230, 200, 80)]
POLL = 0.005
TARGET_MB = 1.5 * 1024


def make_large(folder):
    os.makedirs(folder, exist_ok=True)
    for i, colour in enumerate(COLOURS):
        flat = Image.new("RGB", (SIDE, SIDE), colour)
        flat.save(os.path.join(folder, "flat-%d.png" % i))
        flat.save(os.path.join(folder, "flat-%d.jpg" % i), quality=90)
    open(folder + ".complete", "w").close()


def watch(command):
    """Runs `command` to its end, reading its processes' memory meanwhile. In MB: the sum of
    their peaks, the largest total at one reading, the largest single peak read and the
    kernel's (the most the scan or any worker it waited for held); and how many workers ran."""
    scan = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    reader = threading.Thread(target=scan.stdout.read)
    reader.start()
    peaks = {}  # pid: the largest VmHWM read, kB
    largest_total = 0
    while True:
        pid, status, usage = os.wait4(scan.pid, os.WNOHANG)
        if pid != 0:
            break
        total = 0
        for process in [scan.pid] + children(scan.pid):
            peak, held = status_kb(process, "VmHWM"), status_kb(process, "VmRSS")
            if peak is not None:
                peaks[process] = max(peaks.get(process, 0), peak)
            total += held or 0
        largest_total = max(largest_total, total)
        time.sleep(POLL)
    scan.returncode = os.waitstatus_to_exitcode(status)
    reader.join()
    if scan.returncode not in (0, 1):  # 1: pictures flagged
        sys.exit("failed (%d): %s" % (scan.returncode, " ".join(command)))
    return (sum(peaks.values()) / 1024, largest_total / 1024, max(peaks.values()) / 1024,
            usage.ru_maxrss / 1024, len(peaks) - 1)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    scan = os.path.abspath(sys.argv[1])
    runs = int(os.environ.get("RUNS", "3"))
    large = os.path.join(sys.argv[3], "large-declared")
    if not os.path.exists(large + ".complete"):
        # In a process of its own: the scan, started from this one, would be counted by the
        # kernel as holding at least what this one held.
        maker = multiprocessing.Process(target=make_large, args=(large,))
        maker.start()
        maker.join()
    keywords = os.path.join(sys.argv[3], "keywords.txt")
    with open(keywords, "w") as f:
        f.write("no-such-name-anywhere\n")
    folders = {"ordinary pictures": folder_of_pictures(sys.argv[2]),
               "eight 8000x8000 pictures": large}
    print("quillane-scan --content --jobs %d, memory read every %.0f ms, the largest of %d runs:"
          % (JOBS, POLL * 1000, runs))
    for name, folder in folders.items():
        command = [scan, "--content", "--jobs", str(JOBS), "--keywords", keywords,
                   "--no-progress", folder]
        results = [watch(command) for _ in range(runs)]
        peaks, together, single, kernel, workers = (max(r[i] for r in results) for i in range(5))
        print("  %s, %d workers: sum of the peaks %.1f MB (target under %d MB): %s" % (
            name, workers, peaks, TARGET_MB, "met" if peaks < TARGET_MB else "MISSED"))
        print("    largest total at one reading %.1f MB; largest single peak read %.1f MB, the"
              " kernel's %.1f MB" % (together, single, kernel))


if __name__ == "__main__":
    main()
