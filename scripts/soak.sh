#!/bin/sh
# The soak: the bot plays SOAK_HOURS simulated hours (default 24) in the ASan + UBSan build with the
# invariant watch on (src/app/Invariants.h: every simulated minute), while resident memory is
# sampled every few seconds of wall time. The bot plays on through walls (a soak is about staying
# sound, not about balance). Leak checking at exit is off unless SOAK_LEAKS=1: the caches the
# process keeps for its lifetime are still reported at exit. Fails on a sanitizer report, a broken invariant, an exit
# other than 0, or resident memory growing more than 5 % after the first simulated hour.
set -eu
build="$1"
hours="${SOAK_HOURS:-24}"
seed="${SOAK_SEED:-24}"
game="$build/shadow-riser"
out="$build/soak"
if ! "$game" --help 2>/dev/null | grep -q -- '--bot'; then
    echo "soak: $game has no --bot flag; the soak needs the bot player (shadow-riser --headless --bot HOURS)" >&2
    exit 2
fi
rm -rf "$out"
mkdir -p "$out"
echo "== soak: $hours simulated hours, seed $seed, $game"
start=$(date +%s)
SR_INVARIANTS="$out/invariants.csv" SR_LOG_QUIET=1 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks="${SOAK_LEAKS:-0}":abort_on_error=0:log_path="$out/asan" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path="$out/ubsan" \
    "$game" --headless --bot "$hours" --bot-wall 100000 --data-dir "$out/data" --seed "$seed" > "$out/stdout.txt" 2> "$out/stderr.txt" &
pid=$!
echo "wall_seconds,rss_kb" > "$out/rss.csv"
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(( $(date +%s) - start )),$rss" >> "$out/rss.csv"
    sleep 5
done
code=0
wait "$pid" || code=$?
wall=$(( $(date +%s) - start ))
python3 "$(dirname "$0")/../tools/soak_report.py" "$out" "$hours" "$code" "$wall"
