#!/usr/bin/env bash
# A machine without a sound device, made by pointing SDL_AUDIODRIVER at a
# driver that cannot open: the game ends at start-up with one line that
# points to --no-sound, shown in a message box too unless the tests turn
# it off. With --no-sound it plays on a virtual X server: a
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

# --- A player who started it from the desktop sees the same line in a
# message box (the tests' switch off); the game ends once it is closed.
YOJISHOT_NO_ERROR_BOX= SDL_AUDIODRIVER=$audio_driver "$tmp/app/yojishot" >"$tmp/out" 2>"$tmp/err" </dev/null &
boxed=$!
pids+=("$boxed")
for _ in $(seq 100); do grep -q '^yojishot: no sound device' "$tmp/err" && break; sleep 0.1; done
grep -q '^yojishot: no sound device' "$tmp/err" || fail "the line did not come on standard error"
# The box: a window with the game's name but without the game window's
# class (SDL's message boxes have none).
box_shown() { grep -q '"四字熟語砲": ()' <<<"$(xwininfo -root -tree 2>/dev/null)"; }
for _ in $(seq 100); do box_shown && break; kill -0 "$boxed" 2>/dev/null || break; sleep 0.1; done
box_shown || fail "no message box showed the failure"
import -window root "$shots/error_box.png"
# It waits for its OK: Enter, given until the game has ended.
for _ in $(seq 50); do
  kill -0 "$boxed" 2>/dev/null || break
  xdotool key Return
  sleep 0.2
done
kill -0 "$boxed" 2>/dev/null && fail "the game did not end after its message box"
status=0
wait "$boxed" || status=$?
[ "$status" = 1 ] || fail "after the box the game ended with status $status, not 1"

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
