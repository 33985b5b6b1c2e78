# Sourced by the screenshot scripts: runs the script again inside a virtual display, then gives it a Wine
# prefix of its own with a virtual desktop, and the end-to-end run's steps and waits (tests/e2e/drive.sh).
# Leaves the repository's root in $root and the working folder there; the script sets $shots.
# VNTR_SHOTS_DPI=144 takes them with the screen at 144 dpi (150 %) on a screen as much bigger; `px` scales a
# place or a size of the 96-dpi screen to it, and `suffix` is what the pictures' names end in ("-144").
cd "$(dirname "$0")/../.."
root=$(pwd)
dpi=${VNTR_SHOTS_DPI:-96}
px() { echo $(( ($1 * dpi + 48) / 96 )); }
suffix=""
[ "$dpi" = 96 ] || suffix=-$dpi
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 $(px 1024)x$(px 768)x24" "$0" --inside
fi
export WINEPREFIX=$root/build/shots-prefix$suffix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cmake/wine-prefix "$WINEPREFIX" --desktop
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d "$(px 1024)x$(px 768)" /f >/dev/null 2>&1
wineserver -w
build=$root/build/win32
source "$root/tests/e2e/drive.sh"
started=$(now_ms)
# The virtual desktop stays up after the programs end.
trap 'wineserver -k 2>/dev/null || true' EXIT
