# The set-up the end-to-end scripts share; each sources it (its name keeps it
# out of the ctest glob e2e/*.sh). A script calls e2e_begin first: whatever it
# starts afterwards is stopped, and its temporary folder removed, at exit.

# e2e_begin NAME BUILD_DIR: sets $build (absolute), $tmp, $shots (SCREENS_DIR
# or a folder in $tmp, for the screenshots worth keeping), $state_file (where
# the game tells its state) and the name that fail puts before its messages.
# Scripts wait on the game's state rather than for fixed times: a busy
# machine is slow, not wrong.
e2e_begin() {
  e2e_name=$1
  build=$(cd "${2:?usage: $0 BUILD_DIR}" && pwd)
  tmp=$(mktemp -d)
  shots=${SCREENS_DIR:-$tmp/screens}
  mkdir -p "$shots"
  state_file=$tmp/state.json
  # A failure is told on standard error alone, never in a message box that
  # would wait for a click.
  export YOJISHOT_NO_ERROR_BOX=1
  pids=()
  game=
  game_log=
  trap e2e_cleanup EXIT
}

# Stops the programs in the reverse order of their start: the game before the
# window manager before the X server.
e2e_cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}

# Ends the script with the message and what the running game wrote so far.
fail() {
  echo "$e2e_name: $*" >&2
  if [ -n "$game_log" ] && [ -s "$game_log" ]; then sed 's/^/game: /' "$game_log" >&2; fi
  exit 1
}

# The sim on the standard input, in the program folder $tmp/simapp.
run_sim() {
  mkdir -p "$tmp/simapp"
  "$build/yojishot-sim" --app-dir "$tmp/simapp"
}

# A virtual screen of WxH pixels (1024x768 if not given) as $DISPLAY (the
# server picks a free display number itself and writes it to fd 3), with a
# window manager running on it.
start_x_server() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  pids+=("$!")
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  [ -s "$tmp/display" ] || fail "Xvfb did not start"
  DISPLAY=":$(head -n1 "$tmp/display")"
  export DISPLAY
  openbox >"$tmp/openbox.log" 2>&1 &
  pids+=("$!")
  for _ in $(seq 100); do
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]] && break
    sleep 0.1
  done
}

# copy_program DIR [PROGRAM]: a copy of the program folder (PROGRAM, default
# yojishot, and data/) without a saved game, so that
# no saved game of the build is read or changed.
copy_program() {
  mkdir "$1"
  cp "$build/${2:-yojishot}" "$1/" && cp -r "$build/data" "$1/data"
  rm -f "$1/data/record2.dat" "$1/data/kiroku.txt"
}

# put_saves FOLDER: the hand-built saved game of tests/fixtures (score
# 650, four words solved) as the saves in FOLDER.
put_saves() {
  local fixtures
  fixtures=$(dirname "${BASH_SOURCE[0]}")/../fixtures
  mkdir -p "$1"
  cp "$fixtures/save_record2.dat" "$1/record2.dat"
  cp "$fixtures/save_kiroku.txt" "$1/kiroku.txt"
}

# start_game DIR [ARGS...]: the game of DIR in the background on SDL's dummy
# sound driver (or $audio_driver); its output goes to DIR.log.
start_game() {
  run_game "$1.log" "$1/yojishot" "${@:2}"
}

# run_game LOG PROGRAM [ARGS...]: any copy of the game (an installed one too)
# the same way, its output to LOG. The game writes its state to $state_file
# when probe_state asks.
run_game() {
  game_log=$1
  YOJISHOT_STATE_FILE=$state_file SDL_AUDIODRIVER=${audio_driver:-dummy} "${@:2}" >"$game_log" 2>&1 &
  game=$!
  pids+=("$game")
}

# probe_state: the running game's variables and what its window shows, as
# one JSON object. The game looks for the request $state_file.ask once a
# frame, removes it and writes $state_file.
probe_state() {
  rm -f "$state_file"
  : >"$state_file.ask"
  for _ in $(seq 50); do [ -s "$state_file" ] && break; sleep 0.1; done
  [ -s "$state_file" ] || fail "the game did not tell its state"
  cat "$state_file"
}

# state_of JQ_FILTER: one value of the running game's state.
state_of() {
  probe_state | jq -c "$1"
}

alive() { kill -0 "$game" 2>/dev/null; }

# pad COMMAND...: the game's virtual pad (YOJISHOT_TEST_PAD, exported before
# the game starts) follows the command at the end of its next frame (it
# removes the file), and the event it makes is handled right there.
pad() {
  echo "$*" >"$YOJISHOT_TEST_PAD.new"
  mv "$YOJISHOT_TEST_PAD.new" "$YOJISHOT_TEST_PAD"
  for _ in $(seq 100); do [ -e "$YOJISHOT_TEST_PAD" ] || return 0; sleep 0.05; done
  fail "the game did not follow the pad's \"$*\""
}

# press BUTTON: a pad button pressed and let go.
press() {
  pad down "$1"
  pad up "$1"
}

