#!/usr/bin/env bash
# Settings of a Wine prefix in which the window is tested and shown:
# - Wine has no 宋体 (SimSun) or 新宋体 (NSimSun), which every Chinese Windows has: they are
#   pointed at Debian's Noto CJK fonts (fonts-noto-cjk), and the system's own dialog faces
#   borrow Noto's Chinese characters, as Windows' Tahoma borrows SimSun's.
# - Windows are not left to a window manager: the tests run on a bare X server, where Wine
#   would wait in vain for one at every window shown or hidden. Wine draws the frames itself.
# Usage: wine-prefix-settings.sh PREFIX
set -euo pipefail
export WINEPREFIX="$1"
export WINEDEBUG=-all
replacements='HKCU\Software\Wine\Fonts\Replacements'
for face in 宋体 SimSun 新宋体 NSimSun; do
  wine reg add "$replacements" /v "$face" /d "Noto Serif CJK SC" /f >/dev/null
done
links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
for face in Tahoma "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2"; do
  wine reg add "$links" /v "$face" /t REG_MULTI_SZ \
    /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f >/dev/null
done
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
wineserver -w
