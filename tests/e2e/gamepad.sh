#!/usr/bin/env bash
# A game pad in the real game on a handheld's 1280x800 screen: SDL's virtual
# joystick inside the game stands in for the pad (no device needed), plugged
# in and out through the game's test hook (YOJISHOT_TEST_PAD).
# A saved game continued with the keyboard, then the pad plugged in during
# play: a shot, a pause and its end, the pad pulled out (the game pauses),
# in again, the save question: B goes back to the game, A saves and ends.
# Then a fresh start played from the title with a PlayStation pad alone,
# whose buttons the texts name as printed on it. The picture
# is letterboxed; with SCREENS_DIR set, the screenshots are kept there.
#   [SCREENS_DIR=DIR] tests/e2e/gamepad.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin gamepad "${1:-}"
state_file=$tmp/state.json
export YOJISHOT_TEST_PAD=$tmp/pad.txt
expect_state() {
  local got
  got=$(state_of "$1")
  [ "$got" = "$2" ] || fail "$3: $1 is $got, not $2"
}

# The 640x480 picture fills the 800 rows; beside it, 107 columns stay black.
expect_letterboxed() {
  local bar
  bar=$(convert "$1" -crop 100x800+0+0 +repage -format '%[fx:mean]' info:)
  awk -v b="$bar" 'BEGIN { exit !(b < 0.02) }' || fail "no black bar left of the picture on $(basename "$1") ($bar)"
  bar=$(convert "$1" -crop 100x800+1180+0 +repage -format '%[fx:mean]' info:)
  awk -v b="$bar" 'BEGIN { exit !(b < 0.02) }' || fail "no black bar right of the picture on $(basename "$1") ($bar)"
}

start_x_server 1280x800
copy_program "$tmp/app"
put_saves "$tmp/app/data"
touch -d '2001-01-01' "$tmp/app/data/record2.dat" "$tmp/app/data/kiroku.txt"
start_game "$tmp/app"
wait_for_title
xdotool key y
wait_for '.TitleShown == 0' "Y on the title continuing the saved game"

pad attach
expect_state .PadsConnected 1 "the pad plugged in during play"
# A shot is a bullet in flight, or what it left: a letter caught, a blast
# where it met a stone.
shot_marks='[.Bullets[], .Blasts[], (.Letters[] | select(.Caught == -1)) | select(.Active == -1)] | length'
marks=$(state_of "$shot_marks")
pad down a
expect_state "$shot_marks > $marks" true "A"
pad up a
expect_state .LastDevice '"pad"' "A"
press start
expect_state .Paused -1 "Start"
press start
expect_state .Paused 0 "Start again"
x=$(state_of .Cannon.X)
pad down dpright
wait_for ".Cannon.X > $x" "the cannon going right while the D-pad is held"
pad up dpright

pad detach
expect_state '[.Paused, .PadsConnected, .LastDevice]' '[-1,0,"mouse"]' "the pad pulled out"
pad attach
press start
expect_state .Paused 0 "Start on the pad plugged in again"
press back
expect_state .SavePrompt -1 "Back"
wait_frames 1
import -window root "$shots/pad_save_question.png"
expect_letterboxed "$shots/pad_save_question.png"
press b
expect_state '[.SavePrompt, .Paused]' '[0,0]' "B on the save question"
alive || fail "B on the save question ended the game"
press back
pad down a  # the program ends before A is let go
ended_with "A on the save question"
for file in record2.dat kiroku.txt; do
  [ "$(stat -c %Y "$tmp/app/data/$file")" -gt "$(date -d 2001-01-02 +%s)" ] || fail "A on the save question did not save $file"
done

# A fresh start: the title with the pad alone.
rm -f "$tmp/app/data/record2.dat" "$tmp/app/data/kiroku.txt" "$tmp/app/data/study.txt"
start_game "$tmp/app"
wait_for_title
pad attach playstation
press guide  # means nothing; the texts name the pad's buttons, × for A
wait_for '.LastDevice == "pad" and .PadFaces == "playstation"' "a PlayStation pad's button"
wait_frames 1
import -window root "$shots/pad_title.png"
expect_letterboxed "$shots/pad_title.png"
press a
expect_state '[.TitleShown, .ModeChosen, .HintMode]' '[-1,-1,1]' "A on the hint question"
wait_frames 1
import -window root "$shots/pad_title_ready.png"
press start
expect_state .TitleShown 0 "Start on the title"
pad down back
ended_with "Back before the first idiom"
echo "gamepad: ok"
