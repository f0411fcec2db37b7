#!/usr/bin/env bash
# Builds the Debian package orvanta_<version>_amd64.deb in build-package/: a clean build of the
# program alone (no tests), installed under /usr, its dependencies found by dpkg-shlibdeps.
# Install it with:  sudo apt install ./build-package/orvanta_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_WERROR=$werror \
    -DORVANTA_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/orvanta_*.deb
(cd build-package && cpack -G DEB >/dev/null)
debs=(build-package/orvanta_*_amd64.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no package" >&2; exit 1; }
deb=${debs[0]}
dpkg-deb --field "$deb" Package Version Depends
echo "$deb"
