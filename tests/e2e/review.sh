#!/usr/bin/env bash
# The review in the real game on a virtual X server, with real keys and the
# real mouse wheel. The sim plays a game of some twenty solved rows and saves
# it with every letter used up in the last round of the game; the real game
# resumes it, which clears the game at once, and R opens the review of it.
# With SCREENS_DIR set, the screenshots are kept there.
#   [SCREENS_DIR=DIR] tests/e2e/review.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin review "${1:-}"

# pixels_differing A B: how many pixels of two screenshots differ clearly.
pixels_differing() {
  compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 }' || true
}

# --- The sim: a game under way, saved as the last round with nothing left.
script=('seed 1' start 'key Y' dblclick 'autoplay 2500' 'set CycleCount 2' 'set DrawCount 102')
for i in $(seq 0 101); do script+=("set Drawn($i) 0"); done
# Every letter used up as a game uses them: caught (here straight above the
# first slot, so with no sideways step) and gone with a thrown-away row.
for i in $(seq 0 11); do
  script+=("set Letters($i).X 420" "set Letters($i).DX 0" "set Letters($i).Caught -1" "set Letters($i).Active 0")
done
script+=('dump WordCount' 'key Esc' 'key Y' 'events')
out=$(printf '%s\n' "${script[@]}" | run_sim)
words=$(sed -n '1s/.*"WordCount":\([0-9]*\).*/\1/p' <<<"$out")
[ "${words:-0}" -ge 12 ] || fail "the sim's player solved too few rows for a review that scrolls: $out"
grep -q '"ended":true' <<<"$out" || fail "the sim did not save its game: $out"

# --- The real game resumes it.
start_x_server
copy_program "$tmp/app"
cp "$tmp/simapp/data/record2.dat" "$tmp/simapp/data/kiroku.txt" "$tmp/app/data/"
start_game "$tmp/app"
wait_for_title
xdotool key y
wait_for '.ClearShown == -1 and .ClearY == 200' "the game-clear screen, settled"
wait_frames 2
import -window root "$shots/review_clear.png"
expect_drawn "$shots/review_clear.png" 16 370 152 150 200 20 "the game-clear picture"
[ -s "$tmp/app/data/study.txt" ] || fail "the game clear wrote no study.txt"

xdotool key r
wait_for '.ReviewShown == -1' "the review"
wait_frames 2
import -window root "$shots/review_top.png"
# The panel of the list covers the background almost everywhere.
expect_drawn "$shots/review_top.png" 16 600 380 20 50 60 "the review's panel"

xdotool click 5 click 5 click 5
wait_for '.ReviewScroll == 3' "the review three items down"
wait_frames 2
import -window root "$shots/review_wheel.png"
changed=$(pixels_differing "$shots/review_top.png" "$shots/review_wheel.png")
[ "$changed" -gt 10000 ] || fail "the wheel did not scroll the review (${changed} pixels changed)"

xdotool key End
wait_for '.ReviewScroll > 3' "the end of the review"
xdotool key Home
wait_for '.ReviewScroll == 0' "the top of the review"
wait_frames 2
import -window root "$shots/review_home.png"
back=$(pixels_differing "$shots/review_top.png" "$shots/review_home.png")
[ "$back" -lt 2000 ] || fail "Home did not bring the top of the review back (${back} pixels differ)"

xdotool key Escape
wait_for '.ReviewShown == 0' "the review closed by Esc"
wait_frames 2
# Left of the game-clear picture and below the score, the panel was drawn.
expect_drawn "$shots/review_top.png" 16 130 110 10 240 70 "the review's panel on the left"
shot_once_empty "$shots/review_closed.png" 16 130 110 10 240 10 "the review's panel after closing"
expect_drawn "$shots/review_closed.png" 16 370 152 150 200 20 "the game-clear picture after the review"

xdotool key Escape
ended_with "Esc on the game-clear screen"
head -n1 "$tmp/app/data/study.txt" | grep -qx 'index drawn answered idiom' || fail "study.txt has no header"
echo "review: ok"
