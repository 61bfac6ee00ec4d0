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
# Memory under the sanitizer. Two things of ASan's own grow in a long run, not the game's:
# - The quarantine: a freed block is kept poisoned (256 MB by default) so that a late use of it is
#   caught. With the default, resident memory is some 520 MB for a game whose live heap is 15-17 MB,
#   and it creeps while the allocator recycles quarantined blocks. The ASan pass keeps 16 MB
#   (SOAK_QUARANTINE_MB): some 20 000 freed blocks, the last 10 or so simulated seconds of frees
#   (the default holds about three minutes), so a handle used in the frames after its object went
#   away is still caught.
# - The stack depot: every malloc and free stores its call stack (30 frames by default), and each
#   new stack stays for the process's life. The bot's mix of frames, routines and callbacks keeps
#   making new stacks (half of them from the fast unwinder reading through library code without
#   frame pointers): 28 000 after one simulated hour (3 MB), 73 000 after four (7 MB), about 1 MB more each
#   hour; 8 frames are hardly fewer. The ASan pass stores 3 frames (SOAK_MALLOC_CONTEXT): 2 900
#   stacks after one hour, 3 300 after three. A report still names the faulting access with its
#   whole stack and the allocating and freeing code with its nearest callers; for longer ones,
#   rerun the same seed with SOAK_MALLOC_CONTEXT=30.
# No leak can hide behind either: both are bounded, what grows past them is memory the game holds,
# and the watch writes the live heap as the allocator counts it (heap_live_kb) beside the counts.
# The Release pass is what a player's device sees, and it must be flat too.
#
# The first simulated hour ends at the first sample whose game time (the watch's last line) has
# passed 3600 s; the field is still filling before that.
#
# Leak checking at exit is on (SOAK_LEAKS=0 turns it off): the game releases its faces, pictures,
# clips and template objects when it shuts down, so whatever is reported at exit is a real leak.
set -eu
asan_build="$1"
release_build="${2:-}"
hours="${SOAK_HOURS:-24}"
seed="${SOAK_SEED:-24}"
quarantine="${SOAK_QUARANTINE_MB:-16}"
malloc_context="${SOAK_MALLOC_CONTEXT:-3}"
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
        ASAN_OPTIONS=detect_leaks="${SOAK_LEAKS:-1}":abort_on_error=0:quarantine_size_mb="$quarantine":malloc_context_size="$malloc_context":log_path="$out/asan" \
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

echo "== soak: $hours simulated hours, seed $seed, $asan_build/shadow-riser (ASan quarantine $quarantine MB, $malloc_context-frame stacks)${release_build:+ and $release_build/shadow-riser}"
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
