#!/usr/bin/python3
"""`quillane-scan --content` on a folder of ordinary pictures with one job and with two.

Usage: content_scan.py SCAN WORK_DIR
Makes (once, into WORK_DIR) a folder of COUNT pictures from the wallpaper and sample-data
packages of false_positives.py, each fitted into 1920x1080 and kept as a JPEG (as photos
usually are), with a few kept as PNG. Runs `quillane-scan --content --jobs N` on it for N = 1
and 2, in turn, RUNS times (default 5), and prints the median wall time, the pictures per
second and the largest peak memory of each, against the targets: two jobs at least 1.8x the
throughput of one, at most 120 MB with two. Needs Debian's python3-pil.
"""
import multiprocessing
import os
import shutil
import statistics
import sys

from PIL import Image

from false_positives import package_pictures
from window_load import measure

SOURCES = ["plasma-workspace-wallpapers", "mate-backgrounds", "gnome-backgrounds",
           "ukui-wallpapers", "lomiri-wallpapers-20.04", "sway-backgrounds", "desktop-base",
           "python3-skimage"]
COUNT = 300
LARGEST = (1920, 1080)
SPEEDUP_TARGET = 1.8
MEMORY_TARGET_MB = 120


def make_folder(folder):
    """COUNT pictures in `folder`; the sources are gone through again, smaller, until there are."""
    sources = [p for package in SOURCES for p in sorted(package_pictures(package) or [])]
    if not sources:
        sys.exit("content_scan.py: none of %s is installed" % ", ".join(SOURCES))
    os.makedirs(folder)
    made, scale = 0, 1.0
    while made < COUNT:
        for path in sources:
            try:
                with Image.open(path) as opened:
                    # A palette's transparency goes through RGBA, as Pillow asks.
                    full = opened.convert("RGBA") if opened.mode == "P" else opened
                    picture = full.convert("RGB")
            except OSError:
                continue
            box = (int(LARGEST[0] * scale), int(LARGEST[1] * scale))
            picture.thumbnail(box)
            if min(picture.size) < 64:
                continue
            # One in ten a PNG, so both of the usual decoders take part.
            kind = "png" if made % 10 == 9 else "jpg"
            name = os.path.join(folder, "picture-%03d.%s" % (made, kind))
            picture.save(name, quality=90)
            made += 1
            if made == COUNT:
                break
        scale *= 0.75


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    scan, work = os.path.abspath(sys.argv[1]), sys.argv[2]
    runs = int(os.environ.get("RUNS", "5"))
    folder = os.path.join(work, "pictures-%d" % COUNT)
    if not os.path.exists(os.path.join(work, "complete")):
        shutil.rmtree(folder, ignore_errors=True)
        # In a process of its own: a child forked from this one would report this one's peak
        # memory, swollen by the decoded pictures, as its own.
        maker = multiprocessing.Process(target=make_folder, args=(folder,))
        maker.start()
        maker.join()
        if maker.exitcode != 0:
            sys.exit("content_scan.py: making the pictures failed")
        open(os.path.join(work, "complete"), "w").close()
    keywords = os.path.join(work, "keywords.txt")
    with open(keywords, "w") as f:
        f.write("no-such-name-anywhere\n")  # the content check alone decides

    commands = {jobs: [scan, "--content", "--jobs", str(jobs), "--keywords", keywords,
                       "--no-progress", folder] for jobs in (1, 2)}
    samples = {jobs: [] for jobs in commands}
    # In turn, so that both see the same load on a shared machine. Exit 1 is pictures flagged.
    for _ in range(runs):
        for jobs, command in commands.items():
            samples[jobs].append(measure(command, accepted=(0, 1)))
    print("%d pictures (up to %dx%d), median of %d runs:" % (COUNT, LARGEST[0], LARGEST[1], runs))
    seconds = {}
    for jobs, taken in samples.items():
        seconds[jobs] = statistics.median(s for s, _ in taken)
        peak = max(m for _, m in taken)
        print("  --jobs %d  %6.2f s  %6.1f pictures/s  %6.1f MB peak" % (
            jobs, seconds[jobs], COUNT / seconds[jobs], peak))
    speedup = seconds[1] / seconds[2]
    peak = max(m for _, m in samples[2])
    print("  two jobs / one: %.2fx the throughput (target at least %.1fx): %s" % (
        speedup, SPEEDUP_TARGET, "met" if speedup >= SPEEDUP_TARGET else "MISSED"))
    print("  peak memory with two jobs: %.1f MB (target under %d MB): %s" % (
        peak, MEMORY_TARGET_MB, "met" if peak < MEMORY_TARGET_MB else "MISSED"))


if __name__ == "__main__":
    main()
