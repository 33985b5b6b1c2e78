#!/usr/bin/env bash
# Takes the card's screenshots from a card made as a user makes one: scripts/make-card over the
# private person's description the tests use (no company, '&' in both addresses, an accent in the
# name) and a picture drawn here. Shoots the card, and the card with its popup menu opened by a
# right click; and the sample card's popup menu, from build/win32 (build it first). Runs in a virtual
# display with a Wine virtual desktop, in a prefix of its own.
set -euo pipefail
source "$(dirname "$0")/shots-display.sh"
work=$root/build/card-shots
rm -rf "$work" && mkdir -p "$work"
cp tests/viewer/private-card.txt "$work/private-card.txt"
text() { sed -n "s/^$1=//p" "$work/private-card.txt"; }
/usr/bin/convert -size 394x173 xc:white +antialias \
  -fill none -stroke '#666666' -draw 'rectangle 3,3 390,169' \
  -stroke none -fill '#0000FF' -draw 'rectangle 4,4 13,168' \
  -fill '#000000' -font DejaVu-Sans-Bold -pointsize 17 -draw "text 30,40 '$(text CardOwner)'" \
  -font DejaVu-Sans -pointsize 11 -draw "text 30,70 '$(text CardAddress1)'" \
  -draw "text 30,84 '$(text CardAddress2)'" -draw "text 30,98 '$(text CardAddress3)'" \
  -fill '#0000FF' -draw "text 30,130 '$(text CardMail)'" -draw "text 30,144 '$(text CardWeb)'" \
  -type TrueColor "bmp3:$work/private-card.bmp"
scripts/make-card "$work/private-card.txt" "$work/private-card.bmp" "$work" >/dev/null

# shoot <folder> <program> <card shot> <menu shot>: the card, and the card with its popup menu opened
# by a right click.
shoot() {
  (cd "$1" && exec wine "$2") &
  sleep 3
  # Off the card, and long enough for a hint shown under the starting pointer to go.
  xdotool mousemove 1000 750
  sleep 6
  # The card centres itself on the virtual desktop: 394 x 173 inside its frame.
  local left=$(( (1024 - 400) / 2 )) top=$(( (768 - 198) / 2 ))
  import -window root "$work/card-full.png"
  xdotool mousemove $((left + 200)) $((top + 50)) click 3
  sleep 1
  import -window root "$work/menu-full.png"
  xdotool key Escape
  local at=+$((left - 4))+$((top - 4))
  [ -z "$3" ] || /usr/bin/convert "$work/card-full.png" -crop "404x205$at" +repage "$root/docs/screenshots/$3"
  /usr/bin/convert "$work/menu-full.png" -crop "520x225$at" +repage "$root/docs/screenshots/$4"
  wineserver -k || true
}
shoot "$work" private-card.exe card-private.png card-private-menu.png
shoot "$root/build/win32/viewer" Viewer.exe "" card-menu.png
echo "Screenshots: docs/screenshots/card-private.png, card-private-menu.png, card-menu.png"
