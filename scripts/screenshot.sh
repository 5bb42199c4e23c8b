#!/usr/bin/env bash
# Takes screenshots of the program's window under Xvfb after a scan of a small demo folder:
# docs/screenshot.png (the hits) and docs/screenshot-menu.png (the memo's context menu open on a
# hit) of the Linux build, or with `windows`, docs/screenshot-windows.png and
# docs/screenshot-windows-menu.png of the Windows build under Wine (in the test prefix, with the
# Chinese faces of wine-prefix-settings.sh, as a Chinese user's).
# Needs: xvfb, x11-utils, imagemagick, xdotool (Debian); `make` first, for windows `make windows`.
set -euo pipefail
cd "$(dirname "$0")/.."
demo=$(mktemp -d /tmp/quillane-demo-XXXXXX)
trap 'rm -rf "$demo"' EXIT
for file in 下载/成人电影合集.mp4 下载/假期照片.jpg 视频/黄色视频01.avi 视频/家庭录像.mp4 \
  文档/色情小说.txt 文档/工作计划.txt; do
  mkdir -p "$demo/$(dirname "$file")"
  : >"$demo/$file"
done
case ${1:-linux} in
  linux)
    run=(build/release/app/quillane)
    folder=$demo
    out=docs/screenshot
    frame=0  # no window manager: the X window is the client area
    ;;
  windows)
    prefix=$PWD/build/windows/wineprefix
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    export LANG=zh_CN.UTF-8
    run=(bash scripts/wine-run.sh "$prefix" build/windows/app/quillane.exe)
    folder="Z:${demo//\//\\}"
    out=docs/screenshot-windows
    frame=1  # Wine draws the caption and border itself
    ;;
  *)
    echo "usage: $0 [linux|windows]" >&2
    exit 2
    ;;
esac

xvfb-run -a -s "-screen 0 1024x800x24" bash -c '
  out=$1 folder=$2 frame=$3
  shift 3
  "$@" & pid=$!
  id=""
  for _ in $(seq 150); do
    id=$(xwininfo -root -tree | awk "/\"Quillane1.0 20130121\"/ {print \$1; exit}")
    [ -n "$id" ] && break
    sleep 0.2
  done
  sleep 2
  # Where the client area starts within the X window.
  eval "$(xwininfo -id "$id" | awk "/Width:/ {print \"w=\" \$2} /Height:/ {print \"h=\" \$2}")"
  dx=$(( frame ? (w - 600) / 2 : 0 ))
  dy=$(( frame ? h - 525 - dx : 0 ))
  click() { xdotool mousemove --window "$id" $((dx + $1)) $((dy + $2)) click "$3"; }
  # Type the folder into the path box and press 扫描, which walks what the box shows.
  click 300 150 1
  xdotool key ctrl+a
  xdotool type --delay 20 "$folder"
  click 550 150 1
  sleep 4
  import -window "$id" "$out.png"
  # The context menu of the memo, opened on the second hit line.
  click 200 300 3
  sleep 1
  eval "$(xwininfo -id "$id" | awk "/Absolute upper-left X:/ {print \"x=\" \$4} /Absolute upper-left Y:/ {print \"y=\" \$4}")"
  import -window root -crop "${w}x$((h + 40))+${x}+${y}" +repage "$out-menu.png"
  kill $pid
' _ "$out" "$folder" "$frame" "${run[@]}"
