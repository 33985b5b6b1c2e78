# Sourced by tests/e2e/run and the screenshot scripts: steps, waits with deadlines, and real X input.
# Expects $shots (screenshot folder), $started (start time, now_ms) and $build (the build folder, with
# tests/support/type_text.exe) from the caller.

step_no=0
step_id=00-setup
managed="" # set when a window manager runs: it keeps the active window

# step <name> <what the user does>: starts the next numbered step.
step() {
  step_no=$((step_no + 1))
  printf -v step_id '%02d-%s' "$step_no" "$1"
  local at=$(( $(now_ms) - started ))
  printf '[%s] %s (at %d.%d s)\n' "$step_id" "$2" $((at / 1000)) $((at % 1000 / 100))
}

fail() {
  echo "e2e: step $step_id failed: $*" >&2
  exit 1
}

# shot [suffix]: a screenshot once the screen has settled (two frames alike, or after about 3 s),
# so that the programs have painted what the last input changed; with $hintless set to a program's
# class, only once no hint of that program is up. Taken with import: xwd shows Wine's secondary
# top-level windows black.
hintless=""
shot() {
  [ -z "$hintless" ] || until_ok 15 "the hints of $hintless gone" hint_closed "$hintless"
  local frame=$shots/.frame.ppm last="" sum tries
  for tries in $(seq 30); do
    import -window root "ppm:$frame"
    sum=$(md5sum <"$frame")
    [ "$sum" = "$last" ] && break
    last=$sum
    sleep 0.05
  done
  convert "ppm:$frame" "$shots/$step_id${1:+-$1}.png"
  rm -f "$frame"
}

now_ms() { echo $(( ${EPOCHREALTIME/./} / 1000 )); }

# until_ok <seconds> <what is awaited> <command...>: retries the command until it succeeds.
until_ok() {
  local secs=$1 what=$2
  shift 2
  local end=$(( $(now_ms) + secs * 1000 ))
  until "$@"; do
    (( $(now_ms) < end )) || fail "$what did not happen within $secs s"
    sleep 0.05
  done
}

# xsearch <xdotool search arguments...>: prints the ids of the windows that match; status 1 when none
# does, 2 when the windows could not be read.
# xdotool search ends with an X error (BadWindow), and with the status of "nothing found", when a window
# goes away while it reads the windows' attributes, as when a dialog closes: taken for "no such window",
# that made a window that was up look gone and one that came look absent. Such a read is made again.
xsearch() {
  local ids n
  for n in $(seq 50); do
    ids=$(xdotool search "$@" 2>"$shots/.xsearch-err") && { echo "$ids"; return 0; }
    grep -q 'X Error' "$shots/.xsearch-err" || return 1
  done
  echo "e2e: xdotool search $* met an X error 50 times in a row: $(cat "$shots/.xsearch-err")" >&2
  return 2
}

# window <name regex> [seconds]: prints the id of the visible window of that title.
window() {
  local end=$(( $(now_ms) + ${2:-15} * 1000 )) ids
  until ids=$(xsearch --onlyvisible --name "$1"); do
    (( $(now_ms) < end )) || fail "no window titled /$1/ showed within ${2:-15} s"
    sleep 0.05
  done
  echo "$ids" | head -n 1
}

# absent <command...>: the command found none (status 1), rather than could not tell (2).
absent() {
  local rc=0
  "$@" || rc=$?
  [ "$rc" -eq 1 ]
}

no_window() { absent xsearch --onlyvisible --name "$1" >/dev/null; }

window_gone() { until_ok "${2:-10}" "closing of the window /$1/" no_window "$1"; }

# Wine shows a popup or drop-down menu as a visible, untitled window of the program's class, and
# a hint too; a hint is one line high, every menu here two lines or more.
# untitled_shown <class> <test of HEIGHT>: such a window of that height is up.
untitled_shown() {
  local w ws HEIGHT rc=0
  ws=$(xsearch --onlyvisible --classname "^$1\$") || rc=$?
  [ "$rc" -ne 2 ] || return 2
  for w in $ws; do
    [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] || continue
    HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep '^HEIGHT=')"
    (( $2 )) && return 0
  done
  return 1
}

menu_shown() { untitled_shown "$1" 'HEIGHT > 30'; }
menu_closed() { absent menu_shown "$1"; }
hint_shown() { untitled_shown "$1" 'HEIGHT > 0 && HEIGHT <= 30'; }
hint_closed() { absent hint_shown "$1"; }

