#!/usr/bin/env bash
# Every benchmark on both engines, side by side: SQLite files in temporary folders, and throwaway
# PostgreSQL 15 clusters started here, one as the tests run it (fsync, synchronous commit and
# full-page writes off) and, unless ORVANTA_BENCH_DURABLE=0, one with the server's defaults (all
# on), as a school's server runs. Every row is labelled with the run it came from. The benchmarks
# print their timed tasks as lines "RESULT<TAB>task<TAB>engine<TAB>seconds<TAB>baseline<TAB>goal"
# (or as a table row "| task | engine | s | s | ratio | goal |"); the table at the end gathers
# them: task, engine, Orvanta, baseline, ratio, goal.
set -euo pipefail
cd "$(dirname "$0")/.."
benches=(bench_report bench_startup bench_dues bench_studentsearch bench_deposit bench_feehistory
    bench_studentlist bench_feereports bench_promotion bench_backup bench_import bench_glance
    bench_attendance bench_marksheet)
tools/build.sh --target "${benches[@]}" bench_sampleschool >/dev/null
results=$(mktemp /tmp/orvanta-bench-results.XXXXXX)
clusters=()
cleanup() {
    for c in "${clusters[@]}"; do tools/pgcluster.sh stop "$c"; done
    rm -f "$results"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen

# One benchmark under a run's label: its output shown, its timed tasks kept.
run() {
    local label=$1
    shift
    # The report benchmarks find their layouts relative to the build folder.
    # Shown through the inherited standard error: tee opening /dev/stderr anew would empty a
    # log file the run's output is sent to.
    (cd build && "$@") 2>&1 | tee >(cat >&2) | awk -F'\t' -v label="$label" '
        /^RESULT\t/ { printf "%s\t%s\t%s\t%s\t%s\n", $2, label, $4, $5, ($6 == "-" ? "-" : "<= " $6 "x") }
        /^\| / {
            n = split($0, f, / *\| */)
            if (n < 7 || f[4] !~ / s$/) next
            sub(/ s$/, "", f[4]); sub(/ s$/, "", f[5])
            printf "%s\t%s\t%s\t%s\t%s\n", f[2], label, f[4], f[5], f[7]
        }' >>"$results" || true
}

sqlite="SQLite"
for bench in "${benches[@]}"; do
    run "$sqlite" "bench/$bench"
done
# The sample school is timed on SQLite only.
run "$sqlite" bench/bench_sampleschool

serverRun() {
    local label=$1 mode=$2 cluster server
    cluster=$(mktemp -d /tmp/orvanta-bench.XXXXXX)
    clusters+=("$cluster")
    server=$(tools/pgcluster.sh start "$cluster" $mode)
    echo "== $label: $(psql "$server dbname=postgres" -Atc "select string_agg(name || ' ' || setting, ', ' order by name) from pg_settings where name in ('fsync', 'synchronous_commit', 'full_page_writes')")" >&2
    for bench in "${benches[@]}"; do
        psql "$server dbname=postgres" -qc "create database $bench" >/dev/null
        ORVANTA_BENCH_SERVER="$server dbname=$bench" run "$label" "bench/$bench"
    done
}
serverRun "PostgreSQL, durability off" ""
if [ "${ORVANTA_BENCH_DURABLE:-1}" != 0 ]; then
    serverRun "PostgreSQL, durability on" durable
fi

# The table. A baseline "SQLite" is the same task's figure on SQLite.
echo
awk -F'\t' '
    { task[NR] = $1; label[NR] = $2; secs[NR] = $3; base[NR] = $4; goal[NR] = $5
      if ($2 == "SQLite") sqlite[$1] = $3 }
    END {
        print "| task | engine | Orvanta | baseline | ratio | goal |"
        print "|---|---|---|---|---|---|"
        for (i = 1; i <= NR; ++i) {
            b = base[i]; shown = (b == "-") ? "-" : b " s"; g = goal[i]
            if (b == "SQLite") {
                if (label[i] == "SQLite") { b = ""; shown = "-"; g = "-" }
                else { b = sqlite[task[i]]; shown = b " s (SQLite)" }
            }
            ratio = (b + 0 > 0) ? sprintf("%.1fx", secs[i] / b) : "-"
            if (g ~ /^<= [0-9.]+x$/ && b + 0 > 0) {
                limit = g; gsub(/[<= x]/, "", limit)
                g = g ((secs[i] <= limit * b) ? " met" : " NOT MET")
            }
            printf "| %s | %s | %s s | %s | %s | %s |\n", task[i], label[i], secs[i], shown, ratio, g
        }
    }' "$results"
