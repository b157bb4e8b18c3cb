#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Tessaline need (as root or via sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev
  libsdl2-dev libx11-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fonts-liberation2 fonts-linuxlibertine
  fonts-noto-cjk fonts-dejavu-core
  libcairo2-dev libpango1.0-dev libvorbis-dev libcups2-dev poppler-utils
  xvfb xdotool imagemagick libxtst-dev
  desktop-file-utils appstream lintian dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
