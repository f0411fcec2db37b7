#!/usr/bin/env bash
# Runs the CI command on a brand-new Debian 12 made in DIR: only what a new machine has (g++,
# CMake, git), so a package missing from tools/deps.sh fails here as it would there. Run as
# root; it needs debootstrap and the network, and takes half an hour on two cores.
#   tools/fresh-debian.sh DIR [COMMIT]
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }
dir=${1:?usage: $0 DIR [COMMIT]}
commit=${2:-HEAD}
source=$(cd "$(dirname "$0")/.." && pwd)
command -v debootstrap >/dev/null || { apt-get update -qq && apt-get install -y -qq debootstrap; }
[ -e "$dir/etc/debian_version" ] && { echo "$dir holds a system already: give an empty folder" >&2; exit 2; }
debootstrap --variant=minbase --include=g++,cmake,git,make,ca-certificates bookworm "$dir" \
    http://deb.debian.org/debian
cp /etc/resolv.conf "$dir/etc/resolv.conf"
cleanup() { for m in proc sys dev; do umount -lR "$dir/$m" 2>/dev/null || true; done; }
trap cleanup EXIT
mount -t proc proc "$dir/proc"
mount --rbind /dev "$dir/dev"
mount --rbind /sys "$dir/sys"
git clone -q "$source" "$dir/root/orvanta"
git -C "$dir/root/orvanta" checkout -q "$(git -C "$source" rev-parse "$commit")"
chroot "$dir" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 CI=true bash -c 'cd /root/orvanta && bash .ci/run'
