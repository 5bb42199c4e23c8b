#!/usr/bin/env bash
# The Windows quillane-scan under Wine gives the same hit lines, JSON Lines and status line
# as the Linux one on the same tree: Traditional names, mixed case, wildcards, names Windows
# cannot hold (a colon, a backslash), and folder links that lead back. A name whose bytes are
# not UTF-8 has no UTF-16 form: Windows sees U+FFFD in its place, where Linux writes the bytes.
# Windows joins names with a backslash: the Linux paths get the same separator before they are
# compared (a Linux name cannot hold a slash, so every slash in them is a separator).
# Usage: scan-agrees-with-linux.sh LINUX_SCAN WINDOWS_SCAN WINE_RUN WINE_PREFIX
# (each program with the keyword file built beside it)
set -euo pipefail
linux=$1 windows=$2 wine_run=$3 prefix=$4

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"

printf '%s\n' 'foo' '电影' 'a*b' 'c?d' '图片' > keywords.txt
make_file() { mkdir -p "$(dirname "$1")" && : > "$1"; }
# One chain of folders to one file under each folder given, so that both systems walk them in
# the order given: Windows lists a folder's names sorted, Linux in the file system's order.
make_file '第一/影片/電影.avi'  # a Chinese folder given on the command line
make_file 'two/Mixed/FOO.Txt'
make_file 'three/x/AXXB.MP4'
make_file 'four/c1d.jpg'
make_file 'five/bad:name電影.txt'
make_file 'six/back\slash電影.txt'
make_file 'seven/資料/色情圖片.JPG'
make_file 'eight/nothing.txt'
make_file 'nine/電影.doc'
make_file 'ten/loop/電影.txt'
ln -s .. ten/loop/back
ln -s "$tree/ten" ten/loop/top
ordered=(第一 two three four five six seven eight nine ten)
# Everything in one folder as well, where only the set of lines can agree.
mkdir all && cp -r "${ordered[@]}" all/

# Writes the Linux output FILE with Windows' separator, escaped as JSON wants when `json` is given.
windows_separators() {
  if [ "${2-}" = json ]; then sed -i 's|/|\\\\|g' "$1"; else sed -i 's|/|\\|g' "$1"; fi
}

failed=0
compare() {
  local what=$1
  shift
  local linux_status=0 windows_status=0
  "$linux" --no-progress "$@" >linux.out 2>linux.err || linux_status=$?
  "$wine_run" "$prefix" "$windows" --no-progress "$@" >windows.out 2>windows.err ||
    windows_status=$?
  local format=plain
  case " $* " in *" --json "*) format=json ;; esac
  windows_separators linux.out "$format"
  windows_separators linux.err
  if [ "$what" = sorted ]; then
    sort -o linux.out linux.out
    sort -o windows.out windows.out
  fi
  if ! cmp -s linux.out windows.out || ! cmp -s linux.err windows.err ||
    [ "$linux_status" != "$windows_status" ]; then
    echo "FAIL ($what): $*" >&2
    echo "exit status: Linux $linux_status, Windows $windows_status" >&2
    diff linux.out windows.out >&2 || true
    diff linux.err windows.err >&2 || true
    failed=1
  fi
}

compare ordered --keywords keywords.txt "${ordered[@]}"
compare ordered --keywords keywords.txt --json "${ordered[@]}"
compare sorted --keywords keywords.txt all
compare ordered --keywords keywords.txt eight
# The keyword file beside each program, made from the shipped list.
compare ordered "${ordered[@]}"
# A folder or a keyword file that is not there: an error on both, with the same message.
compare ordered --keywords keywords.txt missing-folder
compare ordered --database missing.dll two
# A file given as a folder is named as one.
compare ordered --keywords keywords.txt keywords.txt

# The help speaks of what Windows has: console events, not signals; no kernel file systems,
# no find.
"$wine_run" "$prefix" "$windows" --help >windows.out
if grep -E 'SIGHUP|SIGTERM|sysfs|find' windows.out >&2; then
  echo "FAIL: the Windows help speaks of Linux" >&2
  failed=1
fi

# On a console (Wine makes one of a terminal) the progress line shows, as on a Linux terminal,
# and each hit as it is found: the walk counts from the console's own answer.
script -qec "$(printf '%q ' "$wine_run" "$prefix" "$windows" --keywords keywords.txt two)" \
  /dev/null >console.out </dev/null 2>&1 || true
