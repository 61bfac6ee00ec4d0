#!/bin/sh
# Runs every benchmark program of the build folder, then prints the headline figures next to
# their baselines (tools/bench_report.py).
set -eu
build="$1"
out="$build/bench-results"
rm -rf "$out"
mkdir -p "$out"
for b in "$build"/bench_*; do
    [ -x "$b" ] || continue
    name=$(basename "$b")
    echo "== $name"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$b" --benchmark_min_time=0.2 \
        --benchmark_out="$out/$name.json" --benchmark_out_format=json
done
echo "== figures against their baselines"
python3 "$(dirname "$0")/../tools/bench_report.py" "$out" "$build/shadow-riser"
