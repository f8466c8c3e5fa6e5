#!/usr/bin/env bash
# The game in a window on a virtual X server with a window manager: the
# window's size, F11 and Alt+Enter to the full screen and back with the
# game's state unchanged, the cursor beside the picture, a lost focus that
# pauses, and the window's close button (Alt+F4 through the window manager)
# that asks to save a game with a solved word. Both ways of showing a frame
# are played: straight into the window's pixels (the default without a
# graphics card) and through SDL's renderer.
#   [SCREENS_DIR=DIR] tests/e2e/window.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin window "${1:-}"
start_x_server

window_geometry() {
  xdotool getwindowgeometry "$(xdotool search --class yojishot | head -1)" | sed -n 's/.*Geometry: //p'
}

# What the game state must keep over a switch: everything but what moves
# or ticks by itself (the scrolling letters, the clip results they leave,
# the music check's clock) and the window's own facts.
lasting_state() {
  probe_state | jq -S 'del(.Letters[].X, .MusicTick, .BlinkTick, .BlinkOn, .ClipRect, .ClipX, .ClipY, .Display)'
}

# switch KEY FULLSCREEN SIZE: the key switches the display, and the window
# manager gives the window its size and place. For a while after a switch
# (400 ms) the game keeps the pointer on its game pixel while the window
# settles: the next switch comes after that, 30 frames of 16 ms at least.
switch() {
  xdotool key "$1"
  wait_for ".Display.fullscreen == $2 and .Display.width == ${3%x*} and .Display.height == ${3#*x}" \
    "$1 switching the full screen to $2 at $3"
  for _ in $(seq 30); do [ "$(window_geometry)" = "$3" ] && break; sleep 0.1; done
  [ "$(window_geometry)" = "$3" ] || fail "$1 gave a window of $(window_geometry), not $3"
  wait_frames 30
}

copy_program "$tmp/app"
for driver in window-pixels software; do
  renderer=""
  [ "$driver" = software ] && renderer=software
  SDL_RENDER_DRIVER=$renderer start_game "$tmp/app" --window
  wait_for_game

  # --- 640x480 (the largest whole multiple that fits 1024x768), not full screen.
  [ "$(window_geometry)" = 640x480 ] || fail "--window gave a window of $(window_geometry)"
  [ "$(state_of .Display.fullscreen)" = false ] || fail "--window started in full screen"

  # --- A game in play, the cannon under the pointer.
  xdotool key y
  wait_for '.ModeChosen == -1' "the hint mode chosen"
  double_click_to_start 512 400
  cannon=$(state_of .Cannon.X)
  xdotool mousemove 600 400
  wait_for ".Cannon.X != $cannon" "the cannon following the pointer"
  before=$(lasting_state)
  [ "$(jq .Cannon.X <<<"$before")" -gt 0 ] || fail "the cannon does not follow the pointer"

  # --- F11 and Alt+Enter: full screen and back, the game untouched.
  switch F11 true 1024x768
  import -window root "$shots/full_screen_$driver.png"
  switch F11 false 640x480
  switch alt+Return true 1024x768
  switch alt+Return false 640x480
  after=$(lasting_state)
  if [ "$before" != "$after" ]; then
    diff <(echo "$before") <(echo "$after") >&2 || true
    fail "switching the display changed the game ($driver)"
  fi
  expect_drawn "$shots/full_screen_$driver.png" 16 40 100 "$(jq .Cannon.X <<<"$after")" 375 40 \
    "the cannon in full screen"

  # --- The cursor: hidden over the picture, shown beside it.
  window=$(xdotool search --class yojishot | head -1)
  xdotool windowsize "$window" 960 480
  wait_for '.Display.width == 960' "the window 960 wide"
  xdotool mousemove --window "$window" 50 240
  wait_for '.Display.cursorShown' "a cursor beside the picture ($driver)"
  xdotool mousemove --window "$window" 480 240
  wait_for '.Display.cursorShown | not' "no cursor over the picture ($driver)"
  wait_frames 2
  import -window root "$shots/wide_window_$driver.png"

  # --- Another window takes the focus: play pauses, and stays paused.
  xmessage -geometry +0+0 "another program" &
  pids+=("$!")
  for _ in $(seq 50); do xdotool search --class xmessage >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool windowactivate --sync "$(xdotool search --class xmessage | head -1)"
  wait_for '.Paused == -1' "the pause of a lost focus ($driver)"
  xdotool windowactivate --sync "$window"
  # The focus is back once a key reaches the game again: Z switches the music.
  xdotool key z
  wait_for '.MusicOn == 0' "a key reaching the game again ($driver)"
  [ "$(state_of .Paused)" = -1 ] || fail "the focus coming back resumed play ($driver)"
  kill "${pids[-1]}"
  xdotool key space
  wait_for '.Paused == 0' "Space resuming ($driver)"

  # --- No word solved yet: closing the window ends the program, as Esc does.
  xdotool key alt+F4
  ended_with "closing the window before the first word"
done

# --- A word solved: closing the window asks to save, and nothing is lost.
put_saves "$tmp/app/data"
start_game "$tmp/app" --window
wait_for_game
xdotool key y  # continue the saved game: four words solved
wait_for '.TitleShown == 0 and .WordCount == 4' "the saved game continued"
saved=$(md5sum "$tmp/app/data/record2.dat")
xdotool key alt+F4
wait_for '.SavePrompt == -1' "the save question on closing the window"
wait_frames 2
import -window root "$shots/close_asks.png"
# The window's picture stands where openbox put it; the question's line is
# at game (140, 250) in it.
geometry=$(xdotool getwindowgeometry "$(xdotool search --class yojishot | head -1)")
read -r wx wy < <(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p' <<<"$geometry")
convert "$shots/close_asks.png" -crop "640x480+$wx+$wy" +repage "$tmp/close_window.png"
expect_drawn "$tmp/close_window.png" 10 220 24 140 250 10 "the save question"
[ "$(md5sum "$tmp/app/data/record2.dat")" = "$saved" ] || fail "closing the window wrote the saved game"
xdotool key n
ended_with "N on the save question"

# --- Full screen by default; F11 on the title gives the window of the
# largest whole multiple; closing it there ends the program as before.
start_game "$tmp/app"
wait_for_game
[ "$(window_geometry)" = 1024x768 ] || fail "the default is not the full screen: $(window_geometry)"
[ "$(state_of .Display.fullscreen)" = true ] || fail "the default is not the full screen"
switch F11 false 640x480
[ "$(state_of .TitleShown)" = -1 ] || fail "F11 left the title"
xdotool key alt+F4
ended_with "closing the window on the title"
echo "window: ok"
