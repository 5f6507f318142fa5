#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the normal
# build, then the AddressSanitizer + UndefinedBehaviorSanitizer build.
# Tests that need a window get an Xvfb display when none is set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

run_ctest() {
  local dir="$1"
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
  fi
}

ZR_BUILD_DIR=build bash tools/build.sh -DZR_SANITIZE=OFF
run_ctest build

if [ "${ZR_SKIP_SANITIZERS:-0}" != 1 ]; then
  ZR_BUILD_DIR=build-asan bash tools/build.sh -DZR_SANITIZE=ON -DZR_BUILD_BENCHMARKS=OFF
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-asan
fi

# Short bounded libFuzzer runs of the parsers (clang build in build-fuzz/).
bash tools/fuzz.sh
