#!/usr/bin/env bash
# Fetches the C sources of Tulip Indicators (the npm package "tulind", LGPL-3.0) into a cache
# folder outside the source tree, for the peer side of the indicator benchmark. Nothing of it is
# committed; the benchmark builds its peer side only when the file is there.
#   tools/fetch-tulip.sh          -> ${XDG_CACHE_HOME:-~/.cache}/zurered/tulip/tiamalgamation.c
set -euo pipefail

cache="${ZR_TULIP_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zurered/tulip}"
if [ -f "$cache/tiamalgamation.c" ]; then
  echo "fetch-tulip: $cache/tiamalgamation.c is there"
  exit 0
fi
mkdir -p "$cache"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack tulind --silent >/dev/null)
tar -xzf "$work"/tulind-*.tgz -C "$work" package/external/tiamalgamation.c package/LICENSE 2>/dev/null ||
  tar -xzf "$work"/tulind-*.tgz -C "$work" package/external/tiamalgamation.c
cp "$work/package/external/tiamalgamation.c" "$cache/"
[ -f "$work/package/LICENSE" ] && cp "$work/package/LICENSE" "$cache/"
echo "fetch-tulip: $cache/tiamalgamation.c"
