#!/usr/bin/env bash
# Runs a test program on an X display of its own: a private Xvfb server that lives as long as the
# program. Program tests feed the window made-up input; on a display shared with other tests, other
# windows coming and going would move the pointer and the focus under them. Without a display (no
# DISPLAY) or without Xvfb the program runs as it is, and its window tests skip; listing the tests
# needs no display.
set -uo pipefail
if [ -z "${DISPLAY:-}" ] || ! command -v Xvfb >/dev/null; then
  exec "$@"
fi
for arg in "$@"; do
  [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done

number_file="$(mktemp)"
trap 'rm -f "$number_file"' EXIT
# -displayfd: the server takes the first free display number and writes it to that descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
server=$!
for _ in $(seq 200); do
  [ -s "$number_file" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.02
done
if [ ! -s "$number_file" ]; then
  echo "own-display: Xvfb did not start" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
read -r number <"$number_file"
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
