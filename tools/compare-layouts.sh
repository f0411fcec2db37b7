#!/usr/bin/env bash
# Printouts before and after a change to the report engine, compared page by page.
#   tools/compare-layouts.sh make DIR           every layout's sample PDF (a small sample school,
#                                               tests/reports/tst_everyprintout) and the class,
#                                               student and fee printouts of the benchmarks'
#                                               300-student school, from this tree's build/, to DIR
#   tools/compare-layouts.sh compare OLD NEW [DPI]
#                                               the PDFs of OLD against those of NEW: the same
#                                               pages, the same text (pdftotext), and every page
#                                               rendered at DPI (default 100) within a small
#                                               tolerance; exit 1 when any differs more
# The audit log's sample lists the times its school was made, so it differs in them from one
# run to the next. Needs poppler-utils (pdftoppm, pdftotext, pdfinfo) and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
make)
    out=$(realpath -m "$2")
    mkdir -p "$out"
    ORVANTA_SHOTS="$out" QT_QPA_PLATFORM=offscreen \
        ctest --test-dir build -R '^reports_tst_everyprintout$' --output-on-failure >/dev/null
    # The benchmarks' printouts of their small school; the print date is today's on both sides.
    (cd build && QT_QPA_PLATFORM=offscreen bench/bench_studentlist --shots "$out" >/dev/null)
    (cd build && QT_QPA_PLATFORM=offscreen bench/bench_feereports --shots "$out" >/dev/null)
    ls "$out"/*.pdf | wc -l
    ;;
compare)
    old=$2 new=$3 dpi=${4:-100}
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    status=0
    for a in "$old"/*.pdf; do
        name=$(basename "$a")
        b="$new/$name"
        if [ ! -f "$b" ]; then
            echo "$name: missing in $new"
            status=1
            continue
        fi
        pa=$(pdfinfo "$a" | awk '/^Pages:/ {print $2}')
        pb=$(pdfinfo "$b" | awk '/^Pages:/ {print $2}')
        if [ "$pa" != "$pb" ]; then
            echo "$name: $pa pages before, $pb after"
            status=1
            continue
        fi
        if ! cmp -s <(pdftotext -layout "$a" -) <(pdftotext -layout "$b" -); then
            echo "$name: the text differs"
            status=1
        fi
        rm -f "$work"/*
        pdftoppm -gray -r "$dpi" "$a" "$work/a"
        pdftoppm -gray -r "$dpi" "$b" "$work/b"
        if ! python3 tools/compare-pages.py "$work" "$name"; then
            status=1
        fi
    done
    exit $status
    ;;
*)
    sed -n '2,14p' "$0" >&2
    exit 2
    ;;
esac
