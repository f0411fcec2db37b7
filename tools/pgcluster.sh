#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests: initdb into a temporary folder, listening only
# on a Unix socket in that folder. initdb refuses to run as root, so under root the cluster belongs
# to the unprivileged "postgres" account.
#   tools/pgcluster.sh start DIR [durable]
#                                  prints the connection string (without dbname) on stdout; the
#                                  cluster runs with fsync, synchronous commit and full-page
#                                  writes off (fast, safe only for throwaway data) unless
#                                  "durable" keeps the server's defaults
#   tools/pgcluster.sh stop DIR    stops the cluster and removes DIR
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || dirname "$(command -v pg_ctl)")
action=$1 dir=$2 mode=${3:-}
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    as_owner=(runuser -u postgres --)
fi
case "$action" in
start)
    mkdir -p "$dir"
    [ ${#as_owner[@]} -eq 0 ] || { chown postgres "$dir"; chmod 0755 "$dir"; }
    role=$([ ${#as_owner[@]} -eq 0 ] && id -un || echo postgres)
    "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U "$role" -A trust --locale=C -E UTF8 >"$dir/initdb.log" 2>&1 \
        || { cat "$dir/initdb.log" >&2; exit 1; }
    durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    [ "$mode" = durable ] && durability=""
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o \
        "-c listen_addresses='' -c unix_socket_directories='$dir' $durability -c max_connections=60" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    echo "host=$dir port=5432 user=$role"
    ;;
stop)
    if [ -d "$dir/data" ]; then
        "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
