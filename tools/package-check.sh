#!/usr/bin/env bash
# Installs the Debian package on a brand-new Debian 12 made in DIR, with apt and nothing else, so
# a dependency missing from the package fails here as it would on an office PC. There it prints
# a report from a sample school (the installed layouts and fonts), then starts the program under
# Xvfb and keeps a picture of its first window in SHOT. Run as root; needs debootstrap and the
# network.
#   tools/package-check.sh DEB DIR [SHOT.png]
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }
deb=$(realpath "${1:?usage: $0 DEB DIR [SHOT.png]}")
dir=${2:?usage: $0 DEB DIR [SHOT.png]}
shot=$(realpath -m "${3:-$(dirname "$deb")/package-check.png}")
[ -f "$deb" ] || { echo "$deb: no such package" >&2; exit 2; }
command -v debootstrap >/dev/null || { apt-get update -qq && apt-get install -y -qq debootstrap; }
[ -e "$dir/etc/debian_version" ] && { echo "$dir holds a system already: give an empty folder" >&2; exit 2; }
debootstrap --variant=minbase bookworm "$dir" http://deb.debian.org/debian
cp /etc/resolv.conf "$dir/etc/resolv.conf"
cleanup() { for m in proc sys dev; do umount -lR "$dir/$m" 2>/dev/null || true; done; }
trap cleanup EXIT
mount -t proc proc "$dir/proc"
mount --rbind /dev "$dir/dev"
mount --rbind /sys "$dir/sys"
cp "$deb" "$dir/root/"
in_chroot() {
    chroot "$dir" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive bash -euo pipefail -c "$1"
}

echo "=== apt install ./$(basename "$deb")"
in_chroot "apt-get update -qq && apt-get install -y -qq --no-install-recommends ./root/$(basename "$deb") >/dev/null"
echo "=== the installed program, with only what the package brought"
in_chroot '
    orvanta --version
    test -f /usr/share/applications/orvanta.desktop
    test -f /usr/share/icons/hicolor/scalable/apps/orvanta.svg
    test -f /usr/share/man/man1/orvanta.1.gz
    if ldd /usr/bin/orvanta | grep "not found"; then exit 1; fi
    rm -rf /root/sample /root/rooms.pdf
    orvanta --data /root/sample --sample-school | tail -n 1
    orvanta --data /root/sample --report rooms.rpt --pdf /root/rooms.pdf
    test -s /root/rooms.pdf && echo "rooms.rpt printed to /root/rooms.pdf"'

# Xvfb writes its screen to a file; netpbm turns that into a PNG. Both come after the check
# above, so nothing they bring can stand in for a missing dependency.
echo "=== the login window under Xvfb"
in_chroot "apt-get install -y -qq --no-install-recommends xvfb netpbm >/dev/null"
in_chroot '
    mkdir -p /tmp/screen
    Xvfb :7 -screen 0 1024x768x24 -fbdir /tmp/screen -nolisten tcp &
    server=$!
    sleep 2
    DISPLAY=:7 orvanta --data /root/sample >/tmp/orvanta.log 2>&1 &
    program=$!
    sleep 15
    kill -0 $program || { cat /tmp/orvanta.log; exit 1; }
    xwdtopnm /tmp/screen/Xvfb_screen0 2>/dev/null | pnmtopng >/root/screen.png
    kill $program $server
    cat /tmp/orvanta.log'
cp "$dir/root/screen.png" "$shot"
echo "$shot"
