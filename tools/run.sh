#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zurered. Arguments go to the
# program. Without a display it runs on its own Xvfb server, and a SIGTERM or
# Ctrl-C reaches the program so it shuts down cleanly.
set -euo pipefail
cd "$(dirname "$0")/.."
ZR_BUILD_DIR=build ZR_BUILD_TARGET=Zurered bash tools/build.sh >/dev/null
if [ -n "${DISPLAY:-}" ]; then
  exec build/bin/Zurered "$@"
fi

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
setsid Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
export DISPLAY=":$display"

build/bin/Zurered "$@" &
program=$!
trap 'kill -TERM "$program" 2>/dev/null' TERM INT
status=0
wait "$program" || status=$?
# A signal interrupts the first wait; the second one collects the exit code.
if kill -0 "$program" 2>/dev/null; then
  wait "$program" || status=$?
fi
kill "$xvfb" 2>/dev/null || true
exit "$status"
