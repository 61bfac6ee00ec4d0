#!/bin/sh
# `make web`: the data folder staged (fonts cut to the game's characters), the game compiled with
# emscripten into OUT (page, script, wasm, packed data, manifest, service worker).
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:-build-web}
JOBS=${JOBS:-6}
[ "$JOBS" -gt 6 ] && JOBS=6
mkdir -p "$OUT/game/webdata" "$OUT/bench" "$OUT/tests"
OUT=$(cd "$OUT" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
/usr/bin/python3 "$ROOT/scripts/web/stage_data.py" --root "$ROOT" --out "$OUT/game/webdata"
cmake -S "$ROOT" -B "$OUT/game" -DCMAKE_TOOLCHAIN_FILE="$ROOT/scripts/web/toolchain.cmake" \
    -DSR_WEB_DEPS="$OUT/deps/prefix" -DCMAKE_BUILD_TYPE=Release > "$OUT/game/configure.log" 2>&1 \
    || { tail -20 "$OUT/game/configure.log"; exit 1; }
# The packed data is made at link time: the stamp changes with any staged file, and the link
# depends on it (scripts/web/Web.cmake).
sig=$(find "$OUT/game/webdata" -type f -printf '%P %s %T@\n' | sort | md5sum | cut -c1-32)
[ "$(cat "$OUT/game/webdata.stamp" 2>/dev/null)" = "$sig" ] || echo "$sig" > "$OUT/game/webdata.stamp"
cmake --build "$OUT/game" -j "$JOBS"
for f in index.html sw.js manifest.webmanifest icon.svg; do
    cp "$ROOT/scripts/web/page/$f" "$OUT/$f"
done
cp "$ROOT/scripts/web/page/bench.html" "$OUT/bench/index.html"
cp "$ROOT/scripts/web/page/exceptions.html" "$OUT/tests/exceptions.html"
# The service worker's cache is named after the build, so a new build replaces the old files.
version=$(cat "$OUT/shadow-riser.js" "$OUT/shadow-riser.wasm" "$OUT/shadow-riser.data" | md5sum | cut -c1-12)
sed -i "s/@BUILD@/$version/" "$OUT/sw.js"
echo "web: $OUT/index.html (build $version)"
ls -l "$OUT"/shadow-riser.* "$OUT"/index.html | awk '{print "web:   " $5 "\t" $9}'
