#!/usr/bin/env bash
# Draws the about window's banner (273 x 73, 256-colour palette) with ImageMagick.
# Run by hand when the banner changes; the bitmap itself is committed.
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/convert -size 73x273 gradient:'#0b2a5b'-'#1f8a8a' -rotate 90 \
  \( -size 273x73 xc:none -fill '#00000055' -draw "roundrectangle 14,14 66,60 5,5" -blur 0x2 \) -composite \
  -fill '#f7f3e8' -stroke '#c9b98a' -strokewidth 1 -draw "roundrectangle 10,10 62,56 5,5" \
  -stroke none -fill '#1f8a8a' -draw "rectangle 16,18 40,22" \
  -fill '#9aa5b1' -draw "rectangle 16,28 54,30" -draw "rectangle 16,34 50,36" -draw "rectangle 16,40 46,42" \
  -fill '#e8b64c' -draw "circle 50,20 54,20" \
  -font DejaVu-Serif-Bold -pointsize 16 -fill white -annotate +78+34 'Diravivore Vantoro' \
  -stroke '#e8b64c' -strokewidth 2 -draw "line 78,41 264,41" -stroke none \
  -font DejaVu-Sans-Oblique -pointsize 11 -fill '#d8eef0' -annotate +80+57 'electronic business cards' \
  -type Palette -colors 256 BMP3:about_banner.bmp
