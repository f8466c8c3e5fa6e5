#!/usr/bin/env bash
# Screens of a game: the real game in play on a virtual X server, and through
# the sim a game well under way and the moment of a game over. Each screen is
# checked where it must differ from the background picture; with SCREENS_DIR
# set, the screenshots are kept there.
#   [SCREENS_DIR=DIR] tests/e2e/play_screens.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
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
fail() { echo "play_screens: $*" >&2; exit 1; }

# Per cent of the pixels of the game rectangle W H X Y that differ clearly
# from the background picture; SCALE is screen pixels per game pixel, times 10.
differs_from_background() {
  local file=$1 scale=$2 w=$3 h=$4 x=$5 y=$6
  convert "$file" -crop "$((w * scale / 10))x$((h * scale / 10))+$((x * scale / 10))+$((y * scale / 10))" +repage \
    -resize "${w}x${h}!" "$tmp/shot_part.png"
  convert "$build/data/haikei.png" -crop "${w}x${h}+${x}+${y}" +repage "$tmp/bg_part.png"
  local differing
  differing=$(compare -metric AE -fuzz 20% "$tmp/shot_part.png" "$tmp/bg_part.png" null: 2>&1 || true)
  echo $(( ${differing%%.*} * 100 / (w * h) ))
}

# expect_drawn FILE SCALE W H X Y MIN_PERCENT WHAT
expect_drawn() {
  local share
  share=$(differs_from_background "$1" "$2" "$3" "$4" "$5" "$6")
  [ "$share" -ge "$7" ] || fail "$8 is not on $(basename "$1") (${share}% of its area differs from the background)"
}

sim() { "$build/yojishot-sim" --app-dir "$tmp/simapp"; }
mkdir -p "$tmp/simapp"

# --- The sim: a game well under way, the answer stack growing.
out=$(printf '%s\n' 'seed 1' start 'key Y' dblclick 'autoplay 1500' 'dump WordCount' \
  "screenshot $shots/play_sim.png" | sim)
words=$(sed -n 's/.*"WordCount":\([0-9-]*\).*/\1/p' <<<"$out")
[ "${words:-0}" -ge 1 ] || fail "the sim's player solved no row: $out"
expect_drawn "$shots/play_sim.png" 10 40 20 425 445 50 "the first solved row"
expect_drawn "$shots/play_sim.png" 10 100 16 150 130 10 "the count of idioms to come"

# --- The sim: the last point of energy taken by a stone, then the debris leaves.
out=$(printf '%s\n' 'seed 2' start 'key Y' dblclick 'frame 5' 'mouse 300' 'frame 1' 'set Lives 1' \
  'set Stones(0).X 300' 'set Stones(0).Y 380' 'set Stones(0).DY 10' 'set Stones(0).Active -1' 'frame 1' \
  'dump Dying' 'frame 67' 'dump GameOverShown' 'frame 1' 'dump GameOverShown' "screenshot $shots/game_over.png" | sim)
[ "$(sed -n 1p <<<"$out")" = '{"Dying":-1}' ] || fail "the stone did not destroy the cannon: $out"
# The debris from x 300 flies right and leaves with its 69th move.
[ "$(sed -n 2p <<<"$out")" = '{"GameOverShown":0}' ] || fail "the game was over too early: $out"
[ "$(sed -n 3p <<<"$out")" = '{"GameOverShown":-1}' ] || fail "no game over when the debris left: $out"
expect_drawn "$shots/game_over.png" 10 300 79 200 180 30 "the game-over picture"

# --- The real game with real input.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 & pids+=($!)
exec 3>&-
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$tmp/display")"
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
mkdir "$tmp/app"
cp "$build/yojishot" "$tmp/app/" && cp -r "$build/data" "$tmp/app/data"
rm -f "$tmp/app/data/record2.dat" "$tmp/app/data/kiroku.txt"
SDL_AUDIODRIVER=dummy "$tmp/app/yojishot" >"$tmp/game.log" 2>&1 & game=$!
pids+=($game)
alive() { kill -0 "$game" 2>/dev/null; }
for _ in $(seq 100); do xdotool search --class yojishot >/dev/null 2>&1 && break; alive || break; sleep 0.1; done
sleep 1
alive || fail "the game ended at start: $(cat "$tmp/game.log")"

xdotool key y
sleep 0.3
xdotool mousemove 512 600 click --repeat 2 --delay 60 1
for x in 100 300 500 700 900 200 400 600 800 150 350 550 750; do
  xdotool mousemove "$x" 600 click 1
  sleep 0.15
done
xdotool mousemove 480 600  # the cannon at game x 300
sleep 0.5
import -window root "$shots/play_real.png"
alive || fail "the game ended while playing: $(cat "$tmp/game.log")"
expect_drawn "$shots/play_real.png" 16 40 100 305 375 40 "the cannon"
expect_drawn "$shots/play_real.png" 16 100 16 150 130 10 "the count of idioms to come"
expect_drawn "$shots/play_real.png" 16 95 60 0 130 10 "the score"

xdotool key Escape
for _ in $(seq 30); do alive || break; sleep 0.1; done
alive && xdotool key n
for _ in $(seq 30); do alive || break; sleep 0.1; done
alive && fail "the game did not end on Esc"
echo "play_screens: ok"
