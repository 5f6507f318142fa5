#!/usr/bin/env bash
# Installs what is missing, builds, starts the demo platform (the local stand-in of the
# platform's servers, HTTPS and WSS on a free loopback port with a test certificate
# authority of its own) and then Zurered against it; the demo platform stops when the
# program ends, and the program's exit code is the script's. Arguments go to the program.
# Without a display it runs on its own Xvfb server, and a SIGTERM or Ctrl-C reaches the
# program so it shuts down cleanly. ZR_RUN_PROGRAM (an absolute path) runs that program
# instead of building one, for tests.
set -euo pipefail
cd "$(dirname "$0")/.."
executable="${ZR_RUN_PROGRAM:-}"
if [ -z "$executable" ]; then
  ZR_BUILD_DIR=build ZR_BUILD_TARGET=Zurered bash tools/build.sh >/dev/null
  executable=build/bin/Zurered
fi

# The authority is made in build/demo-platform/tls on the first run and kept; the platform
# logs what it receives to build/demo-platform/requests.log.
demo_dir="$PWD/build/demo-platform"
mkdir -p "$demo_dir"
rm -f "$demo_dir/port"
/usr/bin/python3 tools/demo-platform/demo_platform.py --tls-dir "$demo_dir/tls" \
  --port-file "$demo_dir/port" --log-file "$demo_dir/requests.log" >/dev/null &
demo=$!
xvfb=""
cleanup() {
  kill "$demo" 2>/dev/null || true
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$demo_dir/port" ] && break
  kill -0 "$demo" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$demo_dir/port" ]; then
  echo "run: the demo platform did not start" >&2
  exit 1
fi
read -r port _ <"$demo_dir/port"
echo "run: demo platform on https://127.0.0.1:$port" >&2
set -- -target-host "https://127.0.0.1:$port" -target-ws "wss://127.0.0.1:$port/echo/websocket" \
  -ca-file "$demo_dir/tls/ca.pem" "$@"

if [ -z "${DISPLAY:-}" ]; then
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
fi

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
exit "$status"
