#!/usr/bin/env bash
# Runs quillane-scan over folder trees it did not make: link loops and chains, a very deep
# folder, paths longer than the system allows, a huge folder, odd names, special files, and
# folders that vanish or close while the scan is inside them, links that branch, the kernel's
# own file systems. Each scan must end, list every matching file it can reach exactly once
# (a folder reached by several paths under the first of them), and exit with 0/1 and nothing
# on stderr but the summary, or a warning for each folder it could not list.
#
# Usage: hostile-tree.sh PATH/TO/quillane-scan
set -uo pipefail
export LC_ALL=C  # names are bytes here, not text

scanner=${1:?usage: hostile-tree.sh PATH/TO/quillane-scan}
[ -x "$scanner" ] || { echo "not an executable: $scanner" >&2; exit 2; }

prefix="发现可疑文件:"
keyword="命中"  # no random temporary name can contain it
failures=0

# World-readable, so the part that needs an unprivileged user can run there.
top=$(mktemp -d /tmp/quillane-hostile.XXXXXXXX) || exit 2
chmod 755 "$top"
cleanup() {
  chmod -R u+rwx "$top" 2>/dev/null
  rm -rf "$top"
}
trap cleanup EXIT

printf '%s\n' "$keyword" >"$top/keywords.txt"
chmod 644 "$top/keywords.txt"

fail() {
  echo "FAIL [$1]: $2" >&2
  failures=$((failures + 1))
}

# Permission bits mean nothing to root; the scans that rely on them run as nobody then.
as_scanner_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_scanner_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  if ! "${as_scanner_user[@]}" test -x "$scanner"; then
    cp "$scanner" "$top/quillane-scan" && chmod 755 "$top/quillane-scan"
    scanner="$top/quillane-scan"
  fi
fi

# scan NAME FOLDER...: runs the scanner with stdout and stderr in $top/NAME.out and .err.
# The time limit only keeps a hang from stalling the suite; a hang fails the checks below.
scan() {
  local name=$1
  shift
  timeout -k 5 120 "${runner[@]}" "$scanner" --keywords "$top/keywords.txt" --no-progress "$@" \
    >"$top/$name.out" 2>"$top/$name.err"
  echo $? >"$top/$name.rc"
}
runner=()

# check_end NAME EXAMINED HITS: exit status 1 (or 0 without hits) and stderr exactly the summary.
check_end() {
  local name=$1 examined=$2 hits=$3 rc want_rc=0 want_err
  rc=$(cat "$top/$name.rc")
  [ "$hits" -gt 0 ] && want_rc=1
  [ "$rc" = "$want_rc" ] || fail "$name" "exit status $rc, expected $want_rc"
  want_err="共扫描:${examined}个文件 发现${hits}个黄毒文件"
  local err
  err=$(cat "$top/$name.err")
  [ "$err" = "$want_err" ] || fail "$name" "stderr is '$err', expected '$want_err'"
}

# check_lines NAME EXAMINED FILE_OF_EXPECTED_PATHS: the hit lines are exactly those paths, one
# line each (for names without a newline).
check_lines() {
  local name=$1 examined=$2 expected=$3
  sed "s|^|$prefix|" "$expected" | sort >"$top/$name.want"
  sort "$top/$name.out" >"$top/$name.got"
  if ! cmp -s "$top/$name.want" "$top/$name.got"; then
    fail "$name" "hit lines differ from the expected ones:"
    diff "$top/$name.want" "$top/$name.got" | head -20 >&2
  fi
  check_end "$name" "$examined" "$(wc -l <"$expected")"
}

