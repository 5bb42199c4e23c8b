#!/usr/bin/env bash
# The Windows quillane-sigtool under Wine writes the same keyword file as the Linux one from
# the same list, reads it back the same, and refuses the same keywords with the same status.
# Usage: sigtool-agrees-with-linux.sh LINUX_SIGTOOL WINDOWS_SIGTOOL WINE_RUN WINE_PREFIX LIST
set -euo pipefail
linux=$1 windows=$2 wine_run=$3 prefix=$4 list=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$list" 关键词.txt
printf '电影\na\xe2\x80\x8bb\n' >refused.txt  # the second holds U+200B, which would be lost

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

"$linux" build 关键词.txt linux.dll
"$wine_run" "$prefix" "$windows" build 关键词.txt windows.dll
cmp -s linux.dll windows.dll || fail "the keyword files differ"

"$linux" list linux.dll >linux.list
"$wine_run" "$prefix" "$windows" list windows.dll >windows.list
cmp -s linux.list windows.list || fail "the listed keywords differ"
[ -s linux.list ] || fail "nothing listed"

linux_status=0 windows_status=0
"$linux" build refused.txt linux-refused.dll 2>linux.err || linux_status=$?
"$wine_run" "$prefix" "$windows" build refused.txt windows-refused.dll 2>windows.err ||
  windows_status=$?
[ "$linux_status" = 2 ] && [ "$windows_status" = 2 ] ||
  fail "refusal status: Linux $linux_status, Windows $windows_status"
cmp -s linux.err windows.err || fail "the refusals say different things"
[ ! -e windows-refused.dll ] || fail "a refused list left a keyword file"

# The help says the same in both languages on Windows, where console events, not signals,
# stop a build.
"$wine_run" "$prefix" "$windows" --help >windows.help
grep -q '退出码' windows.help || fail "the Windows help is not in Chinese"
grep -q 'Ctrl-Break' windows.help || fail "the Windows help does not name the console events"
! grep -q 'SIG' windows.help || fail "the Windows help names signals"
exit "$failed"
