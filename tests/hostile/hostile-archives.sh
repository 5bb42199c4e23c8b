#!/usr/bin/env bash
# Runs quillane-scan --archives over archives and torrents made to hurt it: a zip of one 2 GiB
# entry of zeros, a zip of as much written as a stream and cut before its directory (no size
# declared anywhere), a zip nested 20 deep, a truncated zip, a zip whose names climb out with
# "..", start at the root or are not UTF-8, a torrent that claims a 1 GB string and one of
# 10,000 nested lists, with an ordinary matching file after them. The scan must end with exit status 0 or 1, count each where it
# belongs (too_big, too_deep, unreadable), list the ordinary file and the odd names as paths
# below their archive, stay under 600 MB, and write nothing, in the tree or where it runs.
#
# Usage: hostile-archives.sh PATH/TO/quillane-scan
# Needs python3 to make the archives (its zipfile module writes the 2 GiB entry as it goes).
set -uo pipefail
export LC_ALL=C.UTF-8

scanner=${1:?usage: hostile-archives.sh PATH/TO/quillane-scan}
[ -x "$scanner" ] || { echo "not an executable: $scanner" >&2; exit 2; }
scanner=$(realpath "$scanner")  # the scan runs from a folder of its own
command -v python3 > /dev/null || { echo "python3 is needed to make the archives" >&2; exit 2; }

keyword="命中"  # no random temporary name can contain it
ascii_keyword="hitword"
failures=0

top=$(mktemp -d /tmp/quillane-hostile-archives.XXXXXXXX) || exit 2
trap 'rm -rf "$top"' EXIT
printf '%s\n%s\n' "$keyword" "$ascii_keyword" > "$top/keywords.txt"

fail() {
  echo "FAIL [$1]: $2" >&2
  failures=$((failures + 1))
}

T=$top/tree
mkdir "$T"
echo "== making the archives"
python3 - "$T" "$keyword" "$ascii_keyword" << 'PY' || { echo "could not make the archives" >&2; exit 2; }
import io, os, sys, zipfile

tree, keyword, ascii_keyword = sys.argv[1:]
zeros = bytes(1 << 20)
gib2 = 2048  # pieces of 1 MiB

