#!/bin/sh
# Builds the libraries the game links, for the browser, from the Debian source packages that
# install.sh unpacked into DEPS/src, into DEPS/prefix. Each library is built once: a finished one
# leaves DEPS/LIB.built and is skipped the next time.
set -eu

DEPS=$(cd "${1:-build-web/deps}" && pwd)
JOBS=${JOBS:-6}
[ "$JOBS" -gt 6 ] && JOBS=6
PREFIX="$DEPS/prefix"
SRC="$DEPS/src"
WORK="$DEPS/work"
mkdir -p "$PREFIX/lib" "$PREFIX/include" "$WORK"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Size first: the download is what a phone waits for.
export CFLAGS="-Oz" CXXFLAGS="-Oz"

cmake_build() {  # NAME SOURCE-DIR CMAKE-ARGS...
    name=$1; dir=$2; shift 2
    [ -f "$DEPS/$name.built" ] && return 0
    echo "web-deps: $name"
    rm -rf "$WORK/$name"
    emcmake cmake -S "$dir" -B "$WORK/$name" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" > "$WORK/$name.log" 2>&1 || { tail -30 "$WORK/$name.log"; exit 1; }
    cmake --build "$WORK/$name" -j "$JOBS" >> "$WORK/$name.log" 2>&1 || { tail -30 "$WORK/$name.log"; exit 1; }
    cmake --install "$WORK/$name" >> "$WORK/$name.log" 2>&1 || { tail -30 "$WORK/$name.log"; exit 1; }
    touch "$DEPS/$name.built"
}

# zlib: its few C files compiled as they are (its CMake wants a Windows resource file the Debian
# source leaves out).
if [ ! -f "$DEPS/zlib.built" ]; then
    echo "web-deps: zlib"
    rm -rf "$WORK/zlib" && mkdir -p "$WORK/zlib"
    z="$SRC/zlib/tree"
    [ -f "$z/zconf.h" ] || cp "$z/zconf.h.included" "$z/zconf.h"
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
             uncompr zutil; do
        emcc -Oz -DHAVE_UNISTD_H -c "$z/$f.c" -o "$WORK/zlib/$f.o"
    done
    rm -f "$PREFIX/lib/libz.a"
    emar rcs "$PREFIX/lib/libz.a" "$WORK/zlib"/*.o
    cp "$z/zlib.h" "$z/zconf.h" "$PREFIX/include/"
    touch "$DEPS/zlib.built"
fi

cmake_build sdl2 "$SRC/libsdl2/tree" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

# Box2D steps every battle frame: built for speed (the page's budget for the frame), not size. The
# size flags must go: an -Oz anywhere on emcc's line keeps it sizing (small calls left uninlined).
CFLAGS="-O3" CXXFLAGS="-O3"
cmake_build box2d-speed "$SRC/box2d/tree" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF -DCMAKE_BUILD_TYPE=Release
CFLAGS="-Oz" CXXFLAGS="-Oz"

# FreeType without HarfBuzz first (HarfBuzz is built on it), on our zlib (else it brings a copy of
# its own that clashes with it); SDL2_ttf shapes with HarfBuzz itself.
cmake_build freetype "$SRC/freetype/tree" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
cmake_build harfbuzz "$SRC/harfbuzz/tree" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF

cmake_build sdl2_ttf "$SRC/libsdl2-ttf/tree" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

# The pictures are SVG (nanosvg, built in); banners are PNG or JPEG (stb_image, in SDL2_image's
# own source); PNG is saved with miniz (built in).
cmake_build sdl2_image "$SRC/libsdl2-image/tree" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

# The sounds are synthesised PCM: WAVE only.
cmake_build sdl2_mixer "$SRC/libsdl2-mixer/tree" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

# SQLite: the single-file amalgamation is generated from the source tree with the machine's own
# compiler and tclsh, then compiled for the browser. No WAL (it needs shared memory); no threads.
if [ ! -f "$DEPS/sqlite.built" ]; then
    echo "web-deps: sqlite"
    rm -rf "$WORK/sqlite" && mkdir -p "$WORK/sqlite"
    (cd "$WORK/sqlite" && CFLAGS= "$SRC/sqlite3/tree/configure" --disable-tcl > ../sqlite.log 2>&1 \
        && make sqlite3.c >> ../sqlite.log 2>&1) || { tail -30 "$WORK/sqlite.log"; exit 1; }
    emcc -Oz -c "$WORK/sqlite/sqlite3.c" -o "$WORK/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED >> "$WORK/sqlite.log" 2>&1
    rm -f "$PREFIX/lib/libsqlite3.a"
    emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite/sqlite3.o"
    cp "$WORK/sqlite/sqlite3.h" "$PREFIX/include/"
    touch "$DEPS/sqlite.built"
fi
echo "web-deps: every library is in $PREFIX"
