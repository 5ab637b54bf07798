#!/usr/bin/env bash
# Builds the Debian package build/tendra_<version>_amd64.deb: the normal build first
# (scripts/setup.sh), then CPack packs its artefacts (cmake/Packaging.cmake says what
# goes where). Install it with:  sudo apt install ./build/tendra_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
(cd build && cpack -G DEB)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb="build/tendra_${version}_amd64.deb"
echo "Package: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb -f "$deb" Depends | sed 's/^/Depends: /'
