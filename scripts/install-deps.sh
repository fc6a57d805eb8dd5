#!/usr/bin/env bash
# Installs the Debian packages this project builds and tests with, only those that are missing.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-tools-dev-tools libgl1-mesa-dev
  libsqlite3-dev libxlsxwriter-dev libgtest-dev libgmock-dev libharfbuzz-dev zlib1g-dev
  fonts-liberation fonts-dejavu-core poppler-utils xvfb xauth
  clang libclang-rt-dev llvm
  postgresql postgresql-15-orafce libpq-dev
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
