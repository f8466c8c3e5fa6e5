#!/usr/bin/env bash
# The Windows package as a player gets it, under Wine in Xvfb: the zip
# unpacked into a folder with Japanese letters and a space, the game started
# from there with nothing else on its library path. The title (screenshot),
# F11 both ways, a round played with the keyboard alone, a saved game
# continued, closing the window asking as Esc does, a save on the way out and
# the next start offering it, a Shift_JIS list from Japanese Excel in lists\
# offered, and a game recorded under Wine replaying identically on Linux.
#   tests/windows/zip.sh BUILD_WINDOWS_DIR LINUX_BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/common.bash"
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
e2e_begin windows_zip "${1:-}"
linux_build=$(cd "${2:?usage: $0 BUILD_WINDOWS_DIR LINUX_BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
zip=$(package_file zip)

folder="$tmp/ゲーム フォルダ"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
app=$(ls -d "$folder"/yojishot-*-windows-x64)
[ -f "$app/yojishot.exe" ] || fail "no yojishot.exe in $(basename "$zip")"
[ -f "$app/data/ipag.ttf" ] || fail "the zip does not carry the game's face"
for notice in LICENSE.txt README.txt licenses/SDL2 licenses/freetype licenses/IPAGothic licenses/TimGM6mb/COPYING.music.txt licenses/TimGM6mb/GPL-2.txt; do
  [ -e "$app/$notice" ] || fail "the zip has no $notice"
done

start_x_server
wine_ready

# --- First start: the title, then a new game and a round by the keyboard alone.
run_game "$tmp/first.log" wine "$app/yojishot.exe"
wait_for_title
import -window root "$shots/windows_title.png"
expect_drawn "$shots/windows_title.png" 16 477 100 100 100 30 "the title pictures"
[ "$(state_of .Display.fullscreen)" = true ] || fail "the game did not start full screen"
xdotool key F11
wait_for '.Display.fullscreen == false and .Display.width == 640' "F11 giving a window"
wait_frames 30
xdotool key F11
wait_for '.Display.fullscreen == true and .Display.width == 1024' "F11 giving the full screen back"
wait_frames 30
xdotool key y
xdotool key Return
wait_for '.TitleShown == 0' "Y and Enter starting a game"
round_by_keyboard
import -window root "$shots/windows_round.png"
# Before the first word Esc quits at once; after it, it asks first.
solved=$(state_of .WordCount)
xdotool key Escape
if [ "$solved" != 0 ]; then
  wait_for '.SavePrompt == -1' "the save question"
  xdotool key n
fi
ended_with "leaving the first game"
[ ! -e "$app/data/record2.dat" ] || fail "leaving without saving wrote a saved game"

# --- A saved game continued; closing the window asks as Esc does; a save on
# the way out.
put_saves "$app/data"
mkdir -p "$app/data/lists"
cp "$source_dir/docs/examples/"*.csv "$app/data/lists/"
run_game "$tmp/second.log" wine "$app/yojishot.exe" --record "$tmp/wine.rec"
wait_for_title
offer=$(state_of '.ListOffer')
grep -q 'よく使う四字熟語' <<<"$offer" || fail "the Shift_JIS list in lists\\ is not offered: $offer"
xdotool key y
wait_for '.TitleShown == 0 and .WordCount == 4' "the saved game continued"
wait_frames 30
xdotool key alt+F4
wait_for '.SavePrompt == -1' "the save question on closing the window"
xdotool key c
wait_for '.SavePrompt == 0' "C going back to the game"
before=$(md5sum <"$app/data/record2.dat")
xdotool key Escape
wait_for '.SavePrompt == -1' "the save question on Esc"
xdotool key y
ended_with "Y on the save question" 100
[ "$(md5sum <"$app/data/record2.dat")" != "$before" ] || fail "the save wrote nothing"
for leftover in "$app"/data/*.new; do [ -e "$leftover" ] && fail "a temporary file is left: $leftover"; done

# --- The next start offers the game saved.
run_game "$tmp/third.log" wine "$app/yojishot.exe"
wait_for_title
[ "$(state_of '.SaveGrid[0][0] != 0')" = true ] || fail "the next start does not offer the saved game"
xdotool key Escape
ended_with "Esc on the title"

# --- The game recorded under Wine replays identically on Linux.
verdict=$("$linux_build/yojishot-sim" --replay "$tmp/wine.rec") || fail "the Wine recording differs on Linux: $verdict"
grep -q '^identical' <<<"$verdict" || fail "no verdict from the replay: $verdict"
echo "windows zip: ok ($verdict)"
