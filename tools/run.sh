#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zurered. Arguments go to the
# program. Without a display it runs on its own Xvfb server, and a SIGTERM or
# Ctrl-C reaches the program so it shuts down cleanly. The exit code is the
# program's. ZR_RUN_PROGRAM (an absolute path) runs that program instead of
# building one, for tests.
set -euo pipefail
cd "$(dirname "$0")/.."
executable="${ZR_RUN_PROGRAM:-}"
if [ -z "$executable" ]; then
  ZR_BUILD_DIR=build ZR_BUILD_TARGET=Zurered bash tools/build.sh >/dev/null
  executable=build/bin/Zurered
fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$executable" "$@"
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

"$executable" "$@" &
program=$!
interrupted=0
trap 'interrupted=1; kill -TERM "$program" 2>/dev/null' TERM INT
# A trapped signal ends a wait early (128 + the signal) without the program's exit
# code; wait again until the program itself has ended.
while :; do
  interrupted=0
  status=0
  wait "$program" || status=$?
  [ "$interrupted" -eq 1 ] || break
done
kill "$xvfb" 2>/dev/null || true
exit "$status"