# menu <class> <window> <keys opening the menu> <keys choosing an item...>: the opening keys go to the
# window once it has the keyboard, and the item keys once the menu is up.
menu() {
  local class=$1 win=$2 open=$3
  shift 3
  focus "$win"
  xdotool key "$open"
  until_ok 5 "a menu of $class after $open" menu_shown "$class"
  xdotool key "$@"
  until_ok 5 "closing of the menu of $class" menu_closed "$class"
}

# type_checked <text>: types into the focused field and reads the field back through the clipboard: the
# field has to hold the text, no more and no less. Text that the keyboard has keys for is typed with them;
# other text as an input method types it (type_text.exe), since xdotool would map each missing character onto
# a spare key for one press, and Wine loses keys, and now and then the whole keyboard, while it reads the
# changed map.
type_checked() {
  if LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
    printf %s "$1" | wine "$build/tests/support/type_text.exe" || fail "type_text.exe could not type $1"
  else
    xdotool type --delay 5 "$1"
  fi
  local got
  got=$(copied xdotool key Home shift+End ctrl+c)
  [ "$got" = "$1|" ] || fail "the field after typing: wanted $(printf %q "$1"), got $(printf %q "${got%|}")"
  xdotool key End
}

# file_dialog <title regex> <class> <path> [shot name]: types the path into the file name of the file
# dialog of that title, checks that the field holds it, and presses Return once nothing covers the
# field; the dialog has to close. With a shot name, a screenshot of the dialog before Return.
file_dialog() {
  local dialog
  dialog=$(window "$1")
  focus "$dialog"
  type_checked "$3"
  until_ok 5 "no list over the file name of /$1/" menu_closed "$2"
  [ -z "${4:-}" ] || shot "$4"
  xdotool key Return
  window_gone "$1"
}

click() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }

# right_popup <class> <window> <x> <y> [--shot name] <keys...>: opens the popup menu of the spot with
# a right click alone and chooses with the keys; with --shot, a screenshot while the menu is up.
right_popup() {
  local class=$1 win=$2 x=$3 y=$4
  shift 4
  click "$win" "$x" "$y" 3
  until_ok 5 "the popup menu of $class" menu_shown "$class"
  if [ "$1" = --shot ]; then
    shot "$2"
    shift 2
  fi
  xdotool key "$@"
  until_ok 5 "closing of the popup menu of $class" menu_closed "$class"
}

# popup <class> <window> <x> <y> <keys...>: left-clicks the spot, then opens its popup menu there.
popup() {
  click "$2" "$3" "$4"
  right_popup "$@"
}

# has_keyboard <window>: the window is the active one and has the X focus; without a window manager,
# which keeps no active window, the focus alone.
has_keyboard() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] || return 1
  [ -z "$managed" ] || [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# focus <window>: makes the window the active one and waits until it has the keyboard.
focus() {
  if [ -n "$managed" ]; then
    timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || fail "window $1 could not be activated"
  else
    xdotool windowfocus --sync "$1"
  fi
  until_ok 5 "window $1 with the keyboard" has_keyboard "$1"
}

# click_into <window> <x> <y>: gives the window the keyboard as a user does, with a click on a spot
# that changes nothing: activation through the window manager alone may reach Wine after the keys
# that follow it.
click_into() {
  click "$1" "$2" "$3"
  until_ok 5 "window $1 with the keyboard" has_keyboard "$1"
}

clipboard() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }

# copied <command...>: runs the command, waits until the clipboard holds something new and prints
# it, followed by "|" so that trailing line ends survive the command substitution.
copied() {
  local mark="e2e-mark-$RANDOM$RANDOM"
  printf %s "$mark" | xclip -i -selection clipboard >/dev/null 2>&1
  until_ok 5 "setting the clipboard mark" eval '[ "$(clipboard)" = "$mark" ]'
  "$@"
  until_ok 5 "a new clipboard text" eval '[ "$(clipboard)" != "$mark" ]'
  clipboard
  echo "|"
}

# expect <what> <wanted> <got>
expect() {
  [ "$2" = "$3" ] && return 0
  fail "$1: wanted $(printf %q "$2"), got $(printf %q "$3")"
}

running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# ended <pid> [seconds]: waits for the program to end and checks that it ended well.
ended() {
  until_ok "${2:-15}" "the end of the program" eval '! running '"$1"
  local rc=0
  wait "$1" || rc=$?
  [ "$rc" -eq 0 ] || fail "the program ended with status $rc"
}
