# What the Windows scripts share beside e2e/common.bash: Wine, the packages,
# and the keyboard player.

# wine_ready: the prefix (WINEPREFIX, from the test's environment) made and
# its server running, so that the game's own start is what is measured.
wine_ready() {
  export WINEDEBUG=-all
  wine cmd /c exit >/dev/null 2>&1 || fail "wine does not run"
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

# round_by_keyboard: the cannon swept left and right with the arrow keys,
# firing with Up as it goes, until the round's letters are gone and the next
# round is drawn.
round_by_keyboard() {
  local drawn
  drawn=$(state_of .DrawCount)
  for _ in $(seq 80); do
    for direction in Right Left; do
      xdotool keydown "$direction"
      xdotool key --delay 60 Up Up Up Up Up Up
      xdotool keyup "$direction"
    done
    [ "$(state_of ".DrawCount > $drawn")" = true ] && return
    alive || fail "the game ended during the round"
  done
  fail "the keyboard did not finish a round"
}
