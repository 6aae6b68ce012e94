#!/usr/bin/env bash
# Shared set-up of ./play and ./check: installs the Debian packages Tarvex needs
# (only those missing; through sudo when not root) and configures a build folder.
set -euo pipefail

TARVEX_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config git python3
  libsdl2-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libvorbis-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  dpkg-dev file
)

tarvex_install_packages() {
  local missing=()
  for pkg in "${TARVEX_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

tarvex_jobs() {
  nproc 2>/dev/null || echo 2
}

# tarvex_configure BUILD_DIR [cmake options...]
tarvex_configure() {
  local dir=$1
  shift
  cmake -G Ninja -S "$TARVEX_ROOT" -B "$TARVEX_ROOT/$dir" "$@" >/dev/null
}
