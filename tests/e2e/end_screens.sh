#!/usr/bin/env bash
# The title with and without a saved game in the real game on a virtual X
# server, and the game-clear screen with a new record through the sim. The
# saved game is tests/fixtures/save_record2.dat and save_kiroku.txt (score
# 650, four solved rows): Y resumes it, so Esc then asks to save instead of
# quitting. With SCREENS_DIR set, the screenshots are kept there.
#   [SCREENS_DIR=DIR] tests/e2e/end_screens.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin end_screens "${1:-}"
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)

# put_saved_game FOLDER: the hand-built saved game in FOLDER/data.
put_saved_game() {
  mkdir -p "$1/data"
  cp "$fixtures/save_record2.dat" "$1/data/record2.dat"
  cp "$fixtures/save_kiroku.txt" "$1/data/kiroku.txt"
}

# --- The sim: a game cleared with a new record, 80 frames later.
put_saved_game "$tmp/simapp"
script=(start 'key Y' 'set HighScore 600' 'set CycleCount 2' 'set DrawCount 102')
for i in $(seq 0 11); do script+=("set Letters($i).Active 0"); done
script+=('frame 1' 'dump ClearShown' 'frame 80' 'dump BlinkOn ClearY' "screenshot $shots/game_clear_record.png")
out=$(printf '%s\n' "${script[@]}" | run_sim)
[ "$(sed -n 1p <<<"$out")" = '{"ClearShown":-1}' ] || fail "the last round did not clear the game: $out"
[ "$(sed -n 2p <<<"$out")" = '{"BlinkOn":-1,"ClearY":200}' ] || fail "the clear screen did not settle: $out"
expect_drawn "$shots/game_clear_record.png" 10 370 60 150 250 20 "the game-clear picture"
expect_drawn "$shots/game_clear_record.png" 10 380 193 100 5 20 "the new-record picture"

# --- The real game.
start_x_server

# play_title FOLDER [saved]: a copy of the program folder, with the saved game
# if asked for, and the game running in it until its title has settled.
play_title() {
  copy_program "$1"
  if [ "${2:-}" = saved ]; then put_saved_game "$1"; fi
  start_game "$1"
  wait_for_title
}

# Without a saved game: the hint question; Esc quits and writes nothing.
play_title "$tmp/fresh"
import -window root "$shots/title_fresh.png"
expect_drawn "$shots/title_fresh.png" 16 100 20 50 310 8 "the hint question"
expect_drawn "$shots/title_fresh.png" 16 200 43 400 400 50 "the logo"
expect_drawn "$shots/title_fresh.png" 16 300 100 100 100 30 "the title pictures"
xdotool key Escape
ended_with "Esc on the title"
[ ! -e "$tmp/fresh/data/record2.dat" ] || fail "quitting from the title wrote record2.dat"

# With the saved game: the resume question; Y resumes, so Esc asks to save.
play_title "$tmp/saved" saved
import -window root "$shots/title_saved.png"
expect_drawn "$shots/title_saved.png" 16 300 20 140 310 8 "the resume question"
expect_empty "$shots/title_saved.png" 16 60 20 60 340 2 "the hint answers"
xdotool key y
wait_for '.TitleShown == 0' "the saved game continued"
xdotool key Escape
wait_for '.SavePrompt == -1' "the save question"
wait_frames 2
import -window root "$shots/save_question.png"
expect_drawn "$shots/save_question.png" 16 200 20 140 250 8 "the save question"
xdotool key n
ended_with "N on the save question"
cmp -s "$fixtures/save_record2.dat" "$tmp/saved/data/record2.dat" || fail "N on the save question changed record2.dat"
echo "end_screens: ok"
