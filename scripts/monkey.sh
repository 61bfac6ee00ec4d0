#!/bin/sh
# The monkey: random play with the invariants checked after every frame, MONKEY_HOURS game hours
# (default 1) on each of MONKEY_SEEDS (default 1..10) side by side, in the given build (the
# sanitizer build for `make monkey`). The seeds take turns at the rates: mixed (changing every game
# minute among 1, 2, 5, 10 and 20 events a second), a player's 1, a frantic 20, mixed again, 5.
# Faults already filed and being mended elsewhere are listed in src/app/MonkeyKnownFaults.cpp;
# MONKEY_KNOWN=1 lets a run go on past them (each is named in the summary), 0 (the default) stops
# at them too. A run that breaks an invariant leaves its script (events as runner lines) and the
# state document in BUILD/monkey/SEED/, and with MONKEY_SHRINK=1 the script cut down to the fewest
# events that still break it (monkey-SEED.txt.shrunk.txt).
#
# Usage: monkey.sh BUILD
set -u
build="$1"
hours="${MONKEY_HOURS:-1}"
seeds="${MONKEY_SEEDS:-1 2 3 4 5 6 7 8 9 10}"
known="${MONKEY_KNOWN:-0}"
shrink="${MONKEY_SHRINK:-0}"
out="$build/monkey"
game="$build/shadow-riser"

if ! "$game" --help 2>/dev/null | grep -q -- '--monkey'; then
    echo "monkey: $game has no --monkey flag" >&2
    exit 2
fi
rm -rf "$out"
mkdir -p "$out"
echo "== monkey: $hours game hours on seeds $seeds, $game"
i=0
for seed in $seeds; do
    case $((i % 5)) in
        1) rate="--monkey-rate 1" ;;
        2) rate="--monkey-rate 20" ;;
        4) rate="--monkey-rate 5" ;;
        *) rate="" ;;
    esac
    i=$((i + 1))
    flag=""
    [ "$known" = 1 ] && flag="--monkey-known"
    (
        dir="$out/$seed"
        mkdir -p "$dir"
        start=$(date +%s)
        SR_LOG_QUIET=1 SDL_AUDIODRIVER=dummy \
            ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:log_path="$dir/asan" \
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path="$dir/ubsan" \
            "$game" --headless --monkey "$hours" --seed "$seed" $rate $flag --monkey-out "$dir" \
            > "$dir/stdout.txt" 2> "$dir/stderr.txt"
        echo "$? $(( $(date +%s) - start )) ${rate:-mixed}" > "$dir/exit"
    ) &
done
wait

status=0
for seed in $seeds; do
    dir="$out/$seed"
    read -r code wall rate < "$dir/exit"
    reports=$(find "$dir" -maxdepth 1 \( -name 'asan*' -o -name 'ubsan*' \) -size +0 | wc -l)
    summary=$(grep -h '^monkey:' "$dir/stdout.txt" "$dir/stderr.txt" | grep -v '^monkey: known fault' | head -n 1)
    echo "seed $seed ($rate): exit $code in ${wall}s: $summary"
    # Each known fault let pass, with how often it appeared.
    grep -h '^monkey: known fault' "$dir/stdout.txt" | sed 's/^monkey: known fault at [0-9]* s (\(.*\)): .*$/\1/' |
        sort | uniq -c | sed 's/^ */    known, /'
    if [ "$reports" -gt 0 ]; then
        echo "    sanitizer reports: $(ls "$dir"/asan* "$dir"/ubsan* 2>/dev/null | tr '\n' ' ')"
        status=1
    fi
    if [ "$code" != 0 ]; then
        status=1
        echo "    script: $dir/monkey-$seed.txt; state: $dir/state.json"
        if [ "$shrink" = 1 ] && [ "$code" = 4 ]; then
            "$game" --headless --monkey-shrink "$dir/monkey-$seed.txt" --seed "$seed" > "$dir/shrink.txt" 2>&1
            tail -n 1 "$dir/shrink.txt" | sed 's/^/    /'
        fi
    fi
done
exit $status
