#!/usr/bin/env bash
# Installs the Debian packages Orvanta needs to build, run and test, when any is missing.
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev libqt6sql6-sqlite qt6-charts-dev libgl-dev
          xvfb xauth poppler-utils fonts-dejavu-core)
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
