#!/bin/bash
# Makes docs/review-window.png: the window program of the build BUILD (default build/release)
# on a virtual display, a scan of a few of the system's desktop wallpapers found by their
# folder's name, and the review window opened with Ctrl+R, its thumbnails veiled.
set -euo pipefail
build=${1:-build/release}
out=${2:-docs/review-window.png}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# The program with a keyword file of its own beside it: one keyword, the pictures' folder name.
mkdir -p "$work/bin" "$work/home/Desktop/wallpaper"
cp "$build/app/quillane" "$build/app/quillane-decoder" "$work/bin/"
ln -s "$(realpath "$build/app/content-model")" "$work/bin/content-model"
echo wallpaper > "$work/keywords.txt"
"$build/cli/sigtool/quillane-sigtool" build "$work/keywords.txt" "$work/bin/Database_Official_Dic.dll"
for picture in /usr/share/images/desktop-base/desktop-grub.png /usr/share/backgrounds/*.jpg \
    /usr/share/backgrounds/*.png; do
  [ -f "$picture" ] && cp "$picture" "$work/home/Desktop/wallpaper/"
done

Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp &
sleep 1
export DISPLAY=:77 HOME="$work/home" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb
"$work/bin/quillane" &
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name '^Quillane' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
# 扫描, at its place in the window (no window manager: no frame).
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 548)) $((Y + 157)) click 1
sleep 3
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key ctrl+r
review=""
for _ in $(seq 50); do
  review=$(xdotool search --name '^查看结果$' 2>/dev/null | head -1) && [ -n "$review" ] && break
  sleep 0.2
done
sleep 4  # the thumbnails come from the decoder worker
eval "$(xdotool getwindowgeometry --shell "$review")"
/usr/bin/python3 - "$X" "$Y" "$WIDTH" "$HEIGHT" "$out" <<'PY'
import sys
from PIL import ImageGrab
x, y, w, h = map(int, sys.argv[1:5])
ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=":77").save(sys.argv[5])
PY
echo "wrote $out"
