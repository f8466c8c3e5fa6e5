#!/usr/bin/env bash
# The real game with a 2-s tune in place of its music, measured by
# scripts/measure-smoothness: the tune loops with at most 1.2 s of silence
# between two plays and is heard within 0.1 s of every start; around every
# start (start-up, loops, Z on) no two frames lie more than 40 ms apart, and
# no music command takes longer than a frame. ctest runs it alone.
# Usage: music_smoothness.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin music_smoothness "${1:-}"

# Four legato quarter notes at 120 beats a minute: a tune of exactly 2 s.
printf '%b' 'MThd\0\0\0\x06\0\0\0\x01\x01\xe0MTrk\0\0\0\x2b' \
  '\0\xc0\0' '\0\x90\x3c\x64\x83\x60\x80\x3c\0' '\0\x90\x3e\x64\x83\x60\x80\x3e\0' \
  '\0\x90\x40\x64\x83\x60\x80\x40\0' '\0\x90\x41\x64\x83\x60\x80\x41\0' '\0\xff\x2f\0' >"$tmp/tune.mid"

measure() {
  YOJISHOT_BUILD_DIR=$build "$(dirname "${BASH_SOURCE[0]}")/../../scripts/measure-smoothness" \
    --tune "$tmp/tune.mid" 14 >"$tmp/measured" || fail "the measurement failed"
  cat "$tmp/measured"
}

# field NAME: the number after "NAME": in the measurements.
field() { sed -n "s/.*\"$1\": \([0-9.]*\).*/\1/p" "$tmp/measured"; }
within() { awk -v v="$(field "$1")" -v m="$3" -v op="$2" 'BEGIN { exit !(v != "" && (op == "<=" ? v <= m : v >= m)) }'; }
expect() { within "$@" || fail "$1 is $(field "$1"), not $2 $3"; }

measure
expect loops '>=' 2
expect longest_loop_silence_ms '<=' 1200
expect longest_start_delay_ms '<=' 100
expect music_starts '>=' 4  # start-up, Z on, and at least two loops
# What would hold a frame up is the music command itself: it must fit in a
# frame's 16 ms (it takes well under 1 ms, a little more when it opens the
# tune). Command times and frame gaps are the machine's as much as the
# game's (a cold disk cache, another program): one over its bound is
# measured again before it counts.
for _ in 1 2; do
  within longest_command_ms '<=' 16 && within longest_frame_gap_ms '<=' 40 && break
  echo "music_smoothness: a command of $(field longest_command_ms) ms, a frame gap of" \
    "$(field longest_frame_gap_ms) ms; measuring again" >&2
  measure
done
expect longest_command_ms '<=' 16
expect longest_frame_gap_ms '<=' 40
echo "PASS: music smoothness ($(tr '\n' ' ' <"$tmp/measured"))"
