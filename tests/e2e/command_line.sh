#!/usr/bin/env bash
# The real program's command line as a table: what each argument list
# prints, where, and the exit status. The program may use SDL's offscreen
# video driver, on which a game that started by mistake would run until the
# timeout (status 124): every case here must end by itself at once.
#   tests/e2e/command_line.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
e2e_begin command_line "${1:-}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "the build names no project version"
usage='Usage: yojishot [OPTION]...'
see_help="Try 'yojishot --help' for more information."

# case_of STATUS STDOUT_FIRST_LINE STDERR_FIRST_LINE HELP_HINT ARGS...: with
# HELP_HINT yes, standard error is the line and the hint to --help, no more.
case_of() {
  local status=$1 out=$2 err=$3 hint=$4
  shift 4
  local got=0
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 20 \
    "$build/yojishot" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null || got=$?
  local what="yojishot $*"
  [ "$got" = "$status" ] || fail "$what: status $got, not $status ($(head -1 "$tmp/err"))"
  [ "$(head -1 "$tmp/out")" = "$out" ] || fail "$what: standard output begins '$(head -1 "$tmp/out")', not '$out'"
  [ "$(head -1 "$tmp/err")" = "$err" ] || fail "$what: standard error begins '$(head -1 "$tmp/err")', not '$err'"
  if [ "$hint" = yes ]; then
    [ "$(sed -n 2p "$tmp/err")" = "$see_help" ] || fail "$what: no hint to --help after the error line"
    [ "$(wc -l <"$tmp/err")" -eq 2 ] || fail "$what: more than the error line and the hint on standard error"
  else
    [ "$(wc -l <"$tmp/err")" -le 1 ] || fail "$what: more than one line on standard error"
  fi
}

#        status  standard output     standard error                                                   hint   arguments
case_of  0       "$usage"            ""                                                               no     --help
case_of  0       "$usage"            ""                                                               no     -h
case_of  0       "$usage"            ""                                                               no     --window --help
case_of  0       "$usage"            ""                                                               no     --no-sound --help
case_of  0       "yojishot $version" ""                                                               no     --version
case_of  2       ""                  "yojishot: unknown option '--bogus'"                            yes    --bogus
case_of  2       ""                  "yojishot: unknown option '-x'"                                 yes    -x
case_of  2       ""                  "yojishot: unexpected argument 'save.dat'"                      yes    save.dat
case_of  2       ""                  "yojishot: option '--window' takes no value"                    yes    --window=2
case_of  2       ""                  "yojishot: option '--scale' needs a number"                     yes    --scale
case_of  2       ""                  "yojishot: option '--scale' takes a whole number from 1 to 8, not 'big'" yes --scale big
case_of  2       ""                  "yojishot: option '--scale' takes a whole number from 1 to 8, not '0'"   yes --scale=0
case_of  2       ""                  "yojishot: options '--record' and '--replay' cannot be used together"    yes --record a.rec --replay b.rec
case_of  2       ""                  "yojishot: option '--replay' needs a file name"                 yes    --replay
# A recording that cannot be replayed is refused before any window opens.
printf 'not a recording\n' >"$tmp/text.rec"
case_of  2       ""                  "yojishot: cannot replay $tmp/none.rec: No such file or directory"       no  --replay "$tmp/none.rec"
case_of  2       ""                  "yojishot: cannot replay $tmp/text.rec: it is not a yojishot recording"  no  --replay "$tmp/text.rec"
# Nor is a recording begun where it cannot be written, or over a saved file.
case_of  1       ""                  "yojishot: cannot write the recording $tmp/none/x.rec: No such file or directory" no --record "$tmp/none/x.rec"
case_of  1       ""                  "yojishot: the recording $build/data/kiroku.txt would take the place of a saved file" no --record "$build/data/kiroku.txt"
case_of  2       ""                  "yojishot: unexpected argument '--help'"                         yes    -- --help
case_of  2       ""                  "yojishot: option '--no-sound' takes no value"                   yes    --no-sound=1
echo "command_line: ok"
