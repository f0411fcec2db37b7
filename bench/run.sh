#!/usr/bin/env bash
# Every benchmark on both engines, side by side: SQLite files in temporary folders, and a
# throwaway PostgreSQL 15 cluster started here.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh --target bench_report bench_startup bench_dues bench_studentsearch bench_deposit bench_feehistory bench_studentlist bench_feereports bench_promotion bench_sampleschool bench_backup bench_import bench_glance >/dev/null
cluster=$(mktemp -d /tmp/orvanta-bench.XXXXXX)
trap 'tools/pgcluster.sh stop "$cluster"' EXIT
server=$(tools/pgcluster.sh start "$cluster")
for db in bench_report bench_startup bench_dues bench_studentsearch bench_deposit bench_feehistory bench_studentlist bench_feereports bench_promotion bench_backup bench_import bench_glance; do
    psql "$server dbname=postgres" -qc "create database $db" >/dev/null
done
export QT_QPA_PLATFORM=offscreen
for bench in bench_report bench_startup bench_dues bench_studentsearch bench_deposit bench_feehistory bench_studentlist bench_feereports bench_promotion bench_backup bench_import bench_glance; do
    # The report benchmark finds its layout relative to the build folder.
    (cd build && bench/$bench) || true
    (cd build && ORVANTA_BENCH_SERVER="$server dbname=$bench" bench/$bench) || true
done
# The sample school is timed on SQLite only.
(cd build && bench/bench_sampleschool) || true
