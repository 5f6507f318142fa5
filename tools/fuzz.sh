#!/usr/bin/env bash
# Builds every libFuzzer program with clang into build-fuzz/ (or $ZR_FUZZ_BUILD_DIR)
# and runs each for a short, bounded time ($ZR_FUZZ_SECONDS, default 20) from its
# committed seeds (<folder>/fuzz-corpus/<Name>Fuzz/) plus what earlier runs found.
# They run side by side. A crash, leak, timeout or sanitizer report fails the script;
# the input that caused it is kept in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

BUILD_DIR="${ZR_FUZZ_BUILD_DIR:-build-fuzz}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
SECONDS_EACH="${ZR_FUZZ_SECONDS:-20}"

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Check -DZR_FUZZ=ON -DZR_BUILD_TESTS=OFF \
  -DZR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target zr_all_fuzzers --parallel "$(nproc)"

mkdir -p "$BUILD_DIR/artifacts"

# One fuzzer; its exit status is the run's.
run_fuzzer() {
  local fuzzer="$1" name stem corpus seeds=()
  name="$(basename "$fuzzer")"
  stem="${name##*_}"
  corpus="$BUILD_DIR/corpus/$name"
  mkdir -p "$corpus"
  while IFS= read -r dir; do seeds+=("$dir"); done < <(find . \( -path ./.git -o -path "./build*" \) -prune -o -type d \
    -path "*/fuzz-corpus/$stem" -print)
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$fuzzer" \
    -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$BUILD_DIR/artifacts/$name-" "$corpus" "${seeds[@]}" >"$BUILD_DIR/$name.log" 2>&1
}

# The fuzzers run side by side (each on one core), so the wall time stays that of one.
names=()
pids=()
for fuzzer in "$BUILD_DIR"/fuzz/*; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  echo "fuzz: $name for ${SECONDS_EACH}s"
  run_fuzzer "$fuzzer" &
  names+=("$name")
  pids+=("$!")
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    name="${names[$i]}"
    echo "fuzz: $name FAILED; see $BUILD_DIR/$name.log and $BUILD_DIR/artifacts/"
    tail -n 40 "$BUILD_DIR/$name.log"
    status=1
  fi
done
exit "$status"
