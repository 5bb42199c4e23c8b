#!/usr/bin/env bash
# The Windows setup program's round trip under Wine, in a Wine prefix of its own made afresh: a
# silent install puts every file, the Start-menu shortcut and the uninstall entry in place; the
# installed window program opens its window, scans a folder typed into its path box as the Linux
# scan does, and closes; a silent uninstall leaves nothing behind.
# Usage: installer-round-trip.sh BUILD_DIR   (the windows preset's: build/windows)
set -euo pipefail

# A display of its own, so that nothing shows on a desktop and a CI machine can run it.
if [ -z "${QUILLANE_ROUND_TRIP_DISPLAY:-}" ]; then
  QUILLANE_ROUND_TRIP_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

fail() {
  echo "installer round trip FAILED: $*" >&2
  exit 1
}

build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
setup=$build/quillane-$version-setup.exe
# The files the packages were made from (packaging/windows/CMakeLists.txt).
packaged=$build/portable/Quillane
[ -f "$setup" ] || fail "there is no $setup (make windows-installer makes it)"

export WINEPREFIX=$build/installer-wineprefix
export WINEDEBUG=-all
# No dialogs for a missing Mono or Gecko, and no menu entries on this machine for the shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

install_dir=$WINEPREFIX/drive_c/Program\ Files/Quillane
install_dir_windows='C:\Program Files\Quillane'
shortcut_name='Quillane 黄毒扫描.lnk'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillane'

# Wine keeps the Start menu of all users under ProgramData, a user's under users/.
find_shortcuts() {
  find "$WINEPREFIX/drive_c/ProgramData" "$WINEPREFIX/drive_c/users" -name "$shortcut_name"
}

# Runs a Windows program and waits for every program it started in the prefix.
run_and_wait() {
  local what=$1 status=0
  shift
  timeout 300 wine "$@" || status=$?
  [ "$status" -eq 0 ] || fail "$what ended with status $status"
  timeout 300 wineserver -w || fail "$what: Wine's programs did not end within 5 minutes"
}

