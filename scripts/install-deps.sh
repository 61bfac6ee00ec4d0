#!/bin/sh
# Installs the Debian packages the game builds and tests with. Safe to run again:
# nothing is installed when every package is already there.
set -eu

PACKAGES="cmake make g++ pkg-config
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-nanum fonts-noto-core fonts-noto-cjk
libbox2d-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev zlib1g-dev
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
clang libclang-rt-14-dev
python3-matplotlib"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install-deps: all packages present"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "install-deps: missing:$missing" >&2
        echo "install-deps: not root and no sudo; install them by hand" >&2
        exit 1
    fi
fi

echo "install-deps: installing$missing"
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
