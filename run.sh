#!/usr/bin/env bash
# Installs what is missing, builds, and starts Orvanta with the arguments given.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
tools/build.sh --target orvanta
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    case " $* " in
        *" --report "* | *" --sample-school "* | *" --backup "* | *" --restore "* | \
        *" --copy-to-server "* | *" --version "* | *" --help "*) export QT_QPA_PLATFORM=offscreen ;;
        *) echo "No display found: try  xvfb-run ./run.sh $*"; exit 1 ;;
    esac
fi
exec build/orvanta "$@"
