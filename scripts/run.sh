#!/bin/sh
# Starts the game in a window, or explains what to do when there is no display.
set -eu
exe="$1"; shift
case " $* " in
  *" --headless "*|*" --help "*) exec "$exe" "$@" ;;
esac
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "shadow-riser: no display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
    echo "  Run under a desktop session, under Xvfb (xvfb-run make run), or headless:" >&2
    echo "  $exe --headless --scene 1 --script tests/scenarios/start.txt" >&2
    exit 1
fi
exec "$exe" "$@"
