#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own Wine prefix, quietly: the emulator of
# the windows preset, through which ctest and the build start the .exe files.
# Usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
# No dialogs for a missing Mono or Gecko: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Made once, with the settings for the window (wine-prefix-settings.sh); the mark is written last.
ready="$WINEPREFIX/quillane-prefix-ready"
if [ ! -f "$ready" ]; then
  mkdir -p "$WINEPREFIX"
  # Several tests may start at once; one of them makes the prefix, the others wait for it.
  (
    flock 9
    if [ ! -f "$ready" ]; then
      wineboot --init >/dev/null 2>&1
      wineserver -w
      bash "$(dirname "$0")/wine-prefix-settings.sh" "$WINEPREFIX"
      touch "$ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
