#!/usr/bin/python3
"""`quillane-scan --content` on a folder of ordinary pictures with one job and with two, beside
the same check in one process, and with the second opinion against the small network alone.

Usage: content_scan.py SCAN IN_PROCESS MODEL_JSON WORK_DIR
Makes (once, into WORK_DIR) a folder of COUNT pictures from the wallpaper and sample-data
packages of false_positives.py, each fitted into 1920x1080 and kept as a JPEG (as photos
usually are), with a few kept as PNG. Runs, for N = 1 and 2, `quillane-scan --content --jobs N`
on it with the small network alone and with the default second opinion (decoding in its
worker processes), and IN_PROCESS (quillane_bench_content_in_process: the same decoders and
the small network in its own N threads), all six in turn, RUNS times (default
5; each round, when QUIET_WAIT is given, after waiting up to that many seconds for the machine
to be idle), after one run of each that also shows both found the same. Prints the median wall
time, the pictures per second, the largest peak memory (of the scan's own process) and the
processor time of each, with the processors the rest of the machine kept busy meanwhile,
against the targets: the workers at most 5% slower than in-process (also over the rounds the
rest of the machine left quiet), two jobs at least 1.8x the throughput of one, at most 120 MB
with two, the second opinion within 10% of the small network's throughput. Needs Debian's python3-pil.
"""
import multiprocessing
import os
import shutil
import statistics
import subprocess
import sys
import time

from PIL import Image

from false_positives import package_pictures
from window_load import measure

SOURCES = ["plasma-workspace-wallpapers", "mate-backgrounds", "gnome-backgrounds",
           "ukui-wallpapers", "lomiri-wallpapers-20.04", "sway-backgrounds", "desktop-base",
           "python3-skimage"]
COUNT = 300
LARGEST = (1920, 1080)
SPEEDUP_TARGET = 1.8
WORKERS_TARGET = 1.05  # the workers' time against the in-process check's
QUIET = 0.1  # processors the rest of the machine kept busy, below which a round is quiet
MEMORY_TARGET_MB = 120
SECOND_OPINION_TARGET = 1.10  # the time with both networks against the small one's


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


def folder_of_pictures(work):
    """The COUNT pictures in WORK_DIR, made the first time."""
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
    return folder


def busy_seconds():
    """Processor seconds the machine's processors have spent busy since it started."""
    with open("/proc/stat") as f:
        ticks = [int(t) for t in f.readline().split()[1:9]]  # user ... steal
    return (sum(ticks) - ticks[3] - ticks[4]) / os.sysconf("SC_CLK_TCK")  # less idle, iowait


def measure_beside_others(command):
    """measure()'s wall time and peak memory, the processor time of the command and all it
    started, and the processors the rest of the machine kept busy meanwhile (0.0 to the
    processor count): what the wall time is worth on a shared machine."""
    busy, before = busy_seconds(), os.times()
    seconds, peak = measure(command, accepted=(0, 1))  # 1: pictures flagged
    after = os.times()
    cpu = (after.children_user + after.children_system -
           before.children_user - before.children_system)
    return seconds, peak, cpu, max(0.0, busy_seconds() - busy - cpu) / seconds


def wait_for_quiet(longest):
    """Waits, up to `longest` seconds, until the machine has kept less than QUIET of a processor
    busy over three seconds."""
    end = time.monotonic() + longest
    while time.monotonic() < end:
        busy = busy_seconds()
        time.sleep(3)
        if (busy_seconds() - busy) / 3 < QUIET:
            return


def label(name):
    kind = {"scan": "workers", "both": "second opinion", "in-process": "in-process"}[name[0]]
    return "%s --jobs %d" % (kind, name[1])


