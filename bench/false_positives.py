#!/usr/bin/env python3
"""How often the content check flags ordinary pictures: those of some Debian packages.

Usage: false_positives.py SCORES_TOOL MODEL_JSON WORK_DIR [MID_MODEL_JSON]
Takes every picture file (JPEG, PNG, GIF, WebP, BMP by name) of the installed packages of
PACKAGES, each distinct content once, and has SCORES_TOOL (quillane_bench_content_scores)
score them; the check skips pictures with a side under 64, so those are not counted. Prints,
per package and in all, how many reach each threshold of P(Porn) + P(Hentai), the smallest
threshold that at most 0.5% of them reach, and the highest-scoring files. The scores are kept
in WORK_DIR/scores.tsv. Given the midsized model too, scores every picture with it as well and
prints what the second opinion does: the share of pictures the small model sends to it (those
reaching the screening level) and the pictures listed at the default threshold by the small
model alone, the midsized alone and the two together (the midsized deciding those the small
one screened). Environment: JOBS (scoring processes, default 2).
"""
import hashlib
import os
import subprocess
import sys

# Ordinary pictures: wallpapers and photographs, icon themes, a library's sample data.
PACKAGES = [
    "desktop-base", "python3-skimage", "adwaita-icon-theme", "hicolor-icon-theme",
    "oxygen-icon-theme", "mate-icon-theme", "gnome-backgrounds", "mate-backgrounds",
    "plasma-workspace-wallpapers", "ukui-wallpapers", "lomiri-wallpapers-20.04",
    "sway-backgrounds",
]
EXTENSIONS = (".jpg", ".jpeg", ".png", ".gif", ".webp", ".bmp")
THRESHOLDS = (0.5, 0.6, 0.7, 0.8, 0.9)
ALLOWED_SHARE = 0.005
DEFAULT_THRESHOLD = 0.7
SCREENING_LEVEL = 0.3
HENTAI, PORN = 1, 3  # in ContentClass order: Drawing, Hentai, Neutral, Porn, Sexy


def package_pictures(package):
    """The package's picture files, or None when it is not installed."""
    listed = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
    if listed.returncode != 0:
        return None
    return [p for p in listed.stdout.split("\n")
            if p.lower().endswith(EXTENSIONS) and os.path.isfile(p)]


def distinct_pictures():
    """(package, path) for each distinct picture content, the first package listing it."""
    seen, pictures = set(), []
    for package in PACKAGES:
        paths = package_pictures(package)
        if paths is None:
            print("  %s: not installed, left out" % package)
            continue
        for path in paths:
            with open(path, "rb") as f:
                digest = hashlib.sha1(f.read()).digest()
            if digest not in seen:
                seen.add(digest)
                pictures.append((package, path))
    return pictures


def score(tool, model, paths, jobs, work):
    """{path: (outcome, scores)} from `jobs` scoring processes, each given every jobs-th path."""
    children = []
    for job in range(jobs):
        given, got = (os.path.join(work, "%s-%d.txt" % (kind, job)) for kind in ("paths", "out"))
        with open(given, "w") as f:
            f.write("".join(p + "\n" for p in paths[job::jobs]))
        with open(given) as stdin, open(got, "w") as stdout:
            children.append((subprocess.Popen([tool, model], stdin=stdin, stdout=stdout), got))
    results = {}
    for child, got in children:
        if child.wait() != 0:
            sys.exit("false_positives.py: %s failed (%d)" % (tool, child.returncode))
        with open(got) as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                scores = [float(s) for s in fields[1:6]] if fields[0] == "decoded" else None
                results[fields[6]] = (fields[0], scores)
    return results


def explicit(scores):
    return scores[PORN] + scores[HENTAI]


