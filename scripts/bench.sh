#!/bin/sh
# Runs every benchmark program of the build folder.
set -eu
build="$1"
for b in "$build"/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$b" --benchmark_min_time=0.2
done
