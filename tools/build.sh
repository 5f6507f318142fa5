#!/usr/bin/env bash
# Configures and builds into build/ (or $ZR_BUILD_DIR); $ZR_BUILD_TARGET names one target
# (default: all); $ZR_JOBS caps the parallel compile jobs (default: the processor count).
# Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD_DIR="${ZR_BUILD_DIR:-build}"
# The compiler cache sees paths relative to the checkout, so clones and worktrees share it.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Lets the cache serve files built with the precompiled headers.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake -S . -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
cmake --build "$BUILD_DIR" --parallel "${ZR_JOBS:-$(nproc)}" ${ZR_BUILD_TARGET:+--target "$ZR_BUILD_TARGET"}
