#!/usr/bin/env bash
# A real game recorded with --record on a virtual X server, played with real
# input (mouse moves and clicks, a pause, the music off and on, the save
# question cancelled, then a save), replayed by the sim identical to the last
# checkpoint and in the window at its own pace; then the game it saved,
# continued at the next start, recorded and replayed the same way; then a
# recording cut off by a kill, replayed up to where it ends.
#   tests/e2e/record_replay.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin record_replay "${1:-}"

# expect STATE_FILTER VALUE WHAT: the running game's state comes to show it.
expect() {
  wait_for "$1 == $2" "$3 ($1 to be $2)"
}


# replays_identical RECORDING: the sim replays it to its end, identical at
# every checkpoint and at the end, with the score of the recording's last
# checkpoint.
replays_identical() {
  local out status=0 last
  out=$("$build/yojishot-sim" --app-dir "$tmp/simapp" --replay "$1" 2>"$tmp/sim.err") || status=$?
  [ "$status" -eq 0 ] || fail "the sim's replay of $(basename "$1") ended with status $status: $out $(cat "$tmp/sim.err")"
  last=$(grep '^check ' "$1" | tail -n1)
  [[ $out =~ ^identical:\ ([0-9]+)\ frames,\ score\ (-?[0-9]+)$ ]] || fail "the sim said: $out"
  [ "${BASH_REMATCH[1]}" = "$(awk '$1 == "end" { print $2 }' "$1")" ] || fail "$out, but the recording ends with $(tail -n1 "$1")"
  [[ $last == *" score ${BASH_REMATCH[2]},"* ]] || fail "$out, but the last checkpoint reads: $last"
  [ -z "$(ls -A "$tmp/simapp")" ] || fail "the replay wrote into the sim's folder: $(ls -R "$tmp/simapp")"
  echo "record_replay: $(basename "$1"): $out (${last#check * * })"
}

start_x_server
mkdir -p "$tmp/simapp"
copy_program "$tmp/app"
put_saves "$tmp/app/data"
state_file=$tmp/state.json

# --- First game: the saved game of the fixtures, continued, played and saved again.
run_game "$tmp/first.log" "$tmp/app/yojishot" --record "$tmp/first.rec"
wait_for_title
xdotool key y
expect .TitleShown 0 "the saved game continued"
shoot_across 100 300 500 200 400 600 150 350 550 250 450
xdotool click 2
expect .Paused -1 "the middle button pausing"
xdotool key space
expect .Paused 0 "Space going on"
xdotool key z
expect .MusicOn 0 "Z switching the music off"
xdotool key z
expect .MusicOn -1 "Z switching the music on again"
shoot_across 580 20 300 120 480
xdotool key Escape
expect .SavePrompt -1 "Esc asking to save"
xdotool key c
expect .SavePrompt 0 "C cancelling the question"
shoot_across 200 400
xdotool key Escape
expect .SavePrompt -1 "Esc asking to save again"
xdotool key y
ended_with "the save"
cmp -s "$tmp/app/data/record2.dat" "$(dirname "${BASH_SOURCE[0]}")/../fixtures/save_record2.dat" &&
  fail "the save did not change record2.dat"
[ "$(tail -n1 "$tmp/first.rec" | cut -d' ' -f1,3)" = "end 0" ] || fail "the recording does not end: $(tail -n2 "$tmp/first.rec")"
replays_identical "$tmp/first.rec"

# The same recording in the window, at its own pace, to its end.
saved=$(md5sum "$tmp/app/data/record2.dat" "$tmp/app/data/kiroku.txt")
recorded_ms=$(awk '/^[f-] / { for (i = 2; i <= NF; i++) if ($i ~ /^[0-9]+$/) ms += $i } END { print ms }' "$tmp/first.rec")
start=$(date +%s%N)
SDL_AUDIODRIVER=dummy timeout 120 "$tmp/app/yojishot" --replay "$tmp/first.rec" >"$tmp/window.out" 2>"$tmp/window.err" ||
  fail "the replay in the window ended with status $?: $(cat "$tmp/window.out" "$tmp/window.err")"
took_ms=$((($(date +%s%N) - start) / 1000000))
grep -q '^identical: ' "$tmp/window.out" || fail "the replay in the window said: $(cat "$tmp/window.out")"
[ "$saved" = "$(md5sum "$tmp/app/data/record2.dat" "$tmp/app/data/kiroku.txt")" ] || fail "the replay changed the saves"
# Its own pace: not faster than the game was played (the clock's first reading is at start-up).
[ "$took_ms" -ge $((recorded_ms - 1000)) ] || fail "the window replayed ${recorded_ms} ms of play in ${took_ms} ms"
echo "record_replay: in the window: $(cat "$tmp/window.out") in ${took_ms} ms (recorded: ${recorded_ms} ms)"

# --- Second game: the game just saved, continued at the next start.
run_game "$tmp/second.log" "$tmp/app/yojishot" --record "$tmp/second.rec"
wait_for_title
xdotool key y
expect .TitleShown 0 "the game saved by the first continued"
shoot_across 60 260 460 160 360 560
xdotool key space
expect .Paused -1 "Space pausing"
xdotool key space
expect .Paused 0 "Space going on"
xdotool key Escape
expect .SavePrompt -1 "Esc asking to save"
xdotool key y
ended_with "the second save"
grep -q '^read record2.dat ok ' "$tmp/second.rec" || fail "the second recording holds no saved game"
replays_identical "$tmp/second.rec"

# --- A game killed while it plays: its recording replays up to where it ends.
run_game "$tmp/third.log" "$tmp/app/yojishot" --record "$tmp/third.rec"
wait_for_title
xdotool key y
wait_for '.TitleShown == 0' "the saved game continued"
wait_frames 30
kill -KILL "$game"
wait "$game" 2>/dev/null || true
status=0
out=$("$build/yojishot-sim" --app-dir "$tmp/simapp" --replay "$tmp/third.rec" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "the replay of a killed game ended with status $status: $out"
[[ $out == *"cut short"* ]] || fail "the replay of a killed game said: $out"
# The kill may have cut the last line in two: only whole lines are replayed.
whole=$tmp/third.rec
if [ -n "$(tail -c1 "$tmp/third.rec")" ]; then head -n -1 "$tmp/third.rec" >"$tmp/whole.rec" && whole=$tmp/whole.rec; fi
frames=$(grep -c '^f' "$whole")
[[ $out == *"replayed up to there: $frames frames"* ]] || fail "not all $frames frames of the killed game replayed: $out"
echo "record_replay: killed: ${out//$'\n'/ }"
echo "record_replay: ok"
