#!/usr/bin/env bash
# A machine without a sound device, made by pointing SDL_AUDIODRIVER at a
# driver that cannot open: the game ends at start-up with one line that
# points to --no-sound. With --no-sound it plays on a virtual X server: a
# game started, letters shot into the answer row, Z switching the music as
# ever, Esc (and N) ending it with status 0, and nothing on standard error.
#   tests/e2e/no_sound.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin no_sound "${1:-}"
start_x_server
copy_program "$tmp/app"
audio_driver=no-such-driver

# --- Without the option: the one line names it, and the game ends.
status=0
SDL_AUDIODRIVER=$audio_driver timeout 20 "$tmp/app/yojishot" >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
[ "$status" = 1 ] || fail "without a sound device the game ended with status $status, not 1"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "more than one line on standard error: $(cat "$tmp/err")"
grep -q '^yojishot: no sound device.*--no-sound' "$tmp/err" || fail "the error does not point to --no-sound: $(cat "$tmp/err")"

# --- With it: a game is played.
start_game "$tmp/app" --no-sound
wait_for_game
xdotool key y
wait_for '.ModeChosen == -1' "the hint mode chosen"
double_click_to_start
[ "$(state_of .MusicOn)" = -1 ] || fail "the music is not on in the game's own state"
shoot_until_placed
xdotool key z
wait_for '.MusicOn == 0' "Z switching the music off"
xdotool key z
wait_for '.MusicOn == -1' "Z switching the music on"
xdotool key Escape
wait_until_ended 30
if alive; then
  xdotool key n
fi
ended_with "Esc, and N on the save question"
[ ! -s "$game_log" ] || fail "the game said something on standard error: $(cat "$game_log")"
echo "no_sound: ok"
