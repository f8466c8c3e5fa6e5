#!/usr/bin/env bash
# The real game on a virtual X screen: once settled, the title screen shows
# the desert background (blue sky above, sand below), the title music is
# heard (captured by SDL's disk sound driver), and Esc ends the program at
# once with status 0.
# Usage: title_screen.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin title_screen "${1:-}"
start_x_server
copy_program "$tmp/app"

# Standard error alone goes to the log: it is checked below for complaints.
game_log=$tmp/game.err
YOJISHOT_STATE_FILE=$state_file SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.raw" "$tmp/app/yojishot" 2>"$game_log" &
game=$!
pids+=("$game")
wait_for_title
# Two seconds of sound (44100 Hz, 16-bit stereo) reach the disk driver in as
# many seconds of its own clock.
for _ in $(seq 150); do
  [ "$(stat -c %s "$tmp/sound.raw" 2>/dev/null || echo 0)" -ge $((2 * 44100 * 4)) ] && break
  alive || fail "the game ended before the title music was heard"
  sleep 0.1
done

import -window root "$tmp/screen.png"
[ -n "${YOJISHOT_KEEP_SCREENSHOT:-}" ] && cp "$tmp/screen.png" "$YOJISHOT_KEEP_SCREENSHOT"

# Mean of a colour channel (0..1) over a region WxH+X+Y of the screenshot.
mean() { convert "$tmp/screen.png" -crop "$1" +repage -format "%[fx:mean.$2]" info:; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

whole=$(mean 1024x768+0+0 intensity)
above "$whole" 0.15 || fail "the screen is black (mean $whole)"
# The sky band above the title pictures, the sand at the bottom.
sky_r=$(mean 1024x110+0+0 r) sky_b=$(mean 1024x110+0+0 b)
sand_r=$(mean 1024x60+0+700 r) sand_b=$(mean 1024x60+0+700 b)
above "$sky_b" 0.5 && above "$sky_b" "$sky_r" || fail "no blue sky at the top (r $sky_r, b $sky_b)"
above "$sand_r" 0.5 && above "$sand_r" "$sand_b" || fail "no sand at the bottom (r $sand_r, b $sand_b)"

# SDL_mixer opens the device at 44100 Hz, signed 16-bit stereo.
[ -s "$tmp/sound.raw" ] || fail "nothing was sent to the sound device"
rms=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$tmp/sound.raw" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
above "$rms" 0.005 || fail "the title music is silent (RMS $rms)"

xdotool key Escape
ended_with "Esc" 20
# SDL's disk driver announces itself; anything else would be a complaint.
if grep -v 'disk i/o audio driver\|Writing to file' "$tmp/game.err" >&2; then
  fail "the game complained on standard error"
fi
echo "PASS: title screen (sky b $sky_b, sand r $sand_r, music RMS $rms), Esc ends with 0"
