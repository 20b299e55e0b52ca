#!/usr/bin/env bash
# Runs a command on a virtual display of its own, so that window tests (and
# whole test runs and benchmarks) can run side by side: none sees another's
# windows, pointer or screen, and none can take another's display number.
#
#   own-display.sh PROGRAM [ARGUMENTS...]
#
# The X server picks a free display number itself (-displayfd) and writes it
# once it accepts clients; nothing here guesses a number or waits a fixed time.
# TELLMAR_TEST_TIME_SCALE (a whole number, default 1) stretches the time the
# server is given to start, as it stretches every limit of the tests.
set -uo pipefail

if ! command -v Xvfb >/dev/null; then
  exec "$@"  # no virtual display to be had: the caller's display serves
fi
# Listing the tests opens no window.
for argument in "$@"; do
  [ "$argument" = --gtest_list_tests ] && exec "$@"
done

scale=${TELLMAR_TEST_TIME_SCALE:-1}
[[ $scale =~ ^[1-9][0-9]*$ ]] || scale=1

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

mkfifo "$work/displayfd"
# The server's messages (among them one for every display number it finds
# taken before it settles on a free one) matter only when it fails.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/displayfd" 2>"$work/xvfb.log" &
server=$!
# Blocks until the server writes its number, or ends without one.
display=
read -r -t $((60 * scale)) display <"$work/displayfd"
if [ -z "$display" ]; then
  echo "own-display.sh: Xvfb gave no display number:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

DISPLAY=":$display" "$@"
