#!/usr/bin/env python3
"""quillane-scan --archives on a tree of 200 archives, beside bsdtar listing the same ones;
then the same scan on a zip bomb and a zip nested 20 deep.

Usage: archives.py SCAN WORK_DIR
Makes under WORK_DIR (once; kept while the code that makes it is unchanged) a tree of 200 archives of
mixed formats (zip, 7z, tar.gz, tar.xz, tar.zst), each of 1 to a few hundred files of random
names holding either compressible text or incompressible bytes, from a few KB to tens of MB
unpacked. Runs `quillane-scan --archives` on it with --jobs 1 and with the default jobs, RUNS
times each (default 3), and `bsdtar -tf` on every archive in turn, and prints the median wall
time, MB of archives read per second, time per MB and the largest peak memory.

Then a tree of a zip of one 2 GiB zero-filled entry, a zip of 2 GiB written as a stream and
cut before its directory (so that no size is declared and the scan unpacks up to its budget),
a zip nested 20 deep and an ordinary file after them: the scan must end, count the first two
as too_big and the third as too_deep, list the ordinary file and stay under 600 MB (printed
as met or MISSED; nothing fails).
Needs bsdtar (libarchive-tools).
"""
import hashlib
import inspect
import io
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import time
import zipfile

ARCHIVES = 200
LARGE = 6  # of them tens of MB unpacked; the rest spread from KB to a few MB
FORMATS = ("zip", "7z", "tar.gz", "tar.xz", "tar.zst")
KEYWORD = "电影"
MEMORY_BOUND_MB = 600

SYLLABLES = ["资料", "照片", "家庭", "旅行", "文档", "report", "notes", "holiday", "backup",
             "2013", "final", "scan", "会议", "合同", "音乐", "work", "draft", "电影"]
SUFFIXES = [".txt", ".jpg", ".avi", ".mp4", ".doc", ".dat", ".bin", ".rmvb", ".gif", ".log"]
WORDS = ("the of and to in is for on that with as by this from at or be are was it an "
         "archive folder report meeting budget summary travel photo family music contract "
         "数据 文件 会议 计划 报告 预算 旅行 照片 家庭 合同").split()


def random_name(rng):
    parts = [rng.choice(SYLLABLES) + "_%04x" % rng.getrandbits(16)
             for _ in range(rng.randint(1, 3))]
    return "/".join(parts) + rng.choice(SUFFIXES)


def text_bytes(rng, size):
    out = []
    length = 0
    while length < size:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 14))) + "\n"
        out.append(line)
        length += len(line.encode())
    return "".join(out).encode()[:size]


