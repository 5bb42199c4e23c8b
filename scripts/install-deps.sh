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
  libheif-dev libseccomp-dev libarchive-dev libarchive-tools
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  fonts-noto-cjk python3
  xvfb xauth
)

# A fresh desktop often installs updates just after it starts: rather than fail at once, wait
# (up to LOCK_WAIT_SECONDS) while another package manager holds one of apt's or dpkg's locks.
# These are POSIX record locks, which /proc/locks lists by inode.
LOCK_WAIT_SECONDS=${LOCK_WAIT_SECONDS:-1800}
PACKAGE_LOCKS=${PACKAGE_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}

# The process holding one of the locks; fails when none is held.
lock_holder() {
  local lock inode
  for lock in $PACKAGE_LOCKS; do
    [ -e "$lock" ] || continue
    inode=$(stat -L -c %i "$lock")
    awk -v inode="$inode" '{ n = split($6, id, ":"); if (id[n] == inode) { print $5; exit } }' \
      /proc/locks | grep . && return 0
  done
  return 1
}

wait_for_package_manager() {
  local waited=0 pid told=""
  while pid=$(lock_holder); do
    if [ -z "$told" ]; then
      echo "Waiting for another package manager to finish" \
        "(process $pid, $(ps -o comm= -p "$pid" 2>/dev/null || echo gone))..." >&2
      told=yes
    fi
    if [ "$waited" -ge "$LOCK_WAIT_SECONDS" ]; then
      echo "The package manager is still busy after $LOCK_WAIT_SECONDS s; try again later." >&2
      return 1
    fi
    sleep 2
    waited=$((waited + 2))
  done
  if [ -n "$told" ]; then echo "The package manager is free." >&2; fi
}

# For the test of the wait: waits as an installation would, and installs nothing.
if [ "${1:-}" = "--wait-only" ]; then
  wait_for_package_manager
  exit
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
wait_for_package_manager
$sudo apt-get update -qq
# Should another one take the lock between the two commands, apt waits for it itself.
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" \
  install -y -qq --no-install-recommends "${missing[@]}"
