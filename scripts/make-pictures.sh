#!/usr/bin/env bash
# Makes the banner and the icon pictures from app/pictures/quillane.svg with ImageMagick and
# a Noto CJK font (Debian: imagemagick, fonts-noto-cjk). The results are committed; run this
# again only when the pictures change.
set -euo pipefail
cd "$(dirname "$0")/../app/pictures"

font_bold=$(fc-match -f '%{file}' 'Noto Sans CJK SC:style=Bold')
font=$(fc-match -f '%{file}' 'Noto Sans CJK SC')

for size in 16 24 32 48 64 72 96 128 256; do
  convert -background none -density 384 quillane.svg -resize ${size}x${size} \
    -strip "icon-${size}.png"
done

# 600 x 105, baseline (not progressive) JPEG.
convert -size 600x105 gradient:'#7d1118'-'#c8323c' \
  \( icon-96.png \) -geometry +18+5 -composite \
  -font "$font_bold" -fill white -pointsize 40 -annotate +130+52 'Quillane' \
  -font "$font" -fill '#ffe7b0' -pointsize 22 -annotate +132+88 '黄毒文件扫描  ·  守护你的电脑' \
  -strip -interlace none -quality 92 banner.jpg
identify banner.jpg
