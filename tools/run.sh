#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zurered. Arguments go to the
# program. Without a display it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
ZR_BUILD_DIR=build bash tools/build.sh >/dev/null
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/Zurered "$@"
fi
exec build/bin/Zurered "$@"
