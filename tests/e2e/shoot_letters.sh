#!/usr/bin/env bash
# Plays the real game with real input on a virtual X server: starts a game,
# shoots at the scrolling letters until caught letters stand in the answer
# row at the bottom right, then leaves with Esc (and N if the save question
# comes up).
#   tests/e2e/shoot_letters.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin shoot_letters "${1:-}"

start_x_server
copy_program "$tmp/app"
start_game "$tmp/app"
wait_for_game

# The first slot of the answer row, inside its block's edges: every first
# letter of a row lands there. The cannon is moved away to the left first.
first_slot_share() {
  cannon_to 20
  wait_frames 2
  import -window root "$tmp/shot.png"
  differs_from_background "$tmp/shot.png" 16 40 20 425 445
}

xdotool key y
wait_for '.ModeChosen == -1' "the hint mode chosen"
double_click_to_start

# Before any shot the row is empty: the comparison sees the background.
empty=$(first_slot_share)
[ "$empty" -lt 10 ] || fail "the empty answer row differs from the background in ${empty}% of its pixels"

shoot_until_placed
share=$(first_slot_share)
[ "$share" -ge 50 ] || fail "the first slot of the answer row differs from the background in only ${share}% of its pixels"
echo "shoot_letters: the first slot of the answer row differs in ${share}% of its pixels"

# Esc ends the game at once before the first correct row, otherwise it asks
# whether to save; N then ends it without saving.
xdotool key Escape
wait_until_ended 30
if alive; then
  xdotool key n
  wait_until_ended 30
  alive && fail "neither Esc nor N on the save question ended the game"
  echo "shoot_letters: Esc asked the save question, N ended the game"
fi
wait "$game" || fail "the game ended with status $?"
[ ! -e "$tmp/app/data/record2.dat" ] || fail "leaving without saving wrote record2.dat"
echo "shoot_letters: ok"
