#!/usr/bin/env bash
# Runs a window test on a virtual display of its own, so that window tests can
# run side by side: none sees another's windows, pointer or screen.
#
#   own-display.sh PROGRAM [ARGUMENTS...]
set -uo pipefail

if ! command -v Xvfb >/dev/null; then
  exec "$@"  # no virtual display to be had: the caller's display serves
fi
# Listing the tests opens no window.
for argument in "$@"; do
  [ "$argument" = --gtest_list_tests ] && exec "$@"
done

ready=$(mktemp)
# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$ready"' EXIT
trap 'exit 143' TERM INT

for _ in $(seq 1 200); do
  [ -s "$ready" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "own-display.sh: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
display=$(head -n 1 "$ready")
if [ -z "$display" ]; then
  echo "own-display.sh: Xvfb gave no display" >&2
  exit 1
fi

DISPLAY=":$display" "$@"
