#!/bin/sh
# Runs every fuzz target of the fuzz build (ASan + UBSan) for FUZZ_MINUTES minutes each, one after
# the other, from its seed corpus in tests/fuzz/corpus/<target>/, and prints a table of executions
# and findings (also written to <build>/fuzz-long/report.md). A finding is a crash, a sanitizer
# report, a leak, a timeout or an out-of-memory; its input lands in <build>/fuzz-long/<target>/ as
# crash-*, leak-*, timeout-* or oom-*. Exit status 1 when any target found something.
set -eu
build="$1"
minutes="${FUZZ_MINUTES:-10}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$build/fuzz-long"
mkdir -p "$out"
seconds=$(awk "BEGIN { printf \"%d\", $minutes * 60 }")
report="$out/report.md"
found_any=0
{
    echo "| target | seconds | executions | exec/s | corpus | findings |"
    echo "|---|---|---|---|---|---|"
} > "$report"
for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    seeds="$root/tests/fuzz/corpus/$name"
    work="$out/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    [ -d "$seeds" ] && cp "$seeds"/* "$work/corpus/" 2>/dev/null || true
    echo "== $name: $minutes min"
    # -fork keeps going after a finding, so one crash does not hide the others.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$target" "$work/corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -artifact_prefix="$work/" > "$work/log.txt" 2>&1 || true
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | tail -1 | grep -o '[0-9]*$' || true)
    if [ -z "$execs" ]; then
        # The fork mode's summary line: "#N ... exec/s: ..." of the last report.
        execs=$(grep -o '^#[0-9]*' "$work/log.txt" | tail -1 | tr -d '#' || true)
    fi
    execs=${execs:-0}
    corpus=$(ls "$work/corpus" | wc -l)
    findings=$(ls "$work" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
    rate=$(awk "BEGIN { printf \"%d\", $execs / ($seconds > 0 ? $seconds : 1) }")
    [ "$findings" -gt 0 ] && found_any=1
    echo "| $name | $seconds | $execs | $rate | $corpus | $findings |" >> "$report"
done
echo "== executions and findings ($minutes min per target)"
cat "$report"
exit $found_any
