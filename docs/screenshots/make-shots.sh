#!/usr/bin/env bash
# Takes the main window's screenshots: types a few contacts into a fresh directory as a person
# would (keyboard only), then shoots the List and the Detail page. Runs in a virtual display with
# a Wine virtual desktop, in a prefix of its own; needs a built build/win32. With VNTR_SHOTS_DPI=144 the
# pictures are list-144.png and detail-144.png (shots-display.sh).
set -euo pipefail
source "$(dirname "$0")/shots-display.sh"
work=$root/build/shots
rm -rf "$work" && mkdir -p "$work" && cp "$build/directory/VNTRDir.exe" "$work/"
shots=$work
hintless=vntrdir.exe
# Off the window before it shows, so that no hint comes up under the pointer.
xdotool mousemove "$(px 1000)" "$(px 750)"

step start "start VNTRDir.exe in a fresh folder"
(cd "$work" && exec wine VNTRDir.exe) &
dir_pid=$!
main=$(window '^Diravivore Vantoro Directory ' 60)

# Fields in the detail page's tab order.
contact() {
  menu vntrdir.exe "$main" alt+c a
  local first=1
  for value in "$@"; do
    [ $first = 1 ] || xdotool key Tab
    first=0
    [ -z "$value" ] || type_checked "$value"
  done
}
step contacts "type four contacts"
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

step save "Ctrl+S writes Data.dat"
xdotool key ctrl+s
until_ok 10 "Data.dat holding the last contact" grep -qa "claire@dubois.example" "$work/Data.dat"

# The window's tab strip (List, Detail) on the screen, and where the window is: the desktop centres it.
tabs=$(px 115)x$(px 20)+$(px 216)+$(px 238)
window_at=$(px 600)x$(px 510)+$(px 212)+$(px 129)
tabs_look() { import -window root -crop "$tabs" ppm:- | md5sum; }

# page <key> <name>: the page of the key once its tab is drawn chosen, shot as docs/screenshots/<name>.png.
page() {
  local before
  before=$(tabs_look)
  xdotool key "$1"
  until_ok 10 "the tab of $1 chosen" eval '[ "$(tabs_look)" != "$before" ]'
  shot
  /usr/bin/convert "$work/$step_id.png" -crop "$window_at" +repage "$root/docs/screenshots/$2$suffix.png"
}
step list "Alt+L: the List page"
page alt+l list
step detail "Alt+D: the Detail page"
page alt+d detail

step search "Alt+S: the search window over the main window's lower left corner"
xdotool key alt+l
xdotool key alt+s
search=$(window '^Searching\.\.\.$' 30)
shot
/usr/bin/convert "$work/$step_id.png" -crop "$window_at" +repage "$root/docs/screenshots/search$suffix.png"
focus "$search"
xdotool key Escape
focus "$main"

step quit "Ctrl+Q ends the program"
xdotool key ctrl+q
ended "$dir_pid"
echo "Screenshots: docs/screenshots/list$suffix.png, detail$suffix.png, search$suffix.png"
