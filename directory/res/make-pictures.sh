#!/usr/bin/env bash
# Draws the program's pictures: toolbar glyphs (enabled and disabled image side by side, magenta
# where transparent), the logo and the icon. Needs the real ImageMagick; the results are committed.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert
bg='#FF00FF'

# glyph <name> <drawing commands, with INK, FILL and ACCENT standing for the colours>
glyph() {
  local name=$1 draw=$2 parts=() ink fill accent
  for state in enabled disabled; do
    if [ $state = enabled ]; then ink='#202040'; fill='#3060C0'; accent='#20A020'
    else ink='#808080'; fill='#C0C0C0'; accent='#A0A0A0'; fi
    local d=${draw//INK/$ink}; d=${d//FILL/$fill}; d=${d//ACCENT/$accent}
    $im -size 18x18 "xc:$bg" +antialias -draw "$d" "/tmp/glyph-$name-$state.png"
    parts+=("/tmp/glyph-$name-$state.png")
  done
  $im "${parts[@]}" +append -type TrueColor "BMP3:$name.bmp"
  rm -f "${parts[@]}"
}

glyph save "fill FILL stroke INK rectangle 2,2 15,15 fill white rectangle 4,3 13,8 fill INK rectangle 6,11 11,15"
glyph reload "fill none stroke ACCENT stroke-width 2 arc 3,3 14,14 200,520 \
  fill ACCENT stroke-width 1 polygon 10,1 15,4 10,7"
glyph addcontact "fill FILL stroke INK circle 7,5 7,2 ellipse 7,16 6,6 180,360 \
  fill ACCENT stroke ACCENT rectangle 13,9 14,16 rectangle 10,12 17,13"
glyph addcard "fill white stroke INK rectangle 1,3 14,13 stroke FILL line 3,6 11,6 line 3,9 9,9 \
  fill ACCENT stroke ACCENT rectangle 13,9 14,16 rectangle 10,12 17,13"

$im -size 105x41 gradient:'#1B2F6B-#3D6FD0' -rotate 270 -resize '105x41!' \
  -font DejaVu-Sans-Bold -pointsize 17 -fill white -gravity north -annotate +0+2 'Vantoro' \
  -font DejaVu-Sans -pointsize 10 -fill '#FFE08A' -gravity south -annotate +0+3 'Directory' \
  -type TrueColor BMP3:logo.bmp

for size in 16 32 48; do
  r=$((size / 6)); m=$((size - 1))
  $im -size ${size}x${size} xc:none -fill '#2F58B8' -stroke '#102050' \
    -draw "roundrectangle 0,$((size / 8)) $m,$((m - size / 8)) $r,$r" \
    -font DejaVu-Sans-Bold -pointsize $((size * 3 / 4)) -fill white -stroke none -gravity center \
    -annotate +0+0 'V' "/tmp/icon-$size.png"
done
$im /tmp/icon-16.png /tmp/icon-32.png /tmp/icon-48.png VNTRDir.ico
rm -f /tmp/icon-16.png /tmp/icon-32.png /tmp/icon-48.png
