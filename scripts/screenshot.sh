#!/usr/bin/env bash
# Takes docs/screenshot.png of the program's window under Xvfb.
# Needs: xvfb, x11-utils, imagemagick (Debian).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/release/app/quillane}

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" & pid=$!
  id=""
  for _ in $(seq 50); do
    id=$(xwininfo -root -tree | awk "/\"Quillane1.0 20130121\"/ {print \$1; exit}")
    [ -n "$id" ] && break
    sleep 0.2
  done
  sleep 1
  import -window "$id" docs/screenshot.png
  kill $pid
' _ "$program"