def show_findings(commands):
    """One run of each command, as a warm-up: what it found, so that both can be compared."""
    for name, command in commands.items():
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode not in (0, 1):  # 1: pictures flagged
            sys.exit("failed (%d): %s\n%s" % (done.returncode, " ".join(command), done.stderr))
        if name[0] != "in-process":  # a line a hit, the counts on stderr
            found = "%d hits; %s" % (len(done.stdout.splitlines()), done.stderr)
        else:
            found = done.stdout
        print("  %-22s %s" % (label(name), " ".join(found.split())))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    scan, in_process, model = (os.path.abspath(a) for a in sys.argv[1:4])
    runs = int(os.environ.get("RUNS", "5"))
    quiet_wait = float(os.environ.get("QUIET_WAIT", "0"))
    folder = folder_of_pictures(sys.argv[4])
    keywords = os.path.join(sys.argv[4], "keywords.txt")
    with open(keywords, "w") as f:
        f.write("no-such-name-anywhere\n")  # the content check alone decides

    commands = {}
    for jobs in (1, 2):
        common = [scan, "--content", "--jobs", str(jobs), "--keywords", keywords, "--no-progress"]
        commands[("scan", jobs)] = common + ["--content-network", "small", folder]
        commands[("both", jobs)] = common + [folder]
        commands[("in-process", jobs)] = [in_process, model, folder, str(jobs)]
    print("%d pictures (up to %dx%d), what each found:" % (COUNT, LARGEST[0], LARGEST[1]))
    show_findings(commands)
    samples = {name: [] for name in commands}
    # In turn, each round in the other order, so that all see the same load on a shared
    # machine.
    order = list(commands)
    for _ in range(runs):
        wait_for_quiet(quiet_wait)
        for name in order:
            samples[name].append(measure_beside_others(commands[name]))
        order.reverse()
    print("median of %d runs, in turn (processor time of all its processes; beside: the"
          " processors the rest of the machine kept busy meanwhile):" % runs)
    seconds = {}
    for name, taken in samples.items():
        seconds[name] = statistics.median(s for s, _, _, _ in taken)
        print("  %-22s %6.2f s  %6.1f pictures/s  %6.1f MB peak  processor %.2f s  beside %.2f"
              % (label(name), seconds[name], COUNT / seconds[name],
                 max(m for _, m, _, _ in taken), statistics.median(c for _, _, c, _ in taken),
                 statistics.median(o for _, _, _, o in taken)))
    quiet = [i for i in range(runs) if all(samples[name][i][3] < QUIET for name in commands)]
    for jobs in (1, 2):
        ratio = seconds[("scan", jobs)] / seconds[("in-process", jobs)]
        print("  workers / in-process, --jobs %d: %.3fx the time (target at most %.2fx): %s" % (
            jobs, ratio, WORKERS_TARGET, "met" if ratio <= WORKERS_TARGET else "MISSED"))
        if quiet:
            workers, alone = ([samples[(kind, jobs)][i][0] for i in quiet]
                              for kind in ("scan", "in-process"))
            print("    in the %d rounds beside less than %.2f: %.2f / %.2f s = %.3fx" % (
                len(quiet), QUIET, statistics.median(workers), statistics.median(alone),
                statistics.median(workers) / statistics.median(alone)))
    speedup = seconds[("scan", 1)] / seconds[("scan", 2)]
    peak = max(m for name in (("scan", 2), ("both", 2)) for _, m, _, _ in samples[name])
    print("  two jobs / one: %.2fx the throughput (target at least %.1fx): %s" % (
        speedup, SPEEDUP_TARGET, "met" if speedup >= SPEEDUP_TARGET else "MISSED"))
    for jobs in (1, 2):
        ratio = seconds[("both", jobs)] / seconds[("scan", jobs)]
        print("  second opinion / small network, --jobs %d: %.3fx the time (target at most %.2fx):"
              " %s" % (jobs, ratio, SECOND_OPINION_TARGET,
                       "met" if ratio <= SECOND_OPINION_TARGET else "MISSED"))
    print("  the scan's own peak memory with two jobs (its workers apart): %.1f MB (target under "
          "%d MB): %s" % (peak, MEMORY_TARGET_MB, "met" if peak < MEMORY_TARGET_MB else "MISSED"))


if __name__ == "__main__":
    main()
