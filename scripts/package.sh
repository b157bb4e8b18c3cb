#!/usr/bin/env bash
# Builds the Debian package tessaline_<version>_<arch>.deb in build-deb/, in the Debian layout
# (/usr/games/tessaline, the data in /usr/share/games/tessaline), with Debian's hardening flags.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build-deb
# Every hardening flag, bind-now included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Given on every run: a folder configured before keeps no stale flags.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games -DTESSALINE_DEBIAN_PACKAGE=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
# Only what the package holds: the tests are not built here.
cmake --build "$dir" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target tessaline tessaline-pack datas packaging-files
(cd "$dir" && cpack -G DEB)
ls "$dir"/tessaline_*.deb
