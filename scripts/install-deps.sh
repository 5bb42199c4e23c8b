#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, or with arguments
# the packages named (the fuzz build's compiler, say). Idempotent: asks apt only for what is
# missing.
set -euo pipefail

packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(
  cmake ninja-build g++ pkg-config make dpkg-dev file help2man
  qt6-base-dev libgl-dev libxcb1-dev qt6-translations-l10n
  libopencc-dev libopencc1.1 libopencc-data
  libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libsqlite3-dev
  nlohmann-json3-dev libcli11-dev
  libeigen3-dev qemu-user
  libjpeg62-turbo-dev libpng-dev libgif-dev libwebp-dev
  libheif-dev libseccomp-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  fonts-noto-cjk
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
