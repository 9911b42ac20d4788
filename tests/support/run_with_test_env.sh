#!/usr/bin/env bash
# Runs a test program with the environment every test expects: no real video or audio device,
# the source tree's assets, and the leak-check suppressions. With --gl first, the program opens
# real GL contexts: Mesa's llvmpipe threads outlive it and crash the leak checker's exit scan, so
# leak checking is off there (address and UB checks stay on).
here=$(cd "$(dirname "$0")/.." && pwd)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export TY_ASSETS=${TY_ASSETS:-$(cd "$here/../assets" && pwd)}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp}
if [ "${1:-}" = "--gl" ]; then
  shift
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi
exec "$@"
