#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev libgl-dev
  libsqlcipher-dev sqlcipher
  libxlsxwriter-dev
  zlib1g-dev
  libsodium-dev
  libcairo2-dev libfontconfig-dev libharfbuzz-dev libfreetype-dev
  libgtest-dev libgmock-dev
  libbenchmark-dev
  fonts-noto-cjk qt6-translations-l10n
  xvfb poppler-utils qpdf libxcb1-dev
  openbox xdotool
  libcups2-dev cups cups-filters
  e2fsprogs  # mkfs.ext4 for the disk a test cuts the power of
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
