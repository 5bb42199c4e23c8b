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
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Several tests may start at once; one of them makes the prefix, the others wait for it.
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
    wineserver -w
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
