#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` makes it from the build, its
# dependencies name the libraries the program links and the font and
# soundfont it loads, it holds the installed files under /usr, and its
# contents unpacked into a scratch root (dpkg -x) run from there.
#   tests/e2e/package.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin package "${1:-}"

version=$("$build/yojishot" --version | cut -d' ' -f2)
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$tmp/cpack.log")"
deb=$(ls "$tmp"/pkg/yojishot_"$version"_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package yojishot_${version}_*.deb: $(ls "$tmp/pkg")"

# --- The control fields.
[ "$(dpkg-deb -f "$deb" Package)" = yojishot ] || fail "the package is not called yojishot"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libfontconfig1 libc6 \
  fonts-ipafont-gothic timgm6mb-soundfont; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
grep -q 'libsdl2-2.0-0 (>= ' <<<"$depends" || fail "the library versions were not computed: $depends"

# --- The files: the installed ones under /usr, and nothing else.
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | sort >"$tmp/packed.txt"
(cd "$build" && cmake --install . --prefix "$tmp/prefix" >/dev/null)
(cd "$tmp/prefix" && find . -type f | sed 's|^\./||' | sort) >"$tmp/installed.txt"
diff "$tmp/installed.txt" "$tmp/packed.txt" >&2 || fail "the package does not hold the installed files"

# --- Unpacked into a scratch root, it runs from there.
dpkg -x "$deb" "$tmp/root"
program=$tmp/root/usr/bin/yojishot
[ "$("$program" --version)" = "yojishot $version" ] || fail "the unpacked program does not tell its version"
file "$program" | grep -q stripped || fail "the packed program is not stripped"
mkdir -p "$tmp/home"
touch "$tmp/before"
start_x_server
HOME=$tmp/home run_game "$tmp/game.log" "$program"
wait_for_title
[ "$(state_of .TitleShown)" = -1 ] || fail "the unpacked program does not show its title"
[ "$(state_of .AppPath)" = "\"$tmp/root/usr/share/yojishot/\"" ] || fail "the data came from elsewhere: $(state_of .AppPath)"
import -window root "$tmp/title.png"
expect_drawn "$tmp/title.png" 16 200 43 400 400 60 "the logo on the title"
xdotool key Escape
ended_with "Esc on the title"
changed=$(find "$tmp/root" "$tmp/home" -newer "$tmp/before" -type f)
[ -z "$changed" ] || fail "the title and Esc changed files: $changed"
echo "package: ok"
