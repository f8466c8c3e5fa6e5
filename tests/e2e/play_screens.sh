#!/usr/bin/env bash
# Screens of a game: the real game in play on a virtual X server, and through
# the sim a game well under way and the moment of a game over. Each screen is
# checked where it must differ from the background picture; with SCREENS_DIR
# set, the screenshots are kept there.
#   [SCREENS_DIR=DIR] tests/e2e/play_screens.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin play_screens "${1:-}"

# --- The sim: a game well under way, the answer stack growing.
out=$(printf '%s\n' 'seed 1' start 'key Y' dblclick 'autoplay 1500' 'dump WordCount' \
  "screenshot $shots/play_sim.png" | run_sim)
words=$(sed -n 's/.*"WordCount":\([0-9-]*\).*/\1/p' <<<"$out")
[ "${words:-0}" -ge 1 ] || fail "the sim's player solved no row: $out"
expect_drawn "$shots/play_sim.png" 10 40 20 425 445 50 "the first solved row"
expect_drawn "$shots/play_sim.png" 10 100 16 150 130 10 "the count of idioms to come"

# --- The sim: the last point of energy taken by a stone, then the debris leaves.
out=$(printf '%s\n' 'seed 2' start 'key Y' dblclick 'frame 5' 'mouse 300' 'frame 1' 'set Lives 1' \
  'set Stones(0).X 300' 'set Stones(0).Y 380' 'set Stones(0).DY 10' 'set Stones(0).Active -1' 'frame 1' \
  'dump Dying' 'frame 67' 'dump GameOverShown' 'frame 1' 'dump GameOverShown' "screenshot $shots/game_over.png" | run_sim)
[ "$(sed -n 1p <<<"$out")" = '{"Dying":-1}' ] || fail "the stone did not destroy the cannon: $out"
# The debris from x 300 flies right and leaves with its 69th move.
[ "$(sed -n 2p <<<"$out")" = '{"GameOverShown":0}' ] || fail "the game was over too early: $out"
[ "$(sed -n 3p <<<"$out")" = '{"GameOverShown":-1}' ] || fail "no game over when the debris left: $out"
expect_drawn "$shots/game_over.png" 10 300 79 200 180 30 "the game-over picture"

# --- The real game with real input.
start_x_server
copy_program "$tmp/app"
start_game "$tmp/app"
wait_for_game

# The screen is 1024x768: 1.6 screen pixels per game pixel.
xdotool key y
wait_for '.ModeChosen == -1' "the hint mode chosen"
double_click_to_start
for x in 100 300 500 700 900 200 400 600 800 150 350 550 750; do
  # A busy X server may drop a motion: the pointer is moved off and back.
  # A window manager that moved the focus away paused the game: Space goes on.
  moved=false
  for _ in 1 2 3; do
    xdotool mousemove "$((x + 1))" 601 mousemove "$x" 600
    if becomes ".Cannon.X == $((x * 10 / 16))" "the cannon under the pointer" 50; then
      moved=true
      break
    fi
    if [ "$(state_of .Paused)" = -1 ]; then xdotool key space; fi
  done
  $moved || fail "the cannon under the pointer did not come within 15 s" \
    "($(state_of '{X: .Cannon.X, Paused, Dying, Lives, TitleShown, GameOverShown}' | tr -d '\n'))"
  xdotool click 1
done
xdotool mousemove 480 600
wait_for '.Cannon.X == 300' "the cannon at game x 300"
wait_frames 2
import -window root "$shots/play_real.png"
alive || fail "the game ended while playing"
expect_drawn "$shots/play_real.png" 16 40 100 305 375 40 "the cannon"
expect_drawn "$shots/play_real.png" 16 100 16 150 130 10 "the count of idioms to come"
expect_drawn "$shots/play_real.png" 16 95 60 0 130 10 "the score"

xdotool key Escape
wait_until_ended 30
alive && xdotool key n
wait_until_ended 30
alive && fail "the game did not end on Esc"
echo "play_screens: ok"
