#!/usr/bin/env bash
# Plays the real game with real input on a virtual X server: starts a game,
# shoots at the scrolling letters until caught letters stand in the answer
# row at the bottom right, then leaves with Esc (and N if the save question
# comes up).
#   tests/e2e/shoot_letters.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
tmp=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "shoot_letters: $*" >&2; exit 1; }

# A free display number, chosen by the server itself.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 & pids+=($!)
exec 3>&-
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$tmp/display")"
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1

# A copy of the program folder: no saved game of the build is read or changed.
mkdir "$tmp/app"
cp "$build/yojishot" "$tmp/app/" && cp -r "$build/data" "$tmp/app/data"
rm -f "$tmp/app/data/record2.dat" "$tmp/app/data/kiroku.txt"
SDL_AUDIODRIVER=dummy "$tmp/app/yojishot" >"$tmp/game.log" 2>&1 & game=$!
pids+=($game)
alive() { kill -0 "$game" 2>/dev/null; }
for _ in $(seq 100); do xdotool search --class yojishot >/dev/null 2>&1 && break; alive || break; sleep 0.1; done
alive || fail "the game ended at start: $(cat "$tmp/game.log")"
sleep 1

# The screen is 1024x768: exactly 1.6 screen pixels per game pixel.
screen_x() { echo $(( $1 * 16 / 10 )); }

# Per cent of the pixels of the game rectangle W H X Y in screenshot FILE that
# differ clearly from the same rectangle of the background picture.
differs_from_background() {
  local file=$1 w=$2 h=$3 x=$4 y=$5
  convert "$file" -crop "$(screen_x "$w")x$(screen_x "$h")+$(screen_x "$x")+$(screen_x "$y")" +repage \
    -resize "${w}x${h}!" "$tmp/shot_part.png"
  convert "$build/data/haikei.png" -crop "${w}x${h}+${x}+${y}" +repage "$tmp/bg_part.png"
  local differing
  differing=$(compare -metric AE -fuzz 20% "$tmp/shot_part.png" "$tmp/bg_part.png" null: 2>&1 || true)
  echo $(( ${differing%%.*} * 100 / (w * h) ))
}

# The first slot of the answer row, inside its block's edges: every first
# letter of a row lands there. The cannon is moved away to the left first.
first_slot_share() {
  xdotool mousemove "$(screen_x 20)" 600
  sleep 0.3
  import -window root "$tmp/shot.png"
  differs_from_background "$tmp/shot.png" 40 20 425 445
}

xdotool key y
sleep 0.3
xdotool mousemove 512 600 click --repeat 2 --delay 60 1
sleep 0.5
alive || fail "the game ended after the double click"

# Before any shot the row is empty: the comparison sees the background.
empty=$(first_slot_share)
[ "$empty" -lt 10 ] || fail "the empty answer row differs from the background in ${empty}% of its pixels"

found=""
for round in $(seq 40); do
  for x in 60 140 220 300 380 460 540 580 100 180 260 340 420 500; do
    xdotool mousemove "$(screen_x "$x")" 600 click 1
    sleep 0.08
  done
  alive || fail "the game ended while shooting: $(cat "$tmp/game.log")"
  share=$(first_slot_share)
  if [ "$share" -ge 50 ]; then found=$share; break; fi
done
[ -n "$found" ] || fail "no caught letter reached the answer row"
echo "shoot_letters: the first slot of the answer row differs in ${found}% of its pixels"

# Esc ends the game at once before the first correct row, otherwise it asks
# whether to save; N then ends it without saving.
xdotool key Escape
for _ in $(seq 30); do alive || break; sleep 0.1; done
if alive; then
  xdotool key n
  for _ in $(seq 30); do alive || break; sleep 0.1; done
  alive && fail "neither Esc nor N on the save question ended the game"
  echo "shoot_letters: Esc asked the save question, N ended the game"
fi
wait "$game" || fail "the game ended with status $?: $(cat "$tmp/game.log")"
[ ! -e "$tmp/app/data/record2.dat" ] || fail "leaving without saving wrote record2.dat"
echo "shoot_letters: ok"
