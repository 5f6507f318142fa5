#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent and quiet when everything is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
  libsdl2-dev libegl-dev libgl-dev libgles-dev mesa-utils libegl-mesa0 libgl1-mesa-dri
  libspdlog-dev libfmt-dev rapidjson-dev libsimdjson-dev libutfcpp-dev
  nlohmann-json3-dev libboost-dev libgtk-4-dev
  libcurl4-openssl-dev libssl-dev zlib1g-dev libpcre2-dev libre2-dev libicu-dev libhttp-parser-dev
  liblua5.4-dev libmbedtls-dev libfreetype-dev libharfbuzz-dev libstb-dev libcairo2-dev
  libgumbo-dev liblitehtml-dev libqrcodegencpp-dev libv4l-dev zbar-tools
  libjpeg62-turbo-dev libwebp-dev liblodepng-dev
  fonts-dejavu-core fonts-roboto-unhinted fonts-noto-core fonts-noto-mono fonts-firacode fonts-wqy-microhei
  fonts-noto-color-emoji
  xvfb xauth
  python3 python3-aiohttp python3-cryptography
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
