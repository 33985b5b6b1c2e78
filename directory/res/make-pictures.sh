#!/usr/bin/env bash
# Draws the program's pictures: toolbar glyphs (enabled and disabled image side by side, magenta
# where transparent), the logo and the icon. Needs the real ImageMagick; the results are committed.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert
bg='#FF00FF'

# glyph <name> <drawing commands, with INK, FILL and ACCENT standing for the colours>
# Drawn at 18 by 18 pixels for 96 dpi (<name>.bmp) and again at 125, 150, 200 and 300 % (<name>-<percent>.bmp),
# each size from the drawing itself, so that none is a smaller picture stretched.
glyph() {
  local name=$1 draw=$2 ink fill accent
  for percent in 100 125 150 200 300; do
    local side=$(( (18 * percent + 50) / 100 )) scale parts=()
    scale=$(awk "BEGIN { print $side / 18 }")
    for state in enabled disabled; do
      if [ $state = enabled ]; then ink='#202040'; fill='#3060C0'; accent='#20A020'
      else ink='#808080'; fill='#C0C0C0'; accent='#A0A0A0'; fi
      local d=${draw//INK/$ink}; d=${d//FILL/$fill}; d=${d//ACCENT/$accent}
      $im -size ${side}x${side} "xc:$bg" +antialias -draw "scale $scale,$scale $d" "/tmp/glyph-$name-$state.png"
      parts+=("/tmp/glyph-$name-$state.png")
    done
    local out=$name.bmp
    [ $percent = 100 ] || out=$name-$percent.bmp
    $im "${parts[@]}" +append -type TrueColor "BMP3:$out"
    rm -f "${parts[@]}"
  done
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

# The sizes Windows shows an icon at: 16 and 32 at 96 dpi, 20, 24, 48 as the screen's scale grows.
for size in 16 20 24 32 48; do
  r=$((size / 6)); m=$((size - 1))
  $im -size ${size}x${size} xc:none -fill '#2F58B8' -stroke '#102050' \
    -draw "roundrectangle 0,$((size / 8)) $m,$((m - size / 8)) $r,$r" \
    -font DejaVu-Sans-Bold -pointsize $((size * 3 / 4)) -fill white -stroke none -gravity center \
    -annotate +0+0 'V' "/tmp/icon-$size.png"
done
$im /tmp/icon-{16,20,24,32,48}.png VNTRDir.ico
rm -f /tmp/icon-{16,20,24,32,48}.png
