#!/bin/sh
# Runs every fuzz target of the fuzz build (ASan + UBSan) for FUZZ_MINUTES minutes each, FUZZ_JOBS
# targets at a time (default: half the cores), from its seed corpus in tests/fuzz/corpus/<target>/,
# and prints a table of executions and findings (also written to <build>/fuzz-long/report.md). A
# finding is a crash, a sanitizer report, a leak, a timeout or an out-of-memory; its input lands in
# <build>/fuzz-long/<target>/ as crash-*, leak-*, timeout-* or oom-*. Exit status 1 when any target
# found something. FUZZ_ONLY=name runs just that target (the table keeps the others' last rows).
set -eu
build="$1"
minutes="${FUZZ_MINUTES:-10}"
cores=$(nproc 2>/dev/null || echo 2)
jobs="${FUZZ_JOBS:-$(( cores > 2 ? cores / 2 : 1 ))}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$build/fuzz-long"
mkdir -p "$out"
seconds=$(awk "BEGIN { printf \"%d\", $minutes * 60 }")
report="$out/report.md"

# One target: its own corpus copy, its own log, one table row in <work>/row.txt.
run_target() {
    target="$1"
    name=$(basename "$target")
    seeds="$root/tests/fuzz/corpus/$name"
    work="$out/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    [ -d "$seeds" ] && cp "$seeds"/* "$work/corpus/" 2>/dev/null || true
    # -fork keeps going after a finding, so one crash does not hide the others.
    started=$(date +%s)
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$target" "$work/corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -artifact_prefix="$work/" > "$work/log.txt" 2>&1 || true
    # The time it really ran: every target gets the same minutes, and the rate is per second run.
    ran=$(( $(date +%s) - started ))
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | tail -1 | grep -o '[0-9]*$' || true)
    if [ -z "$execs" ]; then
        # The fork mode's summary line: "#N ... exec/s: ..." of the last report.
        execs=$(grep -o '^#[0-9]*' "$work/log.txt" | tail -1 | tr -d '#' || true)
    fi
    execs=${execs:-0}
    corpus=$(ls "$work/corpus" | wc -l)
    findings=$(ls "$work" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
    rate=$(awk "BEGIN { printf \"%d\", $execs / ($ran > 0 ? $ran : 1) }")
    echo "| $name | $ran | $execs | $rate | $corpus | $findings |" > "$work/row.txt"
    echo "== $name done: $execs executions, $findings findings"
}

running=0
for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    [ -n "${FUZZ_ONLY:-}" ] && [ "$(basename "$target")" != "$FUZZ_ONLY" ] && continue
    echo "== $(basename "$target"): $minutes min"
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait

found_any=0
{
    echo "| target | seconds | executions | exec/s | corpus | findings |"
    echo "|---|---|---|---|---|---|"
    for target in "$build"/fuzz_*; do
        [ -x "$target" ] || continue
        row="$out/$(basename "$target")/row.txt"
        if [ -f "$row" ]; then
            cat "$row"
            [ "$(awk -F'|' '{ gsub(/ /, "", $7); print $7 }' "$row")" != "0" ] && found_any=1
        else
            echo "| $(basename "$target") | $seconds | did not report | | | |"
            found_any=1
        fi
    done
} > "$report"
echo "== executions and findings ($minutes min per target, $jobs at a time)"
cat "$report"
exit $found_any
