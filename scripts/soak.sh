#!/bin/sh
# The soak: the bot plays SOAK_HOURS simulated hours (default 24) with the invariant watch on
# (src/app/Invariants.h: every simulated minute), once in the ASan + UBSan build and, when a second
# build folder is given, at the same time in the Release build, while resident memory is sampled
# every few seconds of wall time. The bot plays on through walls (a soak is about staying sound,
# not about balance). Fails on a sanitizer report, a broken invariant, an exit other than 0, or
# resident memory of either build growing more than 5 % after the first simulated hour.
#
# Usage: soak.sh ASAN_BUILD [RELEASE_BUILD]
#
# Memory under the sanitizer. ASan does not hand a freed block back at once: it keeps it poisoned
# in a quarantine (256 MB by default) so that a late use of it is caught, and its allocator keeps
# its own caches. With the default, resident memory is some 520 MB for a game whose live heap is
# 15-17 MB, and it keeps creeping while the allocator recycles quarantined blocks; that measures
# the sanitizer, not the game. So the ASan pass runs with a 16 MB quarantine (SOAK_QUARANTINE_MB):
# still many simulated minutes of the game's frees, so a handle used after its object went away is
# still caught. No leak can hide behind it: the quarantine is bounded, so what grows past it is
# memory the game holds, and the watch writes the live heap as each allocator counts it
# (heap_live_kb) next to the counts. The Release pass is what a player's device sees, and it must
# be flat too.
#
# The first simulated hour ends at the first sample whose game time (the watch's last line) has
# passed 3600 s; the field is still filling before that.
#
# Leak checking at exit is off unless SOAK_LEAKS=1: the caches the process keeps for its lifetime
# are still reported at exit.
set -eu
asan_build="$1"
release_build="${2:-}"
hours="${SOAK_HOURS:-24}"
seed="${SOAK_SEED:-24}"
quarantine="${SOAK_QUARANTINE_MB:-16}"
here="$(dirname "$0")"

for build in "$asan_build" $release_build; do
    if ! "$build/shadow-riser" --help 2>/dev/null | grep -q -- '--bot'; then
        echo "soak: $build/shadow-riser has no --bot flag; the soak needs the bot player (shadow-riser --headless --bot HOURS)" >&2
        exit 2
    fi
done

# One pass: the game in the background, then resident memory and the game time every 5 s into
# OUT/rss.csv; the exit code and wall time go to OUT/exit.
pass() {
    game="$1"
    out="$2"
    rm -rf "$out"
    mkdir -p "$out"
    start=$(date +%s)
    SR_INVARIANTS="$out/invariants.csv" SR_LOG_QUIET=1 SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks="${SOAK_LEAKS:-0}":abort_on_error=0:quarantine_size_mb="$quarantine":log_path="$out/asan" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path="$out/ubsan" \
        "$game" --headless --bot "$hours" --bot-wall 100000 --data-dir "$out/data" --seed "$seed" > "$out/stdout.txt" 2> "$out/stderr.txt" &
    pid=$!
    echo "wall_seconds,game_seconds,rss_kb" > "$out/rss.csv"
    while kill -0 "$pid" 2>/dev/null; do
        rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
        game_s=$(tail -n 1 "$out/invariants.csv" 2>/dev/null | cut -d, -f1)
        case "$game_s" in ''|*[!0-9]*) game_s=0 ;; esac
        [ -n "$rss" ] && echo "$(( $(date +%s) - start )),$game_s,$rss" >> "$out/rss.csv"
        sleep 5
    done
    code=0
    wait "$pid" || code=$?
    echo "$code $(( $(date +%s) - start ))" > "$out/exit"
}

echo "== soak: $hours simulated hours, seed $seed, $asan_build/shadow-riser (ASan quarantine $quarantine MB)${release_build:+ and $release_build/shadow-riser}"
pass "$asan_build/shadow-riser" "$asan_build/soak" &
asan_pass=$!
if [ -n "$release_build" ]; then
    pass "$release_build/shadow-riser" "$release_build/soak" &
    release_pass=$!
    wait "$release_pass"
fi
wait "$asan_pass"

status=0
read -r code wall < "$asan_build/soak/exit"
python3 "$here/../tools/soak_report.py" "$asan_build/soak" "$hours" "$code" "$wall" "ASan + UBSan" || status=1
if [ -n "$release_build" ]; then
    read -r code wall < "$release_build/soak/exit"
    python3 "$here/../tools/soak_report.py" "$release_build/soak" "$hours" "$code" "$wall" "Release" || status=1
fi
exit $status
