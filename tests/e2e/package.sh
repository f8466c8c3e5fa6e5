#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` makes it from the build. Its control
# fields name a maintainer and the libraries and font the game needs, and
# not the soundfont (the tunes come rendered); it holds the installed files
# laid out as Debian wants them (the program in /usr/games, the manual page
# compressed, the licence and the rendered tunes' notice as a
# machine-readable copyright file beside changelog.Debian.gz); lintian finds
# no error in it; its manual page renders without a warning and names every
# option the program knows; and its contents unpacked into a scratch root
# (dpkg -x) run from there.
#   tests/e2e/package.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin package "${1:-}"
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
for tool in lintian mandoc dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || fail "$tool is missing: scripts/setup --tests installs it"
done

version=$("$build/yojishot" --version | cut -d' ' -f2)
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$tmp/cpack.log")"
deb=$(ls "$tmp"/pkg/yojishot_"$version"-*_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package yojishot_${version}-REVISION_*.deb: $(ls "$tmp/pkg")"

# --- The control fields.
[ "$(dpkg-deb -f "$deb" Package)" = yojishot ] || fail "the package is not called yojishot"
package_version=$(dpkg-deb -f "$deb" Version)
[[ $package_version =~ ^$version-[0-9]+$ ]] || fail "the package's version $package_version is not $version-REVISION"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
name_and_address='^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\.[a-z]+>$'
[[ $maintainer =~ $name_and_address ]] || fail "the maintainer is not a name and an address: '$maintainer'"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libfontconfig1 libc6 \
  fonts-ipafont-gothic; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
for unneeded in timgm6mb-soundfont libfluidsynth3 libvorbisenc2; do
  grep -Eq "(^|, )$unneeded( |,|$)" <<<"$depends" && fail "the package depends on $unneeded, a need of the build: $depends"
done
grep -q 'libsdl2-2.0-0 (>= ' <<<"$depends" || fail "the library versions were not computed: $depends"

# --- The files: the installed ones under /usr, moved and renamed as Debian
# wants, and nothing else.
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | sort >"$tmp/packed.txt"
(cd "$build" && cmake --install . --prefix "$tmp/prefix" >/dev/null)
(
  cd "$tmp/prefix" && find . -type f | sed -e 's|^\./||' -e 's|^bin/|games/|' -e 's|^share/man/.*|&.gz|' \
    -e 's|^share/doc/yojishot/LICENSE$|share/doc/yojishot/copyright|' -e '\|^share/doc/yojishot/COPYING.music$|d' \
    -e '\|^share/doc/yojishot/GPL-2$|d'
  echo share/doc/yojishot/changelog.Debian.gz
) | sort >"$tmp/expected.txt"
diff "$tmp/expected.txt" "$tmp/packed.txt" >&2 || fail "the package does not hold the installed files laid out for Debian"
dpkg -x "$deb" "$tmp/root"
doc=$tmp/root/usr/share/doc/yojishot
page=$tmp/root/usr/share/man/man6/yojishot.6.gz

# gzip -9n, as Debian compresses: a whole stream, no file name (flag 8) and
# no time in the header, the best compression (extra flags 2).
for packed in "$doc/changelog.Debian.gz" "$page"; do
  gzip -t "$packed" || fail "$packed is not a whole gzip stream"
  read -r -a header < <(od -An -tu1 -N9 "$packed")
  [ "$(((header[3] & 8) + header[4] + header[5] + header[6] + header[7]))" = 0 ] ||
    fail "$(basename "$packed") keeps a name or a time in its gzip header: ${header[*]}"
  [ "${header[8]}" = 2 ] || fail "$(basename "$packed") is not compressed with -9: ${header[*]}"
done

# --- The changelog: Debian's format, read without a complaint; the newest
# entry is this package, and the first release is there too.
zcat "$doc/changelog.Debian.gz" >"$tmp/changelog"
dpkg-parsechangelog -l "$tmp/changelog" --all --format rfc822 >"$tmp/entries" 2>"$tmp/parse.log" ||
  fail "the changelog cannot be read: $(cat "$tmp/parse.log")"
[ ! -s "$tmp/parse.log" ] || fail "the changelog is not in Debian's format: $(cat "$tmp/parse.log")"
mapfile -t entries < <(sed -n 's/^Version: //p' "$tmp/entries")
[ "${entries[0]}" = "$package_version" ] || fail "the changelog's newest entry is ${entries[0]}, not $package_version"
[[ " ${entries[*]} " == *" 1.0.0 "* ]] || fail "the changelog has no entry for 1.0.0: ${entries[*]}"
grep -q '^Maintainer: .* <.*@.*>$' "$tmp/entries" || fail "the changelog's entries are signed by no address"

# --- The copyright file: machine-readable, every file under the licence
# written out in it, which is LICENSE word for word; it tells where the
# pictures and sounds come from, what is not shipped, and that the rendered
# tunes are under the soundfont's GPL-2.
perl -MDpkg::Control::HashCore -e '
  my ($file, $out) = @ARGV;
  open my $in, "<", $file or die "cannot read $file: $!\n";
  my @paragraphs;
  while (1) {
    my $p = Dpkg::Control::HashCore->new;
    last unless $p->parse($in, $file);
    push @paragraphs, $p;
  }
  my $header = shift @paragraphs or die "no paragraphs\n";
  $header->{Format} eq "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    or die "the first paragraph names no known format\n";
  defined $header->{"Upstream-Name"} or die "no Upstream-Name\n";
  my (%texts, @used, $all);
  for my $p (@paragraphs) {
    my ($name, $text) = split /\n/, $p->{License} // die("a paragraph without License\n"), 2;
    if (defined $p->{Files}) {
      length($p->{Copyright} // "") or die "the files $p->{Files} have no Copyright\n";
      $all = $p if $p->{Files} eq "*";
    } elsif (!defined $text) {
      die "a stand-alone License paragraph without its text\n";
    }
    $texts{$name} = $text if defined $text;
    push @used, $name;
  }
  $all or die "no paragraph for Files: *\n";
  exists $texts{$_} or die "the licence $_ is named but not written out\n" for @used;
  my ($licence) = split /\n/, $all->{License};
  open my $o, ">", $out or die;
  print $o "$all->{Copyright}\n$texts{$licence}\n";
' "$doc/copyright" "$tmp/copyright.txt" 2>"$tmp/copyright.log" ||
  fail "the copyright file is not in the machine-readable format: $(cat "$tmp/copyright.log")"
{
  sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE"
  sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE"
} | diff - "$tmp/copyright.txt" >&2 || fail "the copyright file does not hold LICENSE's holder and text"
for said in tools/assets/ fonts-ipafont-gothic timgm6mb-soundfont 'data/bgm2.ogg' 'License: GPL-2' \
  /usr/share/common-licenses/GPL-2; do
  grep -q "$said" "$doc/copyright" || fail "the copyright file does not speak of $said"
done

# --- The manual page renders without a warning (man, groff, mandoc), as
# lintian does too, and names this version and every option of --help.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$tmp/page.txt" 2>"$tmp/man.log" || fail "man cannot show the page"
zcat "$page" | groff -ww -man -z 2>>"$tmp/man.log"
zcat "$page" | mandoc -T lint >>"$tmp/man.log" 2>&1 || true  # the log says what is wrong
[ ! -s "$tmp/man.log" ] || fail "the manual page has warnings: $(cat "$tmp/man.log")"
grep -q "^yojishot $version " "$tmp/page.txt" || fail "the manual page does not name version $version"
sed -n '/^OPTIONS$/,/^[A-Z]/p' "$tmp/page.txt" >"$tmp/options.txt"
options=$("$build/yojishot" --help | grep -oE -- '(^|[ ,])-(-[a-z][a-z-]*|[a-zA-Z])' | tr -d ' ,' | sort -u)
[ "$(wc -w <<<"$options")" -ge 5 ] || fail "the options of --help were not found: $options"
for option in $options; do
  grep -qE -- "(^|[ ,])$option([ ,=]|$)" "$tmp/options.txt" || fail "the manual page's OPTIONS do not describe $option"
done

# --- lintian: no error. Its warnings and notes are shown.
status=0
lintian --fail-on error --pedantic --display-info "$deb" >"$tmp/lintian.log" 2>"$tmp/lintian.err" || status=$?
sed 's/^/package: lintian: /' "$tmp/lintian.log"
[ "$status" = 0 ] || fail "lintian finds errors in the package, or fails (status $status): $(cat "$tmp/lintian.err")"

# --- Unpacked into a scratch root, it runs from there.
program=$tmp/root/usr/games/yojishot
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
