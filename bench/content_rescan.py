#!/usr/bin/python3
"""A rescan with the results store: `quillane-scan --content` on a tree of 10,000 pictures that
it has judged before, against the same scan without `--content`.

Usage: content_rescan.py SCAN KEYWORD_LIST WORK_DIR
Makes (once, into WORK_DIR/pictures) COUNT small PNG pictures of noise in 100 folders, then
scans them once with `--content` and a store of its own (WORK_DIR/results.sqlite, made afresh:
every picture classified), then RUNS times (default 5) in turn the same scan again and the scan
without `--content`. Prints the median wall time of each and their ratio against the target
(at most 1.2), and whether rescans that write every verdict (`--content-all`) write the first
scan's output byte for byte. Needs Debian's python3-pil.
"""
import os
import random
import statistics
import subprocess
import sys
import time

from PIL import Image

COUNT = 10_000
FOLDERS = 100
SIDE = 80
TARGET = 1.2


def make_pictures(folder):
    done = os.path.join(folder, "complete")
    if os.path.exists(done):
        return
    rng = random.Random(7)
    for i in range(COUNT):
        sub = os.path.join(folder, "%03d" % (i % FOLDERS))
        os.makedirs(sub, exist_ok=True)
        pixels = bytes(rng.getrandbits(8) for _ in range(SIDE * SIDE * 3))
        Image.frombytes("RGB", (SIDE, SIDE), pixels).save(os.path.join(sub, "%05d.png" % i))
    open(done, "w").close()


def timed(args):
    start = time.monotonic()
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if done.returncode not in (0, 1):
        sys.exit("content_rescan.py: %s failed: %s" % (args[0], done.stderr.decode()))
    return time.monotonic() - start, done.stdout + done.stderr


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    scan, keywords, work = sys.argv[1:]
    pictures = os.path.join(work, "pictures")
    make_pictures(pictures)
    store = os.path.join(work, "results.sqlite")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(store + suffix):
            os.remove(store + suffix)
    runs = int(os.environ.get("RUNS", "5"))
    base = [scan, "--no-progress", "--keywords", keywords, "--json"]
    # Timed as a user scans; every verdict written out only where outputs are compared.
    content = base + ["--content", "--store", store, pictures]
    every_verdict = base + ["--content", "--content-all", "--store", store, pictures]
    plain = base + [pictures]
    first_time, first = timed(every_verdict)
    print("first scan with --content (every picture classified): %.1f s" % first_time)
    rescans, plains = [], []
    for _ in range(runs):
        rescans.append(timed(content)[0])
        plains.append(timed(plain)[0])
    same = all(timed(every_verdict)[1] == first for _ in range(2))
    rescan, without = statistics.median(rescans), statistics.median(plains)
    print("rescan with --content: %.3f s; without --content: %.3f s; ratio %.2f (target at most %.1f)"
          % (rescan, without, rescan / without, TARGET))
    print("rescan output byte-identical to the first scan's: %s" % ("yes" if same else "NO"))


if __name__ == "__main__":
    main()
