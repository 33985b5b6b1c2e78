#!/usr/bin/env bash
# Takes the main window's screenshots: types a few contacts into a fresh directory as a person
# would (keyboard only), then shoots the List and the Detail page. Runs in a virtual display with
# a Wine virtual desktop, in a prefix of its own; needs a built build/win32.
set -euo pipefail
source "$(dirname "$0")/shots-display.sh"
work=$root/build/shots
rm -rf "$work" && mkdir -p "$work" && cp build/win32/directory/VNTRDir.exe "$work/"
cd "$work"
wine VNTRDir.exe &
timeout 30 xdotool search --sync --onlyvisible --name "Diravivore Vantoro Directory" >/dev/null
sleep 2
xdotool mousemove 1000 750

# Fields in the detail page's tab order.
contact() {
  xdotool key alt+c a
  sleep 0.3
  local first=1
  for value in "$@"; do
    [ $first = 1 ] || xdotool key Tab
    first=0
    [ -n "$value" ] && xdotool type --delay 5 "$value"
  done
  sleep 0.2
}
contact "Ortega" "Lucia" "Ortega Design" "+34 91 555 0142" "+34 91 555 0143" "+34 91 555 0199" \
  "Art director" "" "www.ortega-design.example" "design print" "" "Madrid office" "Calle Mayor 12" \
  "Madrid" "28013" "" "Spain" "lucia@ortega-design.example"
contact "Bauer" "Jonas" "Bauer Maschinen" "+49 89 555 210" "" "+49 89 555 211" "Sales manager" "" \
  "www.bauer.example" "machines" "" "Trade fair" "Lindwurmstr. 5" "Munich" "80337" "Bavaria" "Germany" \
  "j.bauer@bauer.example"
contact "Nakamura" "Aiko" "Sora Travel" "+81 3 5555 0101" "" "" "Director" "" "www.sora.example" "travel" \
  "" "Tokyo" "2-1 Marunouchi" "Tokyo" "100-0005" "" "Japan" "aiko@sora.example"
contact "Dubois" "Claire" "Atelier Dubois" "+33 1 55 55 01 20" "" "" "Owner" "" "" "fabrics" "" "" \
  "8 rue de Rivoli" "Paris" "75004" "" "France" "claire@dubois.example"
xdotool key ctrl+s
sleep 0.5
xdotool key alt+l
sleep 0.5
xdotool key ctrl+Home
sleep 0.5
import -window root "$work/list.png"
xdotool key alt+d
sleep 0.5
import -window root "$work/detail.png"
for shot in list detail; do
  /usr/bin/convert "$work/$shot.png" -crop 600x510+212+129 +repage "$root/docs/screenshots/$shot.png"
done
wineserver -k || true
echo "Screenshots: docs/screenshots/list.png, docs/screenshots/detail.png"