def fill_staging(rng, staging, unpacked):
    """Files adding up to about `unpacked` bytes: half text, half incompressible."""
    count = max(1, min(300, unpacked // rng.randint(2000, 60000)))
    for _ in range(count):
        size = max(1, unpacked // count)
        path = os.path.join(staging, random_name(rng))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(text_bytes(rng, size) if rng.random() < 0.5 else rng.randbytes(size))
    return count


def make_archive(fmt, staging, target):
    # The fastest level of each compressor: only how the tree is made, not how it is read.
    options = {
        "zip": ["--format", "zip"],
        "7z": ["--format", "7zip", "--options", "7zip:compression=lzma2,7zip:compression-level=1"],
        "tar.gz": ["--format", "pax", "-z"],
        "tar.xz": ["--format", "pax", "-J", "--options", "xz:compression-level=1"],
        "tar.zst": ["--format", "pax", "--zstd"],
    }[fmt]
    subprocess.run(["bsdtar", "-cf", target] + options + ["-C", staging, "."], check=True)


def make_tree(root, stats_path):
    rng = random.Random(20261218)
    os.makedirs(root)
    staging = root + ".staging"
    stats = {"archives": 0, "bytes": 0, "unpacked": 0, "files": 0, "large": 0, "by_format": {}}
    for index in range(ARCHIVES):
        fmt = FORMATS[index % len(FORMATS)]
        if index % (ARCHIVES // LARGE) == 0 and stats["large"] < LARGE:
            unpacked = rng.randint(20 << 20, 40 << 20)
            stats["large"] += 1
        else:
            unpacked = int(2 ** rng.uniform(12, 23))  # 4 KB to 8 MB, as many of each order
        shutil.rmtree(staging, ignore_errors=True)
        os.makedirs(staging)
        stats["files"] += fill_staging(rng, staging, unpacked)
        # Names that do not give the format away, now and then none at all: the scan reads
        # the first bytes.
        folder = os.path.join(root, "d%02d" % (index % 17))
        os.makedirs(folder, exist_ok=True)
        name = "%s_%03d.%s" % (rng.choice(SYLLABLES), index, fmt if index % 7 else "bin")
        target = os.path.join(folder, name)
        make_archive(fmt, staging, target)
        stats["archives"] += 1
        stats["bytes"] += os.path.getsize(target)
        stats["unpacked"] += unpacked
        stats["by_format"][fmt] = stats["by_format"].get(fmt, 0) + 1
    shutil.rmtree(staging)
    with open(stats_path, "w") as out:
        json.dump(stats, out)


GENERATORS = (random_name, text_bytes, fill_staging, make_archive, make_tree)


def run(command, cwd=None):
    """Wall seconds, peak memory in MB, exit status and stdout of one run."""
    start = time.monotonic()
    child = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    return time.monotonic() - start, usage.ru_maxrss / 1024, os.waitstatus_to_exitcode(status), out


def summary_of(out):
    for line in out.decode("utf-8", "replace").splitlines():
        record = json.loads(line)
        if record.get("type") == "summary":
            return record
    return None


def scan_tree(scan, keywords, root, jobs, runs, megabytes):
    command = [scan, "--archives", "--json", "--no-progress", "--keywords", keywords]
    if jobs:
        command += ["--jobs", str(jobs)]
    samples = []
    for _ in range(runs):
        seconds, peak, status, out = run(command + [root])
        if status > 1:
            sys.exit("archives.py: %s exited with %d" % (" ".join(command), status))
        samples.append((seconds, peak, summary_of(out)))
    seconds = statistics.median(s for s, _, _ in samples)
    peak = max(p for _, p, _ in samples)
    summary = samples[-1][2]
    archives = summary.get("archives", {})
    print("  quillane-scan --jobs %-7s %7.2f s  %6.1f MB/s  %6.1f ms/MB  %6.1f MB peak  "
          "(%d archives read, %d skipped, %d entries examined, %d hits)"
          % (jobs or "default", seconds, megabytes / seconds, 1000 * seconds / megabytes, peak,
             archives.get("read", 0), archives.get("skipped", 0), summary["examined"],
             summary["hits"]))
    return seconds


def list_with_bsdtar(paths, runs, megabytes):
    totals = []
    peak = 0.0
    entries = 0
    for _ in range(runs):
        total = 0.0
        entries = 0
        for path in paths:
            seconds, memory, status, out = run(["bsdtar", "-tf", path])
            if status != 0:
                sys.exit("archives.py: bsdtar -tf %s exited with %d" % (path, status))
            total += seconds
            peak = max(peak, memory)
            entries += out.count(b"\n")
        totals.append(total)
    seconds = statistics.median(totals)
    print("  bsdtar -tf, each archive in turn %7.2f s  %6.1f MB/s  %6.1f ms/MB  %6.1f MB peak  "
          "(%d entries listed)" % (seconds, megabytes / seconds, 1000 * seconds / megabytes,
                                   peak, entries))
    return seconds


def write_zero_bomb(path, size):
    """A zip of one entry of `size` zero bytes, deflated as it is written: about 1/1000 of it."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        with archive.open("zeros.bin", "w", force_zip64=True) as out:
            block = bytes(1 << 20)
            for _ in range(size >> 20):
                out.write(block)


class Pipe:
    """A file written to as a pipe is: no seeking, so zipfile writes as it goes, sizes after."""

    def __init__(self, out):
        self.out, self.at = out, 0

    def write(self, data):
        self.at += len(data)
        return self.out.write(data)

    def tell(self):
        return self.at

    def flush(self):
        pass


def write_streamed_bomb(path, size):
    """A zip of one entry of `size` bytes of one letter written as a stream and cut before its
    directory: no header left declares the entry's size, so it is unpacked to be passed over."""
    with open(path, "wb") as out:
        with zipfile.ZipFile(Pipe(out), "w", zipfile.ZIP_DEFLATED) as archive:
            with archive.open("letters.txt", "w", force_zip64=True) as entry:
                block = b"x" * (1 << 20)
                for _ in range(size >> 20):
                    entry.write(block)
    os.truncate(path, os.path.getsize(path) - 200)


def nested_zip(levels, inner_name, inner_bytes):
    data, name = inner_bytes, inner_name
    for level in range(levels, 0, -1):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
            archive.writestr(name, data)
        data, name = buffer.getvalue(), "level%02d.zip" % level
    return data


def bombs(scan, keywords, work):
    folder = os.path.join(work, "bombs")
    if not os.path.exists(os.path.join(work, "bombs.complete")):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        write_zero_bomb(os.path.join(folder, "a-zeros.zip"), 2 << 30)
        write_streamed_bomb(os.path.join(folder, "b-streamed.zip"), 2 << 30)
        with open(os.path.join(folder, "c-nested.zip"), "wb") as out:
            out.write(nested_zip(20, "%s-deepest.txt" % KEYWORD, b"at the bottom\n"))
        with open(os.path.join(folder, "d-%s.txt" % KEYWORD), "wb") as out:
            out.write(b"an ordinary file after them\n")
        open(os.path.join(work, "bombs.complete"), "w").close()
    sizes = ", ".join("%s %.1f KB" % (name, os.path.getsize(os.path.join(folder, name)) / 1e3)
                      for name in sorted(os.listdir(folder)))
    print("Bombs: %s" % sizes)
    for jobs in ("1", None):
        command = [scan, "--archives", "--json", "--no-progress", "--keywords", keywords]
        if jobs:
            command += ["--jobs", jobs]
        seconds, peak, status, out = run(command + [folder])
        summary = summary_of(out) or {}
        reasons = summary.get("archives", {}).get("skipped_by_reason", {})
        listed = ("d-%s.txt" % KEYWORD).encode() in out
        print("  quillane-scan --jobs %-7s %7.2f s  %6.1f MB peak (bound %d MB: %s), exit %d, "
              "too_big %s, too_deep %s, the ordinary file after them %s"
              % (jobs or "default", seconds, peak, MEMORY_BOUND_MB,
                 "met" if peak < MEMORY_BOUND_MB else "MISSED", status, reasons.get("too_big"),
                 reasons.get("too_deep"), "listed" if listed else "NOT LISTED"))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    scan, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(os.environ.get("RUNS", "3"))
    if not shutil.which("bsdtar"):
        sys.exit("archives.py: bsdtar is needed (apt-get install libarchive-tools)")
    # The tree is remade when what makes it changes, not when the measuring does.
    made_by = [inspect.getsource(f) for f in GENERATORS]
    made_by.append(repr((ARCHIVES, LARGE, FORMATS, SYLLABLES, SUFFIXES, WORDS)))
    stamp = hashlib.sha1("\n".join(made_by).encode()).hexdigest()[:12]
    os.makedirs(work, exist_ok=True)
    for old in os.listdir(work):
        if old.startswith("tree-") and old != "tree-" + stamp:
            shutil.rmtree(os.path.join(work, old))
    data = os.path.join(work, "tree-" + stamp)
    root = os.path.join(data, "root")
    if not os.path.exists(os.path.join(data, "complete")):
        shutil.rmtree(data, ignore_errors=True)
        print("Generating the archives in %s ..." % root, flush=True)
        make_tree(root, os.path.join(data, "stats.json"))
        open(os.path.join(data, "complete"), "w").close()
    with open(os.path.join(data, "stats.json")) as source:
        stats = json.load(source)
    keywords = os.path.join(work, "keywords.txt")
    with open(keywords, "w", encoding="utf-8") as out:
        out.write(KEYWORD + "\n")
    megabytes = stats["bytes"] / 1e6
    print("Tree: %d archives (%s; %d of tens of MB), %.1f MB of archives, %.1f MB unpacked, %d files; "
          "median of %d runs:" % (stats["archives"], ", ".join(
              "%d %s" % (n, f) for f, n in sorted(stats["by_format"].items())), stats["large"],
              megabytes,
              stats["unpacked"] / 1e6, stats["files"], runs))
    paths = sorted(os.path.join(folder, name) for folder, _, names in os.walk(root)
                   for name in names)
    one = scan_tree(scan, keywords, root, 1, runs, megabytes)
    scan_tree(scan, keywords, root, None, runs, megabytes)
    listing = list_with_bsdtar(paths, runs, megabytes)
    print("  quillane-scan --jobs 1 / bsdtar -tf: %.2fx the time" % (one / listing))
    if os.environ.get("SKIP_BOMBS", "0") != "1":
        bombs(scan, keywords, work)


if __name__ == "__main__":
    main()
