#!/usr/bin/env bash
# The Windows installer under Wine: a silent install (/S) for the player
# alone, with its Start-menu entry and uninstall entry; the installed game
# keeps its saves in %APPDATA%\yojishot\, never beside itself; the silent
# uninstall removes what it installed and leaves the saves.
#   tests/windows/installer.sh BUILD_WINDOWS_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/common.bash"
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
e2e_begin windows_installer "${1:-}"
setup=$(package_file setup)

start_x_server
wine_ready
unix_of() { winepath -u "$(wine cmd /c echo "$1" | tr -d '\r')"; }
appdata=$(unix_of '%APPDATA%')
instdir=$(unix_of '%LOCALAPPDATA%')/Programs/Yojishot
saves=$appdata/yojishot
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Yojishot'
rm -rf "$saves" "$instdir"

wine "$setup" /S || fail "the silent install failed"
[ -f "$instdir/yojishot.exe" ] || fail "nothing installed in $instdir"
[ -f "$instdir/installed.txt" ] || fail "the installer left no marker beside the program"
[ -f "$instdir/data/ipag.ttf" ] || fail "the installed game has no face"
ls "$appdata/Microsoft/Windows/Start Menu/Programs/"*Yojishot*.lnk >/dev/null 2>&1 || fail "no Start-menu entry"
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"

# --- The installed game plays the saved game from %APPDATA% and saves there.
put_saves "$saves"
before=$(md5sum <"$saves/record2.dat")
run_game "$tmp/installed.log" wine "$instdir/yojishot.exe"
wait_for_title
xdotool key y
wait_for '.TitleShown == 0 and .WordCount == 4' "the saved game from %APPDATA% continued"
wait_frames 30
xdotool key Escape
wait_for '.SavePrompt == -1' "the save question"
xdotool key y
ended_with "Y on the save question" 100
[ "$(md5sum <"$saves/record2.dat")" != "$before" ] || fail "the installed game did not save in %APPDATA%"
[ ! -e "$instdir/data/record2.dat" ] || fail "the installed game saved beside itself"

# --- The uninstaller takes what it installed and leaves the saves.
saved=$(md5sum <"$saves/record2.dat")
wine "$instdir/uninstall.exe" /S || fail "the silent uninstall failed"
# It runs from a copy of itself and returns at once: wait for it.
for _ in $(seq 300); do [ -e "$instdir" ] || break; sleep 0.1; done
[ ! -e "$instdir" ] || fail "the uninstaller left $(cd "$instdir" && find . | head -5 | tr '\n' ' ')"
ls "$appdata/Microsoft/Windows/Start Menu/Programs/"*Yojishot*.lnk >/dev/null 2>&1 && fail "the Start-menu entry stayed"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry stayed"
[ "$(md5sum <"$saves/record2.dat")" = "$saved" ] || fail "the uninstaller touched the saves"
[ -f "$saves/kiroku.txt" ] || fail "the uninstaller removed kiroku.txt"
rm -rf "$saves"
echo "windows installer: ok"