if ! grep -q '已检查' console.out || ! grep -q 'FOO.Txt' console.out; then
  echo "FAIL: no progress line or no hit on a console" >&2
  sed 's/^/  | /' console.out >&2
  failed=1
fi

# The tree really holds what the comparison is about.
"$linux" --no-progress --keywords keywords.txt "${ordered[@]}" >linux.out 2>/dev/null || true
[ "$(wc -l <linux.out)" -eq 8 ] || { echo "FAIL: expected 8 hits on Linux" >&2; failed=1; }

# Archives: both systems read the same entries of every format and list the same hits inside,
# each under its archive's path; the entry's own separators stay slashes in "inner".
mkdir -p archives/src/资料/2013 && : >archives/src/资料/2013/電影.avi && : >archives/src/a.txt
(cd archives/src && bsdtar -cf ../a.zip --format zip . && bsdtar -cf ../b.7z --format 7zip . &&
  bsdtar -czf ../c.tgz . && bsdtar -cJf ../d.tar.xz . && bsdtar -cjf ../e.tar.bz2 . &&
  bsdtar --zstd -cf ../f.tar.zst .)
(cd archives && bsdtar -cf g.zip --format zip a.zip)
printf 'd4:infod5:filesld6:lengthi1e4:pathl10:电影.aviee' >archives/h.torrent
printf 'e4:name4:packee' >>archives/h.torrent
rm -r archives/src
python3 - archives/i.zip <<'PYTHON'
import struct, sys
# A name in code page 936 without the zip's UTF-8 mark, as the Windows shell writes it.
name = '资料/电影.avi'.encode('gbk')
local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0, 0, 0, 0, len(name), 0) + name
central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 0, 0, 0, 0, 0, 0, len(name),
                      0, 0, 0, 0, 0, 0) + name
end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 1, 1, len(central), len(local), 0)
open(sys.argv[1], 'wb').write(local + central + end)
PYTHON
compare sorted --keywords keywords.txt --archives archives
# JSON: the paths on disk take Windows' separator, the entries' paths keep their own.
"$linux" --no-progress --keywords keywords.txt --archives --json archives >linux.out 2>/dev/null ||
  true
python3 - linux.out <<'PYTHON'
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1], encoding='utf-8')]
for record in lines:
    if 'path' in record:
        record['path'] = record['path'].replace('/', '\\')
with open(sys.argv[1], 'w', encoding='utf-8') as out:
    for record in sorted(lines[:-1], key=json.dumps) + lines[-1:]:
        out.write(json.dumps(record, ensure_ascii=False, separators=(',', ':')) + '\n')
PYTHON
"$wine_run" "$prefix" "$windows" --no-progress --keywords keywords.txt --archives --json \
  archives >windows.out 2>/dev/null || true
python3 - windows.out <<'PYTHON'
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1], encoding='utf-8')]
with open(sys.argv[1], 'w', encoding='utf-8') as out:
    for record in sorted(lines[:-1], key=json.dumps) + lines[-1:]:
        out.write(json.dumps(record, ensure_ascii=False, separators=(',', ':')) + '\n')
PYTHON
if ! cmp -s linux.out windows.out; then
  echo "FAIL: archives in JSON" >&2
  diff linux.out windows.out >&2 || true
  failed=1
fi
grep -q '"inner":\["a.zip","资料/2013/電影.avi"\]' windows.out ||
  { echo "FAIL: no hit inside the archive inside an archive" >&2; failed=1; }
[ "$(grep -c '"type":"hit"' windows.out)" -eq 9 ] ||
  { echo "FAIL: expected 9 hits inside archives" >&2; cat windows.out >&2; failed=1; }

make_file "eleven/$(printf 'bad\xff')電影.txt"
"$linux" --no-progress --keywords keywords.txt eleven >linux.out 2>/dev/null || true
LC_ALL=C sed -i 's/\xff/\xef\xbf\xbd/' linux.out
windows_separators linux.out
"$wine_run" "$prefix" "$windows" --no-progress --keywords keywords.txt eleven \
  >windows.out 2>/dev/null || true
cmp -s linux.out windows.out || { echo "FAIL: a name that is not UTF-8" >&2; failed=1; }
exit "$failed"