# check_bytes NAME EXAMINED PATH...: stdout is exactly one hit line per path, in any order
# (for names holding a newline, which breaks line tools).
check_bytes() {
  local name=$1 examined=$2
  shift 2
  local out line total=0 rest
  out=$(cat "$top/$name.out"; echo x)
  out=${out%x}
  for p in "$@"; do
    line="$prefix$p"$'\n'
    rest=${out//"$line"/}
    [ $(((${#out} - ${#rest}) / ${#line})) -eq 1 ] || fail "$name" "not listed exactly once: $(printf %q "$p")"
    total=$((total + ${#line}))
  done
  [ "${#out}" -eq "$total" ] || fail "$name" "stdout holds ${#out} bytes, the hit lines ${total}: $(printf %q "$out")"
  check_end "$name" "$examined" "$#"
}

echo "== link loops through several levels, links between branches, a link chain"
L=$top/loops
mkdir -p "$L/a/b/c" "$L/p" "$L/q" "$top/chain" "$top/outside"
touch "$L/a/${keyword}1.txt" "$L/a/b/c/${keyword}2.txt" "$L/p/${keyword}p.txt" "$L/q/${keyword}q.txt"
ln -s ../../.. "$L/a/b/c/up"   # back to the scanned folder itself
ln -s ../.. "$L/a/b/c/mid"     # back to a
ln -s ../q "$L/p/to_q"         # p and q lead to each other
ln -s ../p "$L/q/to_p"
ln -s "${keyword}ring2.avi" "$L/${keyword}ring1.avi"  # a loop of links that never ends at a folder
ln -s "${keyword}ring1.avi" "$L/${keyword}ring2.avi"
touch "$top/outside/${keyword}far.txt"
ln -s "$top/chain/l2" "$L/chain"  # chain -> l2 -> l3 -> outside
ln -s l3 "$top/chain/l2"
ln -s "$top/outside" "$top/chain/l3"
ln -s "$top/nowhere" "$L/${keyword}dangling.mp4"
scan loops "$L"
# p and q lead to each other: each is entered once, so each file is listed once, under the
# path that reached its folder first.
first_of() { if grep -qxF "$prefix$1" "$top/loops.out"; then echo "$1"; else echo "$2"; fi; }
cat >"$top/loops.expected" <<EOF
$L/a/${keyword}1.txt
$L/a/b/c/${keyword}2.txt
$(first_of "$L/q/to_p/${keyword}p.txt" "$L/p/${keyword}p.txt")
$(first_of "$L/p/to_q/${keyword}q.txt" "$L/q/${keyword}q.txt")
$L/${keyword}ring1.avi
$L/${keyword}ring2.avi
$L/chain/${keyword}far.txt
$L/${keyword}dangling.mp4
EOF
check_lines loops 8 "$top/loops.expected"

echo "== links that branch: 41 folders, each with two links to the next (2^40 paths)"
B=$top/branching
for ((i = 0; i < 40; i++)); do
  mkdir -p "$B/d$i"
  ln -s "$B/d$((i + 1))" "$B/d$i/one"
  ln -s "$B/d$((i + 1))" "$B/d$i/two"
done
mkdir -p "$B/d40" && touch "$B/d40/${keyword}.txt"
scan branching "$B/d0"
[ "$(grep -c . "$top/branching.out")" = 1 ] || fail branching "the bottom file is not listed exactly once"
check_end branching 1 1

echo "== the kernel's own file systems: not entered, whether given or reached through links"
K=$top/kernel
mkdir -p "$K"
touch "$K/${keyword}.txt"
ln -s /proc "$K/proc"
ln -s /sys "$K/sys"
echo "$K/${keyword}.txt" >"$top/kernel.expected"
scan kernel "$K"
check_lines kernel 1 "$top/kernel.expected"
for pseudo in proc sys; do
  scan "$pseudo" "/$pseudo"
  [ "$(cat "$top/$pseudo.rc")" = 0 ] || fail "$pseudo" "exit status $(cat "$top/$pseudo.rc"), expected 0"
  [ ! -s "$top/$pseudo.out" ] || fail "$pseudo" "hits listed: $(head -3 "$top/$pseudo.out")"
  grep -qx "共扫描:0个文件 发现0个黄毒文件" "$top/$pseudo.err" || fail "$pseudo" "no empty summary"
  grep -q "^quillane-scan: warning: /$pseudo: .*not scanned" "$top/$pseudo.err" ||
    fail "$pseudo" "no warning that it was not scanned: $(cat "$top/$pseudo.err")"
done

echo "== 1,500 levels deep, with 64 file handles"
D=$top/deep
deep=$D
for ((i = 0; i < 1500; i++)); do deep+=/d; done
mkdir -p "$deep"
touch "$deep/${keyword}.txt" "$D/${keyword}top.txt"
printf '%s\n' "$deep/${keyword}.txt" "$D/${keyword}top.txt" >"$top/deep.expected"
scan deep "$D"
check_lines deep 2 "$top/deep.expected"
runner=(bash -c 'ulimit -n 64 && exec "$@"' limited)
scan deep64 "$D"
runner=()
check_lines deep64 2 "$top/deep.expected"

echo "== paths longer than the system's limit"
# Every level holds a matching file, far past PATH_MAX (4096 bytes): the walk opens each folder
# from its parent, so no path length stops it, and every file is listed with its full path.
P=$top/long
mkdir "$P"
name250=$(printf 'n%.0s' {1..250})
longname=$(printf 'x%.0s' {1..200})${keyword}.txt
levels=40 # about 10,000 bytes
(
  cd "$P" || exit 1
  touch "${keyword}0.txt"
  for ((level = 1; level <= levels; level++)); do
    mkdir "$name250" && cd "$name250" && touch "${keyword}$level.txt" || exit 1
  done
  touch "$longname"
) || fail long "could not build the tree"
dir=$P
echo "$P/${keyword}0.txt" >"$top/long.expected"
for ((level = 1; level <= levels; level++)); do
  dir+=/$name250
  echo "$dir/${keyword}$level.txt" >>"$top/long.expected"
done
echo "$dir/$longname" >>"$top/long.expected"
[ ${#dir} -gt 10000 ] || fail long "test setup: the deepest folder is only ${#dir} bytes long"
scan long "$P"
check_lines long $((levels + 2)) "$top/long.expected"

echo "== 100,000 entries in one folder"
M=$top/many
mkdir "$M"
(
  cd "$M" || exit 1
  seq 1 1000 | sed "s/^/${keyword}/; s/$/.txt/" | xargs touch
  seq 1001 50000 | sed 's/$/.txt/' | xargs touch
  seq 1 50000 | sed 's/$/.dat/' | xargs touch
)
[ "$(ls -U "$M" | wc -l)" -eq 100000 ] || fail many "test setup: not 100,000 entries"
seq 1 1000 | sed "s|^|$M/${keyword}|; s/$/.txt/" >"$top/many.expected"
scan many "$M"
check_lines many 50000 "$top/many.expected"

echo "== names with a newline, a backslash, a tab and bytes that are not UTF-8"
O=$top/odd
mkdir -p "$O/反\\斜" "$O/tab"$'\t'"dir"
odd=("$O/${keyword}"$'\n'"line.txt" "$O/${keyword}\\back.avi" "$O/${keyword}"$'\t'"tab.jpg"
  "$O/"$'\xff\xfe'"${keyword}.gif" "$O/"$'\xe5\x91'"${keyword}.mp4" "$O/${keyword}"$'\xc0\x80'".wmv"
  "$O/反\\斜/${keyword}.rm" "$O/tab"$'\t'"dir/"$'\n'"${keyword}"$'\n'".rmvb")
for f in "${odd[@]}"; do touch "$f"; done
touch "$O/plain"$'\n'".txt"  # examined, no keyword
scan odd "$O"
check_bytes odd 9 "${odd[@]}"

echo "== a FIFO, a socket and a device named like media files"
# Opening any of them could hang the scan (a FIFO with no writer blocks an opener); the walk
# only lists names, so each is an examined file like any other.
S=$top/special
mkdir "$S"
special=("$S/${keyword}pipe.avi" "$S/${keyword}socket.mp4")
mkfifo "${special[0]}"
(cd "$S" && perl -MSocket -e 'socket(my $s, PF_UNIX, SOCK_STREAM, 0) or die $!;
  bind($s, pack_sockaddr_un($ARGV[0])) or die $!' "${keyword}socket.mp4") ||
  fail special "could not make a socket"
if mknod "$S/${keyword}tty.wmv" c 5 0 2>/dev/null; then
  special+=("$S/${keyword}tty.wmv")
else
  echo "   (no device file: mknod is not allowed here)"
fi
printf '%s\n' "${special[@]}" >"$top/special.expected"
scan special "$S"
check_lines special "${#special[@]}" "$top/special.expected"

# The mid-scan parts, with one walking thread (more would list the other sibling ahead): the
# scanner writes hit lines to a pipe that is read only up to the first line. Each of the two sibling folders a and b holds hit lines far beyond what the pipe and
# the scanner's output buffer can take, so after the first line the scanner is held inside
# the sibling that line names: it has listed that folder and cannot have entered the other.
# The tree is changed then, and the rest is drained.
make_siblings() {
  local root=$1 s i
  for s in a b; do
    mkdir -p "$root/$s"
    (cd "$root/$s" && seq 1 1500 | sed "s/^/${keyword}$(printf 'w%.0s' {1..200})/; s/$/.txt/" | xargs touch)
  done
}
# mid_scan NAME FOLDER CHANGE: runs the scan; CHANGE is called with the entered and the other
# sibling's paths once the first line has arrived. Sets $entered.
mid_scan() {
  local name=$1 folder=$2 change=$3 first
  coproc SCAN { "${runner[@]}" "$scanner" --jobs 1 --keywords "$top/keywords.txt" --no-progress "$folder" \
    2>"$top/$name.err"; echo $? >"$top/$name.rc"; }
  local fd=${SCAN[0]} pid=$SCAN_PID
  IFS= read -r first <&"$fd"
  entered=${first#"$prefix"}
  entered=${entered%/*}
  local other=$folder/a
  [ "$entered" = "$folder/a" ] && other=$folder/b
  other_sibling=$other
  "$change" "$entered" "$other"
  { printf '%s\n' "$first"; cat <&"$fd"; } >"$top/$name.out"
  wait "$pid"
  ls "$entered" 2>/dev/null | sed "s|^|$entered/|" >"$top/$name.expected"
}

echo "== a folder removed while the scan is inside it"
R=$top/removed
make_siblings "$R"
cp -r "$R/a" "$top/removed.a" # the names, to know what was listed after the folder is gone
cp -r "$R/b" "$top/removed.b"
remove_all() { rm -rf "$R"; }
mid_scan removed "$R" remove_all
# The folder the scan was in had been listed whole: all of it is reported. The sibling it had
# not reached yet is gone, and so is everything under it.
s=${entered##*/}
ls "$top/removed.$s" | sed "s|^|$entered/|" >"$top/removed.expected"
check_lines removed 1500 "$top/removed.expected"

echo "== a folder whose permission is removed mid-scan, and one closed from the start"
# Both are passed over with a warning each, and counted in the summary.
C=$top/closing
make_siblings "$C"
mkdir "$C/closed" && touch "$C/closed/${keyword}.txt" && chmod 000 "$C/closed"
close_other() { chmod 000 "$2"; }
runner=("${as_scanner_user[@]}")
mid_scan closing "$C" close_other
runner=()
sed "s|^|$prefix|" "$top/closing.expected" | sort >"$top/closing.want"
sort "$top/closing.out" | cmp -s - "$top/closing.want" || fail closing "hit lines differ from the expected ones"
[ "$(cat "$top/closing.rc")" = 1 ] || fail closing "exit status $(cat "$top/closing.rc"), expected 1"
{
  for folder in "$C/closed" "$other_sibling"; do
    echo "quillane-scan: warning: $folder: cannot list this folder: Permission denied"
  done | sort
  echo "共扫描:1500个文件 发现1500个黄毒文件"
  echo "另有2个文件夹无法读取 (2 folders could not be listed)"
} >"$top/closing.want-err"
{
  grep '^quillane-scan:' "$top/closing.err" | sort
  grep -v '^quillane-scan:' "$top/closing.err"
} >"$top/closing.got-err"
cmp -s "$top/closing.want-err" "$top/closing.got-err" ||
  fail closing "stderr is '$(cat "$top/closing.err")'"

echo "== nothing found, but a folder could not be listed: exit status 3, not 0"
I=$top/incomplete
mkdir -p "$I/closed" && touch "$I/closed/${keyword}.txt" "$I/plain.txt" && chmod 000 "$I/closed"
runner=("${as_scanner_user[@]}")
scan incomplete "$I"
runner=()
[ "$(cat "$top/incomplete.rc")" = 3 ] || fail incomplete "exit status $(cat "$top/incomplete.rc"), expected 3"
grep -qx "quillane-scan: warning: $I/closed: cannot list this folder: Permission denied" "$top/incomplete.err" ||
  fail incomplete "no warning for the closed folder: $(cat "$top/incomplete.err")"

echo "== a folder asked for that cannot be listed is an error, not an empty result"
runner=("${as_scanner_user[@]}")
scan unlistable "$C/closed"
runner=()
rc=$(cat "$top/unlistable.rc")
[ "$rc" = 2 ] || fail unlistable "exit status $rc, expected 2"
[ "$(wc -l <"$top/unlistable.err")" = 1 ] && grep -q '^quillane-scan: .*cannot list' "$top/unlistable.err" ||
  fail unlistable "stderr is '$(cat "$top/unlistable.err")', expected one quillane-scan: line"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all hostile-tree checks passed"
