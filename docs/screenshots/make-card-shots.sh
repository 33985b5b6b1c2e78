#!/usr/bin/env bash
# Takes the card's screenshots from a card made as a user makes one: scripts/make-card over the
# private person's description the tests use (no company, '&' in both addresses, an accent in the
# name) and a picture drawn here. Shoots the card, and the card with its popup menu opened by a
# right click; and the sample card's popup menu, from build/win32 (build it first). Runs in a virtual
# display with a Wine virtual desktop, in a prefix of its own. VNTR_SHOTS_DPI=144 takes them at 144 dpi, named
# with "-144" (shots-display.sh).
set -euo pipefail
source "$(dirname "$0")/shots-display.sh"
work=$root/build/card-shots
rm -rf "$work" && mkdir -p "$work"
shots=$work
cp tests/viewer/private-card.txt "$work/private-card.txt"
text() { sed -n "s/^$1=//p" "$2"; }
private=$work/private-card.txt
/usr/bin/convert -size 394x173 xc:white +antialias \
  -fill none -stroke '#666666' -draw 'rectangle 3,3 390,169' \
  -stroke none -fill '#0000FF' -draw 'rectangle 4,4 13,168' \
  -fill '#000000' -font DejaVu-Sans-Bold -pointsize 17 -draw "text 30,40 '$(text CardOwner "$private")'" \
  -font DejaVu-Sans -pointsize 11 -draw "text 30,70 '$(text CardAddress1 "$private")'" \
  -draw "text 30,84 '$(text CardAddress2 "$private")'" -draw "text 30,98 '$(text CardAddress3 "$private")'" \
  -fill '#0000FF' -draw "text 30,130 '$(text CardMail "$private")'" -draw "text 30,144 '$(text CardWeb "$private")'" \
  -type TrueColor "bmp3:$work/private-card.bmp"
scripts/make-card "$private" "$work/private-card.bmp" "$work" >/dev/null

# The card centres itself on the virtual desktop: 394 x 173 inside its frame, at 96 dpi.
left=$(( (1024 - 400) / 2 )) top=$(( (768 - 198) / 2 ))
at=+$(px $((left - 4)))+$(px $((top - 4)))

# shoot <folder> <program> <owner> <card shot> <menu shot>: the card, and the card with its popup menu
# opened by a right click; then closes the card.
shoot() {
  hintless=${2,,}
  # Off the card before it shows, so that no hint comes up under the pointer.
  xdotool mousemove "$(px 1000)" "$(px 750)"
  step "${hintless%.exe}" "start $2: its card, and its popup menu"
  (cd "$1" && exec wine "$2") &
  local pid=$! card
  card=$(window "^$3\$" 30)
  shot card
  [ -z "$4" ] || /usr/bin/convert "$work/$step_id-card.png" -crop "$(px 404)x$(px 205)$at" +repage \
    "$root/docs/screenshots/$4$suffix.png"
  right_popup "$hintless" "$card" "$(px 200)" "$(px 50)" --shot menu Escape
  /usr/bin/convert "$work/$step_id-menu.png" -crop "$(px 520)x$(px 225)$at" +repage \
    "$root/docs/screenshots/$5$suffix.png"
  focus "$card"
  xdotool key alt+F4
  ended "$pid"
}
shoot "$work" private-card.exe "$(text CardOwner "$private")" card-private card-private-menu
shoot "$root/build/win32/viewer" Viewer.exe "$(text CardOwner viewer/card/sample-card.txt)" "" card-menu
echo "Screenshots: docs/screenshots/card-private$suffix.png, card-private-menu$suffix.png, card-menu$suffix.png"