if [ -d "$WINEPREFIX" ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
fi
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
wineserver -w

echo "Installing $setup silently"
run_and_wait "the setup program" "$setup" /S

# Every file below the folder, by its path inside it.
files_below() {
  (cd "$1" && find . -type f -printf '%P\n')
}
[ -d "$install_dir" ] || fail "nothing was installed in $install_dir_windows"
expected=$( (files_below "$packaged" && echo uninstall.exe) | sort)
installed=$(files_below "$install_dir" | sort)
[ "$installed" = "$expected" ] ||
  fail "$install_dir_windows holds other files than were packaged:
$(diff <(echo "$expected") <(echo "$installed") || true)"
while read -r file; do
  cmp -s "$packaged/$file" "$install_dir/$file" || fail "$file was installed changed"
done < <(files_below "$packaged")
# The content check's models beside the programs, as shipped, the midsized one in its subfolder.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
for file in model.json group1-shard1of1 LICENSE mid/model.json mid/group1-shard1of2 \
  mid/group1-shard2of2; do
  cmp -s "$source_dir/third_party/nsfwjs/$file" "$install_dir/content-model/$file" ||
    fail "content-model\\${file//\//\\} is not the model's $file"
done
for name in nsfwjs MobileNetV2Mid libarchive zlib bzip2 "XZ Utils" Zstandard; do
  grep -q "$name" "$install_dir/THIRD-PARTY-NOTICES.txt" || fail "the notices do not name $name"
done

entry=$(wine reg query "$uninstall_key" | tr -d '\r') || fail "there is no uninstall entry $uninstall_key"
for value in DisplayName DisplayVersion Publisher DisplayIcon UninstallString QuietUninstallString \
  InstallLocation NoModify NoRepair EstimatedSize; do
  grep -q "^ *$value " <<<"$entry" || fail "the uninstall entry has no $value:
$entry"
done
grep -q "^ *DisplayVersion *REG_SZ *$version\$" <<<"$entry" ||
  fail "the uninstall entry's DisplayVersion is not $version:
$entry"

[ -n "$(find_shortcuts)" ] || fail "there is no Start-menu shortcut $shortcut_name"

echo "Starting the installed quillane.exe"
wine "$install_dir_windows\\quillane.exe" >"$WINEPREFIX/quillane.log" 2>&1 &
program=$!
window=""
for _ in $(seq 60); do
  window=$(xdotool search --onlyvisible --name '^Quillane1\.0' 2>/dev/null | head -n 1) || true
  [ -z "$window" ] || break
  kill -0 "$program" 2>/dev/null || fail "quillane.exe ended before its window showed:
$(cat "$WINEPREFIX/quillane.log")"
  sleep 1
done
[ -n "$window" ] || fail "no window named Quillane1.0… showed within 60 seconds"
echo "Its window \"$(xdotool getwindowname "$window")\" showed"

# The installed window scans a folder typed into its path box and lists what the Linux
# quillane-scan lists with the same keyword file (which the Linux window lists too), in
# Windows' form of the paths. Windows lists a folder's names sorted: compared as sets.
echo "Typing C:\\scan-tree into its path box and scanning"
tree=$WINEPREFIX/drive_c/scan-tree
for file in 视频/色情电影合集.AVI 視頻/色情電影/01.mp4 docs/report.txt Downloads/PORN/clip.wmv \
  Downloads/holiday.jpg a/b/c/d/成人视频.rmvb a/b/readme.txt 黄片.torrent photos/IMG_0001.JPG \
  film.avi/notes.txt; do
  mkdir -p "$tree/$(dirname "$file")" && : >"$tree/$file"
done
timeout 120 wine "$build/tests/windows/drive-window.exe" 'C:\scan-tree' | sort >"$WINEPREFIX/window.hits" ||
  fail "the window could not be driven"
"$build/host/app/quillane-scan" --no-progress --database "$install_dir/Database_Official_Dic.dll" \
  "$tree" 2>/dev/null | sed "s|:$tree/|:C:\\\\scan-tree/|; s|/|\\\\|g" | sort >"$WINEPREFIX/linux.hits" || true
[ "$(wc -l <"$WINEPREFIX/linux.hits")" -ge 5 ] || fail "the Linux scan found too little to compare"
diff "$WINEPREFIX/linux.hits" "$WINEPREFIX/window.hits" >&2 ||
  fail "the installed window's hits differ from the Linux scan's (< Linux, > window)"
echo "It listed the $(wc -l <"$WINEPREFIX/window.hits") hits the Linux scan lists; closing it with Alt+F4"
xdotool windowfocus --sync "$window" key alt+F4
for _ in $(seq 30); do
  kill -0 "$program" 2>/dev/null || break
  sleep 1
done
if kill -0 "$program" 2>/dev/null; then
  wineserver -k
  fail "quillane.exe did not end within 30 seconds of Alt+F4"
fi
wait "$program" || true
wineserver -w

echo "Uninstalling silently"
# The uninstaller hands over to a copy of itself in the temporary folder and returns at once;
# run_and_wait waits for that copy too.
run_and_wait "the uninstaller" "$install_dir_windows\\uninstall.exe" /S

left=()
[ ! -e "$install_dir" ] ||
  left+=("the folder $install_dir_windows, holding: $(ls -A "$install_dir" | tr '\n' ' ')")
shortcuts=$(find_shortcuts)
[ -z "$shortcuts" ] || left+=("the shortcut $shortcuts")
if wine reg query "$uninstall_key" >/dev/null 2>&1; then
  left+=("the registry key $uninstall_key")
fi
wineserver -w
if [ ${#left[@]} -gt 0 ]; then
  fail "the uninstaller left $(printf '\n  %s' "${left[@]}")"
fi
echo "Installer round trip passed: installed, checked, uninstalled, nothing left"
