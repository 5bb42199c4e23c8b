#!/usr/bin/env bash
# Gives a Wine prefix the Chinese faces the window asks for. Wine has no 宋体 (SimSun) or
# 新宋体 (NSimSun), which every Chinese Windows has: they are pointed at Debian's Noto CJK fonts
# (fonts-noto-cjk), and the system's own dialog face borrows Noto's Chinese characters, as
# Windows' Tahoma borrows SimSun's.
# Usage: wine-chinese-fonts.sh PREFIX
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
wineserver -w
