#!/usr/bin/env bash
# Installs the Debian packages Orvanta needs to build, run and test, when any is missing.
# The list is explicit: --no-install-recommends leaves out whatever a package only recommends
# (Qt 6 Charts' CMake files, for one, need libqt6opengl6-dev).
set -euo pipefail
# fonts-noto-core draws names in Hindi (Devanagari) and the other Indian scripts, on the
# screens and in PDFs. desktop-file-utils, appstream and man-db check the installed menu entry,
# metainfo and manual page; dpkg-dev (dpkg-shlibdeps) and file let CPack find the package's
# dependencies. libqrencode-dev draws the UPI codes on due notices; zbar-tools (zbarimg) reads
# them back in the tests. python3 compares printouts' pages (tools/compare-layouts.sh).
# libcurl4-openssl-dev sends the outbox's mail (SMTP) and SMS (HTTPS). zlib1g-dev: minizip's
# header includes zlib.h, and Debian's libminizip-dev does not bring it; the PDF writer
# compresses with zlib too. libharfbuzz-dev cuts the fonts the PDF writer embeds to subsets.
packages=(g++ cmake ninja-build ccache pkg-config
          qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-charts-dev libqt6opengl6-dev libgl-dev
          libsodium-dev libsqlite3-dev libpq-dev libxlsxwriter-dev libminizip-dev libqrencode-dev
          libcurl4-openssl-dev zlib1g-dev libharfbuzz-dev
          postgresql-15 postgresql-client-15
          xvfb xauth poppler-utils zbar-tools fonts-dejavu-core fonts-noto-core
          desktop-file-utils appstream man-db dpkg-dev file python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