# wait_for JQ_CONDITION WHAT [TENTHS]: asks the game for its state until the
# condition holds (15 s at the most, or TENTHS tenths of a second); the game
# must run meanwhile.
wait_for() {
  local condition=$1 what=$2
  becomes "$condition" "$what" "${3:-150}" && return
  fail "$what did not come within $((${3:-150} / 10)) s"
}

# becomes CONDITION WHAT [TENTHS]: whether the state comes to CONDITION within
# TENTHS tenths of a second (150 if not given).
becomes() {
  local condition=$1 what=$2
  for _ in $(seq "${3:-150}"); do
    alive || fail "the game ended while waiting for $what"
    [ "$(state_of "$condition")" = true ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_frames N: until the game has shown N more frames, so that the screen
# shows what its state says.
wait_frames() {
  local shown
  shown=$(state_of .Display.frames)
  wait_for ".Display.frames >= $((shown + $1))" "$1 more frames"
}

# wait_for_game: waits for the game's window and its first frames.
wait_for_game() {
  for _ in $(seq 100); do xdotool search --class yojishot >/dev/null 2>&1 && break; alive || break; sleep 0.1; done
  if ! alive; then
    local status=0
    wait "$game" || status=$?
    fail "the game ended at start with status $status"
  fi
  wait_for '.Display.frames >= 2' "the first frames"
}

# wait_for_title: waits for the game's window, then until its title pictures
# have settled (after 95 frames); a busy machine may take much longer than
# the 1.5 s of those frames.
wait_for_title() {
  wait_for_game
  wait_for '.TitleLetters[0].Y == 100' "the settled title"
  wait_frames 1
}

# double_click_to_start [X Y]: a double click of the left button (at X Y of the
# screen) starts the game from the title. On a busy machine the two clicks
# may reach the game too far apart to make one; then it is given again.
double_click_to_start() {
  for _ in 1 2 3; do
    xdotool mousemove "${1:-512}" "${2:-600}" click --repeat 2 --delay 60 1
    for _ in $(seq 30); do
      alive || fail "the game ended on the double click"
      [ "$(state_of .TitleShown)" = 0 ] && return
      sleep 0.1
    done
  done
  fail "three double clicks did not start the game"
}

# In full screen on the 1024x768 screen: exactly 1.6 screen pixels per game pixel.
screen_x() { echo $(($1 * 16 / 10)); }

# shoot_across X...: a shot at each game x in turn, the cannon following the
# pointer, a few frames apart so that each is a shot of its own.
shoot_across() {
  for x in "$@"; do
    xdotool mousemove "$(screen_x "$x")" 600 click 1
    wait_frames 7
  done
}

# cannon_to X: the pointer moved until the cannon stands at game x X.
cannon_to() {
  for _ in $(seq 150); do
    alive || fail "the game ended while moving the cannon to x $1"
    [ "$(state_of ".Cannon.X == $1")" = true ] && return
    # A cannon that is down (hit by a stone) takes no move; the pointer
    # standing still makes no new one, so it is moved again until it is back.
    xdotool mousemove "$(screen_x "$1")" 601 mousemove "$(screen_x "$1")" 600
    sleep 0.1
  done
  fail "the cannon at x $1 did not come within 15 s"
}

# shoot_until_placed: volleys across the screen until a caught letter
# stands in the answer row (the next slot has moved on from the first). The
# game takes each move before the click after it, so the shots of a volley
# go out where they are aimed; the bullets have 20 frames to climb.
shoot_until_placed() {
  for _ in $(seq 40); do
    for x in 60 140 220 300 380 460 540 580 100 180 260 340 420 500; do
      xdotool mousemove "$(screen_x "$x")" 600 click 1
    done
    wait_frames 20
    [ "$(state_of '.SlotX > 420 or .WordCount > 0')" = true ] && return
  done
  fail "no caught letter reached the answer row"
}

# wait_until_ended TENTHS: gives the game that many tenths of a second to end.
wait_until_ended() {
  for _ in $(seq "$1"); do alive || break; sleep 0.1; done
}

# ended_with WHAT [TENTHS]: the game must end by itself on WHAT within TENTHS
# tenths of a second (3 s if not given), with status 0.
ended_with() {
  wait_until_ended "${2:-30}"
  alive && fail "the game did not end on $1"
  local status=0
  wait "$game" || status=$?
  [ "$status" -eq 0 ] || fail "the game ended on $1 with status $status"
}

# Per cent of the pixels of the game rectangle W H X Y in screenshot FILE that
# differ clearly from the background picture; SCALE is screen pixels per game
# pixel, times 10 (10 for the sim's screenshots, 16 on the 1024x768 screen).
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
# shot_once_empty FILE X Y W H PERCENT WHAT: screenshots into FILE until the
# region is empty as expect_empty has it. The game has drawn its frame when
# it says so, but a busy X server may show it a little later; a region that
# stays drawn for three seconds fails.
shot_once_empty() {
  local share
  for _ in $(seq 30); do
    import -window root "$1"
    share=$(differs_from_background "$1" "$2" "$3" "$4" "$5" "$6")
    [ "$share" -le "$7" ] && return 0
    sleep 0.1
  done
  fail "$8 is on $(basename "$1") (${share}% of its area differs from the background)"
}
