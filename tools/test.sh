#!/usr/bin/env bash
# Installs what is missing, checks the include floors, builds everything with
# AddressSanitizer + UndefinedBehaviorSanitizer (tests, benchmarks and the program; the
# benchmarks are built, not run), runs every test, lists the slowest, and then runs each
# fuzz target briefly. Tests that need a window get an Xvfb display when none is set.
# ZR_SKIP_FUZZ=1 leaves the fuzzers out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
python3 tools/check-includes.py

BUILD_DIR=build-asan
ZR_BUILD_DIR="$BUILD_DIR" bash tools/build.sh -DCMAKE_BUILD_TYPE=Check -DZR_SANITIZE=ON -DZR_BUILD_BENCHMARKS=ON

# The leak checker's walk of dynamically loaded libraries' thread-local blocks (the GL driver's)
# can crash it at exit, depending on where the stack happens to lie; not tracking them keeps the
# check whole for our own code, whose thread-local data is static and still scanned.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
else
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
fi
echo "Slowest tests (seconds):"
# awk reads the whole list, so that no part of the pipe is cut short.
sort -k3 -g -r "$BUILD_DIR/Testing/Temporary/CTestCostData.txt" 2>/dev/null |
  awk '!/^---/ && shown < 10 { printf "  %8.2f  %s\n", $3, $1; shown++ }' || true

if [ "${ZR_SKIP_FUZZ:-0}" != 1 ]; then
  # Short bounded libFuzzer runs of the parsers (clang build in build-fuzz/).
  bash tools/fuzz.sh
fi
