#!/usr/bin/env bash
# Players' word lists in the real game on a virtual X server: the example
# list of docs/examples as a spreadsheet's Shift_JIS CSV given with --list is
# chosen on the title, a list in data/lists/ is offered beside it, L steps
# through them and back to the built-in idioms, the title shows the line of
# what is played, and a game of a list starts with its words and, quit before
# its first word, writes no file.
# With SCREENS_DIR set, the screenshots are kept there.
#   [SCREENS_DIR=DIR] tests/e2e/word_lists.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin word_lists "${1:-}"
examples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../docs/examples" && pwd)

start_x_server
copy_program "$tmp/app"
mkdir -p "$tmp/app/data/lists"
# Five words of the example under a title of their own.
{ echo '#title: 五つの熟語'; grep -v '^#' "$examples/yojijukugo.tsv" | head -n 5; } >"$tmp/app/data/lists/five.tsv"
state_file=$tmp/state.json
start_game "$tmp/app" --list "$examples/yojijukugo-excel.csv"
wait_for_title

[ "$(state_of '.ListTitle')" = '"よく使う四字熟語"' ] || fail "the list of --list is not chosen: $(state_of '.ListTitle')"
[ "$(state_of '.ListOffer.choices | map(.title)')" = '["標準","よく使う四字熟語","五つの熟語"]' ] ||
  fail "the title offers $(state_of '.ListOffer.choices | map(.title)')"
[ "$(state_of '.Idiom | length')" = "$(grep -cv '^#' "$examples/yojijukugo.tsv")" ] ||
  fail "the words in play are not the list's: $(state_of '.Idiom | length')"
import -window root "$shots/lists_title.png"
# The line of what is played, between the title's pictures and its question.
expect_drawn "$shots/lists_title.png" 16 300 18 50 238 8 "the line of what is played"

xdotool key l
wait_for '.ListTitle == "五つの熟語"' "L stepping to the next list"
[ "$(state_of '.Idiom')" = "$(grep -v '^#' "$tmp/app/data/lists/five.tsv" | cut -f1 | jq -R . | jq -sc .)" ] ||
  fail "the words in play are not the five: $(state_of '.Idiom')"
xdotool key l
wait_for '.ListTitle == "標準"' "L coming back to the built-in idioms"
[ "$(state_of '.Idiom | length')" = 102 ] || fail "the built-in idioms are not back"
xdotool key l key l
wait_for '.ListTitle == "五つの熟語"' "L twice stepping to the five again"

xdotool key y
wait_for '.ModeChosen == -1' "Y on the hint question"
double_click_to_start 512 384
[ "$(state_of '.ListTitle')" = '"五つの熟語"' ] || fail "the game started is not the five's"
wait_frames 1
import -window root "$shots/lists_play.png"
xdotool key Escape
ended_with "Esc before the first word"
leftovers=$(cd "$tmp/app/data" && ls record2.dat kiroku.txt study.txt list-saves 2>/dev/null || true)
[ -z "$leftovers" ] || fail "quitting before the first word wrote $leftovers"
echo "PASS: word lists on the title (--list chosen, L steps, the line drawn), a list game started and quit"
