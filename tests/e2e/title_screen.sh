#!/usr/bin/env bash
# The real game on a virtual X screen: after a few seconds the title screen
# shows the desert background (blue sky above, sand below), the title music
# is heard (captured by SDL's disk sound driver), and Esc ends the program
# at once with status 0.
# Usage: title_screen.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: title_screen.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
xvfb_pid="" wm_pid="" game_pid=""

cleanup() {
  for pid in "$game_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/game.err" ] && sed 's/^/game: /' "$work/game.err" >&2
  exit 1
}

# The server picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" "$build/yojishot" 2>"$work/game.err" &
game_pid=$!
sleep 4
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the title screen"

import -window root "$work/screen.png"
[ -n "${YOJISHOT_KEEP_SCREENSHOT:-}" ] && cp "$work/screen.png" "$YOJISHOT_KEEP_SCREENSHOT"

# Mean of a colour channel (0..1) over a region WxH+X+Y of the screenshot.
mean() { convert "$work/screen.png" -crop "$1" +repage -format "%[fx:mean.$2]" info:; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

whole=$(mean 1024x768+0+0 intensity)
above "$whole" 0.15 || fail "the screen is black (mean $whole)"
# The sky band above the title pictures, the sand at the bottom.
sky_r=$(mean 1024x110+0+0 r) sky_b=$(mean 1024x110+0+0 b)
sand_r=$(mean 1024x60+0+700 r) sand_b=$(mean 1024x60+0+700 b)
above "$sky_b" 0.5 && above "$sky_b" "$sky_r" || fail "no blue sky at the top (r $sky_r, b $sky_b)"
above "$sand_r" 0.5 && above "$sand_r" "$sand_b" || fail "no sand at the bottom (r $sand_r, b $sand_b)"

# SDL_mixer opens the device at 44100 Hz, signed 16-bit stereo.
[ -s "$work/sound.raw" ] || fail "nothing was sent to the sound device"
rms=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/sound.raw" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
above "$rms" 0.005 || fail "the title music is silent (RMS $rms)"

xdotool key Escape
for _ in $(seq 20); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 2 s after Esc"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "Esc ended the game with status $status"
# SDL's disk driver announces itself; anything else would be a complaint.
if grep -v 'disk i/o audio driver\|Writing to file' "$work/game.err" >&2; then
  fail "the game complained on standard error"
fi
echo "PASS: title screen (sky b $sky_b, sand r $sand_r, music RMS $rms), Esc ends with 0"