def second_opinion(pictures, small, mid):
    """The networks' hits at the default threshold, and the share the screen sends on."""
    checked = [path for _, path in pictures if small[path][1] and path in mid and mid[path][1]]
    screened = [p for p in checked if explicit(small[p][1]) >= SCREENING_LEVEL]
    hits = {
        "small": [p for p in checked if explicit(small[p][1]) >= DEFAULT_THRESHOLD],
        "mid": [p for p in checked if explicit(mid[p][1]) >= DEFAULT_THRESHOLD],
        "both": [p for p in screened if explicit(mid[p][1]) >= DEFAULT_THRESHOLD],
    }
    print("the second opinion, on the %d checked pictures:" % len(checked))
    print("  reaching the screening level %.1f with the small network: %d (%.2f%%)" % (
        SCREENING_LEVEL, len(screened), 100.0 * len(screened) / len(checked)))
    for network, listed in hits.items():
        print("  listed at %.1f by %-5s %4d (%.2f%%)" % (
            DEFAULT_THRESHOLD, network + ":", len(listed), 100.0 * len(listed) / len(checked)))
    print("  the small network's hits, with the midsized network's score:")
    for path in sorted(hits["small"], key=lambda p: -explicit(small[p][1])):
        print("    %.4f -> %.4f  %s" % (explicit(small[path][1]), explicit(mid[path][1]), path))
    for network in ("mid", "both"):
        for path in hits[network]:
            print("  listed by %s: %.4f (small %.4f)  %s" % (
                network, explicit(mid[path][1]), explicit(small[path][1]), path))


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    tool, model, work = sys.argv[1:4]
    mid_model = sys.argv[4] if len(sys.argv) == 5 else None
    os.makedirs(work, exist_ok=True)
    pictures = distinct_pictures()
    jobs = int(os.environ.get("JOBS", "2"))
    results = score(tool, model, [p for _, p in pictures], jobs, work)
    with open(os.path.join(work, "scores.tsv"), "w") as kept:
        for package, path in pictures:
            outcome, scores = results[path]
            kept.write("%s\t%s\t%s\t%s\n" % (package, outcome,
                                             "\t".join("%.6f" % s for s in scores or []), path))

    flagged = {}  # package -> [P(Porn) + P(Hentai) of each checked picture]
    outcomes = {}
    for package, path in pictures:
        outcome, scores = results[path]
        outcomes[outcome] = outcomes.get(outcome, 0) + 1
        if scores:
            flagged.setdefault(package, []).append((scores[PORN] + scores[HENTAI], path))
    every = sorted((s for values in flagged.values() for s in values), reverse=True)
    print("%d distinct picture files: %s" % (len(pictures), ", ".join(
        "%d %s" % (n, o) for o, n in sorted(outcomes.items()))))
    print("checked pictures (both sides at least 64) reaching P(Porn) + P(Hentai) >= t:")
    print("  %-28s %6s  %s" % ("package", "count", "  ".join("t=%.1f" % t for t in THRESHOLDS)))
    for package in PACKAGES:
        if package in flagged:
            values = [s for s, _ in flagged[package]]
            print("  %-28s %6d  %s" % (package, len(values), "  ".join(
                "%5d" % sum(v >= t for v in values) for t in THRESHOLDS)))
    print("  share reaching t:")
    # Icon themes hold most of the pictures, many the same drawing at several sizes; the
    # wallpapers and photographs are judged apart too.
    groups = {"all": every,
              "all but icon themes": [v for p, values in flagged.items()
                                      if not p.endswith("icon-theme") for v in values]}
    for name, values in groups.items():
        print("  %-28s %6d  %s" % (name, len(values), "  ".join(
            "%4.2f%%" % (100.0 * sum(s >= t for s, _ in values) / len(values))
            for t in THRESHOLDS)))
    print("at most %.1f%% may reach the threshold:" % (100 * ALLOWED_SHARE))
    for name, values in groups.items():
        # The threshold must lie above the score of the (allowed + 1)-th highest.
        values = sorted((s for s, _ in values), reverse=True)
        allowed = int(len(values) * ALLOWED_SHARE)
        floor = values[allowed] if allowed < len(values) else 0.0
        fitting = [t for t in THRESHOLDS if sum(s >= t for s in values) <= allowed]
        print("  %s: %d of %d, so any threshold above %.4f; of %s, the smallest is %s" % (
            name, allowed, len(values), floor, "/".join("%.1f" % t for t in THRESHOLDS),
            "%.1f" % fitting[0] if fitting else "none"))
    print("highest scores:")
    for value, path in every[:15]:
        print("  %.4f  %s" % (value, path))
    if mid_model:
        checked = [p for _, p in pictures if results[p][1]]
        second_opinion(pictures, results, score(tool, mid_model, checked, jobs, work))


if __name__ == "__main__":
    main()
