# Sourced by the screenshot scripts: runs the script again inside a virtual display, then gives it a Wine
# prefix of its own with a virtual desktop, and the end-to-end run's steps and waits (tests/e2e/drive.sh).
# Leaves the repository's root in $root and the working folder there; the script sets $shots.
cd "$(dirname "$0")/../.."
root=$(pwd)
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside
fi
export WINEPREFIX=$root/build/shots-prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cmake/wine-prefix "$WINEPREFIX" --desktop
build=$root/build/win32
source "$root/tests/e2e/drive.sh"
started=$(now_ms)
# The virtual desktop stays up after the programs end.
trap 'wineserver -k 2>/dev/null || true' EXIT
