#!/usr/bin/env bash
# Runs the real Zurered program: zurered_program_test.sh <path to Zurered> <scenario>
#   start-stop   opens its window, runs frames, ends cleanly on SIGTERM and on SIGINT, logs both ends
#   usage        --help and -help print the usage; an unknown switch is refused before any set-up
#   unwritable   a data folder that cannot exist gives a clear line, and the program still runs and ends
#   exports      the hybrid-graphics values are in the program's dynamic symbols
#   direct3d9    -use-d3d9 1 runs the frames on the Direct3D 9 back-end; without it Direct3D 11 draws them
#   run-command  tools/run.sh without a display: its own Xvfb, SIGTERM reaches the program, and its exit
#                code is the program's
#   placement    stored or given window placements beyond the screens, a damaged "desktop.cfg" and an
#                out-of-range swap interval neither stop nor freeze the program
set -uo pipefail

program="$1"
scenario="$2"

if [ -z "${DISPLAY:-}" ] && [ "$scenario" != usage ] && [ "$scenario" != exports ] &&
  [ "$scenario" != run-command ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

# Under the sanitizer build: leaks of system libraries are not the program's.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work="$(mktemp -d "${TMPDIR:-/tmp}/zr-program-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp" HOME="$work/home" XDG_DATA_HOME="$work/data"
mkdir -p "$TMPDIR" "$HOME"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Waits until the file holds the text; false after about $3 seconds or once process $4 has ended.
wait_for_text() {
  local file="$1" text="$2" seconds="$3" pid="$4"
  for ((i = 0; i < seconds * 10; i++)); do
    if [ -f "$file" ] && grep -qF -- "$text" "$file"; then
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits for the process to end; its exit code, or 124 after killing it when it would not.
wait_for_exit() {
  local pid="$1" seconds="$2"
  for ((i = 0; i < seconds * 10; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      return $?
    fi
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 124
}

# Where a program that does not get going is stuck, when a debugger is at hand.
show_stacks() {
  if command -v gdb >/dev/null && kill -0 "$1" 2>/dev/null; then
    gdb -p "$1" -batch -ex "thread apply all bt 30" 2>/dev/null | grep -E '^(Thread|#)' | head -n 120
  fi
}

expect_in() {
  local file="$1" text="$2"
  grep -qF -- "$text" "$file" || fail "'$text' missing from $(basename "$file")"
}

# Starts the program (with the arguments after the signal), lets it run frames, sends the signal; leaves
# its output in $work/output.txt.
run_until_signal() {
  local signal="$1"
  shift
  "$program" "$@" >"$work/output.txt" 2>&1 &
  local pid=$!
  if ! wait_for_text "$work/output.txt" "Main loop started" 60 "$pid"; then
    fail "the main loop did not start"
    cat "$work/output.txt"
    show_stacks "$pid"
    kill -KILL "$pid" 2>/dev/null
    return 1
  fi
  # The first frame builds the effects, which a loaded machine may take a while over.
  if ! wait_for_text "$work/output.txt" "First frame drawn" 60 "$pid"; then
    fail "no frame was drawn"
    cat "$work/output.txt"
    show_stacks "$pid"
    kill -KILL "$pid" 2>/dev/null
    return 1
  fi
  sleep 1
  kill -"$signal" "$pid"
  wait_for_exit "$pid" 60
  local code=$?
  [ "$code" -eq 0 ] || { fail "exit code $code after SIG$signal"; cat "$work/output.txt"; }
  return 0
}

case "$scenario" in
start-stop)
  # An update folder that no relauncher applies here: reported, and the program goes on.
  mkdir -p "$XDG_DATA_HOME/Zurered/update"
  for signal in TERM INT; do
    run_until_signal "$signal" || continue
    log="$XDG_DATA_HOME/Zurered/log.txt"
    [ -f "$log" ] || { fail "no log.txt"; continue; }
    # The first lines come before the log file opens; they reach it all the same.
    for line in "Crash reporting started" "Update folder" "Cannot start relauncher" \
      "Starting Zurered 3529.10.7821.release" "Main window opened" "Running application..." \
      "Main loop started" "Termination requested by a signal" "exitApp" "Exiting application..." \
      "Shutdown complete"; do
      expect_in "$log" "$line"
    done
    frames="$(sed -n 's/.*Main loop ended after \([0-9]*\) frames.*/\1/p' "$log" | tail -1)"
    [ "${frames:-0}" -ge 2 ] || { fail "only ${frames:-0} frames ran"; cat "$log"; }
    [ -s "$XDG_DATA_HOME/Zurered/desktop.cfg" ] || fail "desktop.cfg was not written"
  done
  # The second run appended to the same log.
  runs="$(grep -c "Shutdown complete" "$XDG_DATA_HOME/Zurered/log.txt" 2>/dev/null)"
  [ "${runs:-0}" -eq 2 ] || fail "the log does not hold both runs"
  # "cfg.dat" is read once a run.
  reads="$(grep -c "File 'cfg.dat' not found" "$XDG_DATA_HOME/Zurered/log.txt" 2>/dev/null)"
  [ "${reads:-0}" -eq 2 ] || fail "cfg.dat was looked for ${reads:-0} times in two runs"
  ;;
usage)
  for switch in --help -help; do
    "$program" "$switch" >"$work/stdout.txt" 2>"$work/stderr.txt"
    code=$?
    [ "$code" -eq 0 ] || fail "$switch exit code $code"
    head -c 7 "$work/stdout.txt" | grep -qxF " Usage:" || fail "$switch output does not begin with ' Usage:'"
    expect_in "$work/stdout.txt" "[host] [debug]"
  done
  "$program" -locale en -no-such-switch 1 >"$work/stdout.txt" 2>"$work/stderr.txt"
  code=$?
  [ "$code" -eq 2 ] || fail "unknown switch exit code $code"
  expect_in "$work/stderr.txt" "unknown switch '-no-such-switch'"
  expect_in "$work/stderr.txt" " Usage:"
  [ ! -e "$XDG_DATA_HOME" ] || fail "a refused command line created the data folder"
  ;;
unwritable)
  # A regular file where a folder should be: no one can create the data folder, root included.
  : >"$work/blocker"
  export XDG_DATA_HOME="$work/blocker/data"
  if run_until_signal TERM; then
    expect_in "$work/output.txt" "cannot be created or written to"
    expect_in "$work/output.txt" "Exiting application..."
    expect_in "$work/output.txt" "Shutdown complete"
  fi
  ;;
direct3d9)
  for args in "-use-d3d9 1" ""; do
    run_until_signal TERM $args || continue
    expected="Renderer: D3D11"
    [ -n "$args" ] && expected="Renderer: D3D9 HAL HARDWARE_VERTEX"
    grep -qF -- "$expected" "$work/output.txt" || { fail "'$expected' missing"; cat "$work/output.txt"; }
    frames="$(sed -n 's/.*Main loop ended after \([0-9]*\) frames.*/\1/p' "$work/output.txt" | tail -1)"
    [ "${frames:-0}" -ge 2 ] || fail "only ${frames:-0} frames ran with '$args'"
  done
  ;;