# One entry of 2 GiB of zeros: its header declares the size.
with zipfile.ZipFile(os.path.join(tree, "a-zeros.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("zeros-%s.dat" % keyword, "w", force_zip64=True) as out:
        for _ in range(gib2):
            out.write(zeros)

# 2 GiB of one letter in a zip written as a stream, as a program writing to a pipe makes it,
# and cut before its directory: only the entry's own header is left, which declares no size,
# so it is unpacked to be passed over.
class Pipe:
    def __init__(self, out):
        self.out, self.at = out, 0
    def write(self, data):
        self.at += len(data)
        return self.out.write(data)
    def tell(self):
        return self.at
    def flush(self):
        pass
streamed = os.path.join(tree, "b-streamed.zip")
with open(streamed, "wb") as out:
    with zipfile.ZipFile(Pipe(out), "w", zipfile.ZIP_DEFLATED) as z:
        with z.open("letters-%s.dat" % keyword, "w", force_zip64=True) as entry:
            letters = b"x" * len(zeros)
            for _ in range(gib2):
                entry.write(letters)
os.truncate(streamed, os.path.getsize(streamed) - 200)

# 20 zips, each the one entry of the next; a matching name at the bottom.
data, name = b"at the bottom\n", "%s-deepest.txt" % keyword
for level in range(20, 0, -1):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(name, data)
    data, name = buffer.getvalue(), "level%02d.zip" % level
with open(os.path.join(tree, "c-nested.zip"), "wb") as out:
    out.write(data)

# A zip of several entries cut off in the middle of its second one.
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as z:
    for i in range(4):
        z.writestr("part%d-%s.txt" % (i, keyword), os.urandom(4000))
whole = buffer.getvalue()
with open(os.path.join(tree, "d-truncated.zip"), "wb") as out:
    out.write(whole[:6000])

# Names that would leave a folder they were unpacked into, and one that is not UTF-8: written
# with a stand-in of the same length, then the stand-in's bytes replaced in both copies of
# the name (no checksum covers names). Without the UTF-8 flag, as an old Windows zip has it.
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as z:
    for name in ("../../%s-up.txt" % ascii_keyword, "/etc/%s-root.txt" % ascii_keyword,
                 "%s-QQ.txt" % ascii_keyword):
        z.writestr(name, b"x")
named = buffer.getvalue().replace(b"-QQ.txt", b"-\xff\xfe.txt")
with open(os.path.join(tree, "e-names.zip"), "wb") as out:
    out.write(named)

# A torrent whose name claims a billion bytes it does not have, and one whose file list
# nests 10,000 lists deep.
with open(os.path.join(tree, "f-long-string.torrent"), "wb") as out:
    out.write(b"d4:infod4:name1000000000:" + ("%s.avi" % keyword).encode() + b"ee")
with open(os.path.join(tree, "g-nesting.torrent"), "wb") as out:
    out.write(b"d4:infod5:files" + b"l" * 10000 + b"e" * 10000 + b"4:name4:x.txtee")

# The ordinary file after them all.
with open(os.path.join(tree, "z-%s.txt" % keyword), "wb") as out:
    out.write(b"an ordinary file\n")
PY

# Everything in the tree and in the folder the scan runs in, with sizes and change times.
listing() {
  find "$T" "$top/cwd" -printf '%p %s %T@ %C@\n' | LC_ALL=C sort
}
mkdir "$top/cwd"
listing > "$top/before"

echo "== the scan, with one job and with the default number"
for jobs in 1 default; do
  args=(--archives --json --no-progress --keywords "$top/keywords.txt")
  [ "$jobs" = default ] || args+=(--jobs "$jobs")
  # Run from a python wrapper only to read the scan's peak memory (ru_maxrss) as it ends.
  (cd "$top/cwd" && timeout -k 5 280 python3 -c '
import os, subprocess, sys
child = subprocess.Popen(sys.argv[2:], stdout=open(sys.argv[1], "wb"), stderr=subprocess.DEVNULL)
_, status, usage = os.wait4(child.pid, 0)
print(os.waitstatus_to_exitcode(status), usage.ru_maxrss // 1024)
' "$top/$jobs.out" "$scanner" "${args[@]}" "$T") > "$top/$jobs.status"
  read -r rc peak_mb < "$top/$jobs.status"
  name="jobs $jobs"
  [ "$rc" = 0 ] || [ "$rc" = 1 ] || fail "$name" "exit status $rc, expected 0 or 1"
  [ "${peak_mb:-100000}" -lt 600 ] || fail "$name" "peak memory ${peak_mb:-?} MB, expected under 600"
  # What the summary counts and which hits are listed, checked on the parsed records.
  python3 - "$top/$jobs.out" "$T" "$keyword" "$ascii_keyword" << 'PY' || fail "$name" "the records differ from what is expected (above)"
import json, sys

out, tree, keyword, ascii_keyword = sys.argv[1:]
records = [json.loads(line) for line in open(out, "rb").read().decode("utf-8").splitlines()]
problems = []
summaries = [r for r in records if r.get("type") == "summary"]
if len(summaries) != 1 or records[-1].get("type") != "summary":
    sys.exit("not one summary as the last record: %r" % records[-3:])
summary = summaries[0]
reasons = summary.get("archives", {}).get("skipped_by_reason", {})
# The two zips of 2 GiB; the zip below three levels; the truncated zip and the
# two torrents.
expected = {"too_big": 2, "too_deep": 1, "unreadable": 3, "encrypted": 0}
for reason, count in expected.items():
    if reasons.get(reason) != count:
        problems.append("%s counted %r times, expected %d" % (reason, reasons.get(reason), count))
if summary.get("interrupted"):
    problems.append("the scan says it was interrupted")

hits = [(r.get("path"), r.get("inner")) for r in records if r.get("type") == "hit"]
wanted = [
    (tree + "/z-%s.txt" % keyword, None),
    # Nothing is resolved: ".." is text, a leading separator goes, both stay below the zip.
    (tree + "/e-names.zip", "../../%s-up.txt" % ascii_keyword),
    (tree + "/e-names.zip", "etc/%s-root.txt" % ascii_keyword),
]
for hit in wanted:
    if hits.count(hit) != 1:
        problems.append("not listed once: %r" % (hit,))
# The name that is not UTF-8 is listed with its keyword, as valid text.
odd = [inner for path, inner in hits
       if path == tree + "/e-names.zip" and isinstance(inner, str) and inner.startswith(ascii_keyword + "-")]
if len(odd) != 1 or not odd[0].endswith(".txt"):
    problems.append("the name that is not UTF-8 is not listed once: %r" % odd)
# Every hit's path is a file of the tree, and nothing outside it.
for path, inner in hits:
    if not path.startswith(tree + "/"):
        problems.append("a hit outside the tree: %r" % path)
if summary.get("hits") != len(hits):
    problems.append("the summary counts %r hits, %d listed" % (summary.get("hits"), len(hits)))
for problem in problems:
    print("  " + problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
done

listing > "$top/after"
cmp -s "$top/before" "$top/after" || {
  fail written "the tree or the scan's folder changed:"
  diff "$top/before" "$top/after" | head -20 >&2
}

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all hostile-archives checks passed"
