#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: on SQLite files, then on a
# throwaway PostgreSQL 15 cluster started here and stopped afterwards whatever the outcome.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
tools/build.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
[ "$jobs" -gt 2 ] || jobs=2

cluster=$(mktemp -d /tmp/orvanta-pg.XXXXXX)
trap 'tools/pgcluster.sh stop "$cluster"' EXIT
server=$(tools/pgcluster.sh start "$cluster")

status=0
echo "=== Engine: SQLite ==="
(cd build && ctest --output-on-failure -j"$jobs" --timeout 600) || status=1
echo "=== Engine: PostgreSQL 15 ($server) ==="
(cd build && ORVANTA_TEST_SERVER="$server" ctest --output-on-failure -j"$jobs" --timeout 600) || status=1
exit $status