run-command)
  run="$(cd "$(dirname "$0")/../.." && pwd)/tools/run.sh"
  ZR_RUN_PROGRAM="$program" DISPLAY= bash "$run" >"$work/output.txt" 2>&1 &
  pid=$!
  if wait_for_text "$work/output.txt" "Main loop started" 60 "$pid"; then
    kill -TERM "$pid"
    wait_for_exit "$pid" 60
    code=$?
    [ "$code" -eq 0 ] || { fail "run.sh exit code $code after SIGTERM; the program's was 0"; cat "$work/output.txt"; }
    expect_in "$XDG_DATA_HOME/Zurered/log.txt" "Shutdown complete"
  else
    fail "the main loop did not start under run.sh"
    cat "$work/output.txt"
    kill -KILL "$pid" 2>/dev/null
  fi
  # A program that fails at once passes its own code on.
  ZR_RUN_PROGRAM="$program" DISPLAY= bash "$run" -no-such-switch >"$work/output.txt" 2>&1
  code=$?
  [ "$code" -eq 2 ] || fail "run.sh exit code $code for an unknown switch; the program's was 2"
  ;;
placement)
  data="$XDG_DATA_HOME/Zurered"
  log="$data/log.txt"
  mkdir -p "$data"
  # Inside the 1280x1024 screen of the test display.
  on_screen() {
    python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
sys.exit(0 if 0 <= d["x"] and d["x"] + d["width"] <= 1280 and 0 <= d["y"] and d["y"] + d["height"] <= 1024 else 1)' "$data/desktop.cfg"
  }
  # Wider than any window may be, on a monitor that is gone; and a swap interval of minutes a frame.
  echo '{"x":50000,"y":50000,"width":16385,"height":900,"maximized":false,"fullscreen":false}' >"$data/desktop.cfg"
  if run_until_signal TERM -vsync-rate 99999; then
    expect_in "$log" "does not fit the screens"
    expect_in "$log" "Ignoring vsync-rate 99999"
    on_screen || fail "the saved placement is off the screen: $(cat "$data/desktop.cfg")"
  fi
  echo '{"x":10,' >"$data/desktop.cfg"
  if run_until_signal TERM -rect 0,0,16385,100 -vsync-rate 2147483648; then
    expect_in "$log" "Ignoring 'desktop.cfg'"
    expect_in "$log" "Ignoring vsync-rate 2147483648"
    on_screen || fail "the saved placement is off the screen: $(cat "$data/desktop.cfg")"
  fi
  ;;
exports)
  symbols="$(nm -D --defined-only "$program")"
  for name in NvOptimusEnablement AmdPowerXpressRequestHighPerformance; do
    grep -qw "$name" <<<"$symbols" || fail "$name is not exported"
  done
  ;;
*)
  echo "unknown scenario $scenario"
  exit 2
  ;;
esac

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "PASS: $scenario"
