#!/usr/bin/env bash
# same_as_native.sh NODE WEB_SIM NATIVE_SIM RECORDING
# The web's sim under node replays RECORDING with the verdict, the exit
# status and the checkpoints of the native sim, and answers a script sent
# through a pipe all at once as the native sim does, byte for byte.
set -uo pipefail
node=$1 web_sim=$2 native_sim=$3 recording=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The web's sim finds data/ in the folder it runs in: node gives it no
# path of its own.
"$node" "$web_sim" --replay "$recording" --any-version >"$scratch/web.out" 2>"$scratch/web.err"
web_status=$?
"$native_sim" --replay "$recording" --any-version >"$scratch/native.out" 2>"$scratch/native.err"
native_status=$?
echo "web:    status $web_status: $(cat "$scratch/web.out")"
echo "native: status $native_status: $(cat "$scratch/native.out")"
cat "$scratch/web.err" >&2
if [ "$web_status" -ne "$native_status" ] || ! cmp -s "$scratch/web.out" "$scratch/native.out"; then
  echo "FAIL: the replays part" >&2
  exit 1
fi
if [ "$native_status" -ne 0 ] || ! grep -q '^identical: ' "$scratch/native.out"; then
  echo "FAIL: the native sim does not replay $recording as identical" >&2
  exit 1
fi

# A game played from a script: every command at once, then the state.
script=$'seed 7\nstart\nframe 90\nclick left\nautoplay 1200\nkey Esc\nframe 30\ndump\n'
printf '%s' "$script" | "$node" "$web_sim" >"$scratch/web-script.out" 2>"$scratch/web-script.err"
web_status=$?
printf '%s' "$script" | "$native_sim" >"$scratch/native-script.out" 2>&1
native_status=$?
# Each run plays in a temporary folder of its own.
sed -i 's|yojishot-sim-[A-Za-z0-9]*/|yojishot-sim-XXXXXX/|g' "$scratch/web-script.out" "$scratch/native-script.out"
echo "script: web status $web_status, $(wc -l <"$scratch/web-script.out") lines," \
  "digest $(sha256sum <"$scratch/web-script.out" | cut -c1-16);" \
  "native status $native_status, digest $(sha256sum <"$scratch/native-script.out" | cut -c1-16)"
cat "$scratch/web-script.err" >&2
if [ "$web_status" -ne "$native_status" ] || ! cmp -s "$scratch/web-script.out" "$scratch/native-script.out"; then
  diff "$scratch/native-script.out" "$scratch/web-script.out" | head -n 20 >&2
  echo "FAIL: the scripted games part" >&2
  exit 1
fi
if [ "$native_status" -ne 0 ] || [ ! -s "$scratch/native-script.out" ]; then
  echo "FAIL: the native sim did not run the script" >&2
  exit 1
fi
echo "same"
