#!/usr/bin/env bash
# The title with and without a saved game in the real game on a virtual X
# server, and the game-clear screen with a new record through the sim. The
# saved game is tests/fixtures/save_record2.dat and save_kiroku.txt (score
# 650, four solved rows): Y resumes it, so Esc then asks to save instead of
# quitting. With SCREENS_DIR set, the screenshots are kept there.
#   [SCREENS_DIR=DIR] tests/e2e/end_screens.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
tmp=$(mktemp -d)
shots=${SCREENS_DIR:-$tmp/screens}
mkdir -p "$shots"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "end_screens: $*" >&2; exit 1; }

# Per cent of the pixels of the game rectangle W H X Y that differ clearly
# from the background picture; SCALE is screen pixels per game pixel, times 10.
differs_from_background() {
  local file=$1 scale=$2 w=$3 h=$4 x=$5 y=$6
  convert "$file" -crop "$((w * scale / 10))x$((h * scale / 10))+$((x * scale / 10))+$((y * scale / 10))" +repage \
    -resize "${w}x${h}!" "$tmp/shot_part.png"
  convert "$build/data/haikei.png" -crop "${w}x${h}+${x}+${y}" +repage "$tmp/bg_part.png"
  local differing
  differing=$(compare -metric AE -fuzz 20% "$tmp/shot_part.png" "$tmp/bg_part.png" null: 2>&1 || true)
  echo $((${differing%%.*} * 100 / (w * h)))
}

# expect_drawn FILE SCALE W H X Y MIN_PERCENT WHAT; expect_empty: at most MAX_PERCENT.
expect_drawn() {
  local share
  share=$(differs_from_background "$1" "$2" "$3" "$4" "$5" "$6")
  [ "$share" -ge "$7" ] || fail "$8 is not on $(basename "$1") (${share}% of its area differs from the background)"
}
expect_empty() {
  local share
  share=$(differs_from_background "$1" "$2" "$3" "$4" "$5" "$6")
  [ "$share" -le "$7" ] || fail "$8 is on $(basename "$1") (${share}% of its area differs from the background)"
}

# --- The sim: a game cleared with a new record, 80 frames later.
mkdir -p "$tmp/simapp/data"
cp "$fixtures/save_record2.dat" "$tmp/simapp/data/record2.dat"
cp "$fixtures/save_kiroku.txt" "$tmp/simapp/data/kiroku.txt"
script=(start 'key Y' 'set HighScore 600' 'set CycleCount 2' 'set DrawCount 102')
for i in $(seq 0 11); do script+=("set Letters($i).Active 0"); done
script+=('frame 1' 'dump ClearShown' 'frame 80' 'dump BlinkOn ClearY' "screenshot $shots/game_clear_record.png")
out=$(printf '%s\n' "${script[@]}" | "$build/yojishot-sim" --app-dir "$tmp/simapp")
[ "$(sed -n 1p <<<"$out")" = '{"ClearShown":-1}' ] || fail "the last round did not clear the game: $out"
[ "$(sed -n 2p <<<"$out")" = '{"BlinkOn":-1,"ClearY":200}' ] || fail "the clear screen did not settle: $out"
expect_drawn "$shots/game_clear_record.png" 10 370 60 150 250 20 "the game-clear picture"
expect_drawn "$shots/game_clear_record.png" 10 380 193 100 5 20 "the new-record picture"

# --- The real game.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$tmp/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# start_game FOLDER: a copy of the program folder, the game running in it.
game=
start_game() {
  mkdir "$1"
  cp "$build/yojishot" "$1/" && cp -r "$build/data" "$1/data"
  rm -f "$1/data/record2.dat" "$1/data/kiroku.txt"
  if [ "${2:-}" = saved ]; then
    cp "$fixtures/save_record2.dat" "$1/data/record2.dat"
    cp "$fixtures/save_kiroku.txt" "$1/data/kiroku.txt"
  fi
  SDL_AUDIODRIVER=dummy "$1/yojishot" >"$1.log" 2>&1 &
  game=$!
  pids+=($game)
  for _ in $(seq 100); do xdotool search --name '四字熟語砲' >/dev/null 2>&1 && break; alive || break; sleep 0.1; done
  alive || fail "the game ended at start: $(cat "$1.log")"
  sleep 2.5  # the title pictures settle after 95 frames
}
alive() { kill -0 "$game" 2>/dev/null; }
# The exit status of the game once it has ended by itself.
ended_with() {
  for _ in $(seq 30); do alive || break; sleep 0.1; done
  alive && fail "the game did not end on $1"
  local status=0
  wait "$game" || status=$?
  [ "$status" -eq 0 ] || fail "the game ended on $1 with status $status"
}

# Without a saved game: the hint question; Esc quits and writes nothing.
start_game "$tmp/fresh"
import -window root "$shots/title_fresh.png"
expect_drawn "$shots/title_fresh.png" 16 100 20 50 310 8 "the hint question"
expect_drawn "$shots/title_fresh.png" 16 200 43 400 400 50 "the logo"
expect_drawn "$shots/title_fresh.png" 16 300 100 100 100 30 "the title pictures"
xdotool key Escape
ended_with "Esc on the title"
[ ! -e "$tmp/fresh/data/record2.dat" ] || fail "quitting from the title wrote record2.dat"

# With the saved game: the resume question; Y resumes, so Esc asks to save.
start_game "$tmp/saved" saved
import -window root "$shots/title_saved.png"
expect_drawn "$shots/title_saved.png" 16 300 20 140 310 8 "the resume question"
expect_empty "$shots/title_saved.png" 16 60 20 60 340 2 "the hint answers"
xdotool key y
sleep 0.5
alive || fail "the game ended on Y: $(cat "$tmp/saved.log")"
xdotool key Escape
sleep 0.5
alive || fail "Esc in the resumed game quit instead of asking to save"
import -window root "$shots/save_question.png"
expect_drawn "$shots/save_question.png" 16 200 20 140 250 8 "the save question"
xdotool key n
ended_with "N on the save question"
cmp -s "$fixtures/save_record2.dat" "$tmp/saved/data/record2.dat" || fail "N on the save question changed record2.dat"
echo "end_screens: ok"
