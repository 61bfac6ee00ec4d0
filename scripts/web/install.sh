#!/bin/sh
# Installs what the browser build needs (the emscripten toolchain, a browser for the tests, fonttools
# for cutting the fonts) and downloads the Debian source packages of the libraries the game links,
# through a sources file of our own, so the machine's apt configuration stays as it is.
# Safe to run again: nothing is installed or downloaded that is already there.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${1:-build-web/deps}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

PACKAGES="emscripten chromium python3-fonttools dpkg-dev xz-utils"
SOURCES="libsdl2 libsdl2-image libsdl2-ttf freetype harfbuzz libsdl2-mixer box2d sqlite3 zlib"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; fi
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
        echo "web-install: missing:$missing; not root and no sudo; install them by hand" >&2
        exit 1
    fi
    echo "web-install: installing$missing"
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# The source packages: a deb-src entry for every archive the machine's own sources name, in a folder of
# ours with its own package lists.
APT="$OUT/apt"
mkdir -p "$APT/sources" "$APT/lists/partial" "$OUT/src"
sed -n 's/^Types: *deb *$/Types: deb-src/;p' /etc/apt/sources.list.d/*.sources 2>/dev/null > "$APT/sources/web.sources" || true
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list > "$APT/sources/web.list"
fi
APTOPT="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$APT/sources -o Dir::State::Lists=$APT/lists"

need=""
for s in $SOURCES; do
    [ -f "$OUT/src/$s.done" ] || need="$need $s"
done
if [ -n "$need" ]; then
    # shellcheck disable=SC2086
    [ -f "$APT/lists/.updated" ] || { apt-get $APTOPT update -qq && touch "$APT/lists/.updated"; }
    for s in $need; do
        echo "web-install: source of $s"
        rm -rf "$OUT/src/$s" && mkdir -p "$OUT/src/$s"
        # The newest version first; a mirror that lacks it (a security update not mirrored yet)
        # gets the next one the lists name.
        ok=""
        # shellcheck disable=SC2086
        for v in $(apt-cache $APTOPT showsrc "$s" | sed -n 's/^Version: //p' | sort -ruV); do
            # shellcheck disable=SC2086
            if (cd "$OUT/src/$s" && apt-get $APTOPT source --download-only -qq "$s=$v" >/dev/null 2>&1); then
                ok=1; break
            fi
            rm -f "$OUT/src/$s"/*
        done
        [ -n "$ok" ] || { echo "web-install: cannot download the source of $s" >&2; exit 1; }
        (cd "$OUT/src/$s" && dpkg-source --no-check -x ./*.dsc tree >/dev/null)
        touch "$OUT/src/$s.done"
    done
fi
echo "web-install: toolchain and sources ready in $OUT"
