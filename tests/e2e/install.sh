#!/usr/bin/env bash
# An installed copy: `cmake --install` into a scratch prefix puts exactly the
# program, its data, the desktop entry, the icons, the metadata, the manual
# page, the licence and the notice of the rendered tunes with their GPL-2
# there; the desktop entry and the metadata validate,
# and the metadata's newest release is the program's version. The copy,
# moved to another folder (it finds its data from its own place), is played
# on a virtual X server with HOME and XDG_DATA_HOME in scratch folders: it
# reads the saved game from the user's folder, saves there, and changes no
# other file.
#   tests/e2e/install.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin install "${1:-}"

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || fail "cmake --install failed: $(cat "$tmp/install.log")"

# --- Exactly these files, and nothing of the sim, the tests or a save.
expected=$tmp/expected.txt
{
  echo bin/yojishot
  echo share/applications/yojishot.desktop
  echo share/metainfo/org.yojishot.yojishot.metainfo.xml
  echo share/man/man6/yojishot.6
  echo share/doc/yojishot/LICENSE
  echo share/doc/yojishot/COPYING.music
  echo share/doc/yojishot/GPL-2
  for size in 16 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/yojishot.png"; done
  for file in "$build"/data/*.png "$build"/data/*.wav "$build"/data/*.mid "$build"/data/*.ogg; do
    echo "share/yojishot/data/$(basename "$file")"
  done
} | sort >"$expected"
(cd "$tmp/prefix" && find . -type f | sed 's|^\./||' | sort) >"$tmp/installed.txt"
diff "$expected" "$tmp/installed.txt" >&2 || fail "the installed files are not the expected ones"
[ "$(wc -l <"$expected")" -ge 40 ] || fail "the data folder of the build looks incomplete"
for size in 16 24 32 48 64 128 256; do
  icon=$tmp/prefix/share/icons/hicolor/${size}x${size}/apps/yojishot.png
  identify -format '%wx%h %[channels]' "$icon" | grep -q "^${size}x${size} srgba" ||
    fail "the ${size}x${size} icon is not a ${size}x${size} picture with transparency"
  # Transparent beyond the rounded corners, opaque in the middle.
  [ "$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info:)" = "0 1" ] ||
    fail "the ${size}x${size} icon is not a shape on a transparent ground"
done

# --- The desktop entry and the metadata validate.
desktop-file-validate "$tmp/prefix/share/applications/yojishot.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$tmp/prefix/share/metainfo/org.yojishot.yojishot.metainfo.xml" >"$tmp/appstream.log" ||
  fail "the metadata does not validate: $(cat "$tmp/appstream.log")"
metainfo=$tmp/prefix/share/metainfo/org.yojishot.yojishot.metainfo.xml
newest=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$newest" = "$("$tmp/prefix/bin/yojishot" --version | cut -d' ' -f2)" ] ||
  fail "the metadata's newest release is $newest, not the program's version"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metadata does not name the MIT licence"

# --- Relocatable: the whole prefix moved elsewhere still runs.
mv "$tmp/prefix" "$tmp/moved"
program=$tmp/moved/bin/yojishot

# play_and_save SAVES: continues the saved game found in SAVES, plays a
# moment without firing (so the score stays 650), and saves on the way out
# with Esc and Y.
play_and_save() {
  put_saves "$1"
  touch -d '2000-01-01' "$1"/*
  # A second ago: whatever the game writes from now on is newer.
  touch -d "@$(($(date +%s) - 1))" "$tmp/before"
  run_game "$tmp/game.log" "$program" --window
  wait_for_game
  [ "$(state_of .HighScore)" = 15000 ] || fail "the best score was not read from $1"
  xdotool key y
  wait_for '.TitleShown == 0' "the saved game in $1 continued"
  [ "$(state_of .Score)" = 650 ] || fail "the saved game in $1 did not continue with its score"
  xdotool mousemove 500 400
  wait_frames 10
  xdotool key Escape
  wait_for '.SavePrompt == -1' "the save question"
  xdotool key y
  ended_with "Y on the save question"
}

# The files changed since play_and_save began, anywhere in the scratch
# folders (the logs and the state file of the test itself left out).
changed_files() {
  find "$tmp/moved" "$tmp/home" "$tmp/xdg" -type f -newer "$tmp/before" 2>/dev/null | sed "s|^$tmp/||" | sort
}

start_x_server
mkdir -p "$tmp/home" "$tmp/xdg"

# With XDG_DATA_HOME set.
HOME=$tmp/home XDG_DATA_HOME=$tmp/xdg play_and_save "$tmp/xdg/yojishot"
changed=$(changed_files)
echo "install: files changed with XDG_DATA_HOME set:" $changed
[ "$changed" = "$(printf '%s\n' xdg/yojishot/kiroku.txt xdg/yojishot/record2.dat)" ] ||
  fail "the saves went elsewhere: $changed"

# Without it: ~/.local/share/yojishot.
rm -rf "${tmp:?}/xdg"/*
unset XDG_DATA_HOME
HOME=$tmp/home play_and_save "$tmp/home/.local/share/yojishot"
changed=$(changed_files)
echo "install: files changed with HOME only:" $changed
[ "$changed" = "$(printf '%s\n' home/.local/share/yojishot/kiroku.txt home/.local/share/yojishot/record2.dat)" ] ||
  fail "the saves went elsewhere: $changed"
[ "$(od -An -t d2 -j 0 -N 2 "$tmp/home/.local/share/yojishot/record2.dat" | tr -d ' ')" = 650 ] ||
  fail "the saved game's score is not in the user's record2.dat"
echo "install: ok"
