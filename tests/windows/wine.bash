# What the Windows scripts share beside e2e/common.bash: Wine, the packages,
# and the keyboard player.

# wine_ready: Wine's session for this script, on its X server: the prefix
# made or brought up to date, its server and services started with their
# output elsewhere (so that nothing of Wine's holds the test's output open)
# and taken down when the script ends. The prefix (WINEPREFIX, from the
# test's environment) is not the unit tests': theirs has no display.
wine_ready() {
  export WINEDEBUG=-all
  [ -n "${DISPLAY:-}" ] || fail "wine_ready needs the X server first"
  wineserver -k >/dev/null 2>&1 || true
  { wineboot --init && wine cmd /c exit; } >/dev/null 2>&1 || fail "wine does not run"
  trap 'wineserver -k >/dev/null 2>&1; e2e_cleanup' EXIT
}

# package_file zip|setup: the package of this version under packages/.
package_file() {
  local dir pattern file
  dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../packages" 2>/dev/null && pwd) || fail "no packages/: run scripts/package windows"
  case $1 in
    zip) pattern='yojishot-*-windows-x64.zip' ;;
    setup) pattern='yojishot-*-windows-x64-setup.exe' ;;
  esac
  file=$(ls "$dir"/$pattern 2>/dev/null | sort -V | tail -n1)
  [ -n "$file" ] || fail "no $pattern in packages/: run scripts/package windows"
  echo "$file"
}

# round_by_keyboard: the round's letters shot with the keyboard alone: the
# cannon moved under the middle of the rows with the arrow keys (the letters
# scroll past it), Up fired again and again, until the letters are gone and
# the next round is drawn. Letters that no longer come by (one still flying
# from a saved game never lands) are given up with Down, as a player would.
round_by_keyboard() {
  local drawn left last stalled=0
  drawn=$(state_of .DrawCount)
  xdotool keydown Right
  wait_for '.Cannon.X >= 260' "the cannon moved by the Right key"
  xdotool keyup Right
  for _ in $(seq 60); do
    xdotool key --delay 80 Up Up Up Up Up Up Up Up
    [ "$(state_of ".DrawCount > $drawn")" = true ] && return
    left=$(state_of '[.Letters[] | select(.Active == -1)] | length')
    if [ "$left" = "${last:-}" ] && ((++stalled >= 5)); then
      xdotool key --delay 200 Down Down
      stalled=0
    fi
    last=$left
    alive || fail "the game ended during the round"
  done
  fail "the keyboard did not finish a round"
}
