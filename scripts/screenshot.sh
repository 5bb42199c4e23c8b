#!/usr/bin/env bash
# Takes a screenshot of the program's window under Xvfb: docs/screenshot.png of the Linux
# build, or with `windows`, docs/screenshot-windows.png of the Windows build under Wine (in the
# test prefix, with the Chinese faces of wine-prefix-settings.sh, as a Chinese user's).
# Needs: xvfb, x11-utils, imagemagick (Debian); for windows, `make windows` first.
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-linux} in
  linux)
    run=(build/release/app/quillane)
    out=docs/screenshot.png
    ;;
  windows)
    prefix=$PWD/build/windows/wineprefix
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    export LANG=zh_CN.UTF-8
    run=(bash scripts/wine-run.sh "$prefix" build/windows/app/quillane.exe)
    out=docs/screenshot-windows.png
    ;;
  *)
    echo "usage: $0 [linux|windows]" >&2
    exit 2
    ;;
esac

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  out=$1
  shift
  "$@" & pid=$!
  id=""
  for _ in $(seq 150); do
    id=$(xwininfo -root -tree | awk "/\"Quillane1.0 20130121\"/ {print \$1; exit}")
    [ -n "$id" ] && break
    sleep 0.2
  done
  sleep 2
  import -window "$id" "$out"
  kill $pid
' _ "$out" "${run[@]}"
