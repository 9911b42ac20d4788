#!/usr/bin/env bash
# Frame time of the real game under Xvfb with software GL (llvmpipe), at 1280x720: levels 1, 12,
# 24 and 48 (the last and heaviest) with the autopilot driving, REPEAT runs each on every core
# and on two (taskset -c 0,1).
# Prints every run, then the median of the runs' medians and p95s, the largest peak RSS and the
# median of what was resident at the end (Rss, Pss, anonymous; see bench/frame_time.cpp).
#   bench/frame_time.sh [BUILD_DIR (build/release)] [REPEAT (5)] [FRAMES (600)]
# LEVELS="1 12 24 48" and CORES="all 2" choose what is measured.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
repeat=${2:-5}
frames=${3:-600}
bin=$build/bench/bench_frame_time
[ -x "$bin" ] || { echo "frame_time: no $bin; build the release preset first" >&2; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} BIN=$bin FRAMES=$frames \
  REPEAT=$repeat LEVELS=${LEVELS:-1 12 24 48} CORES=${CORES:-all 2}
unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  median() { sort -g | awk "{a[NR]=\$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}"; }
  for cores in $CORES; do
    pin=(); [ "$cores" = all ] || pin=(taskset -c "$(seq -s, 0 $((cores - 1)))")
    for level in $LEVELS; do
      out=$(for i in $(seq "$REPEAT"); do "${pin[@]}" "$BIN" --level "$level" --frames "$FRAMES"; done)
      echo "$out" | sed "s/^/  [cores $cores] /" >&2
      med=$(echo "$out" | sed -n "s/.*median \([0-9.]*\) ms.*/\1/p" | median)
      p95=$(echo "$out" | sed -n "s/.*p95 \([0-9.]*\) ms.*/\1/p" | median)
      rss=$(echo "$out" | sed -n "s/.*peak RSS \([0-9.]*\) MiB.*/\1/p" | sort -g | tail -1)
      res=$(echo "$out" | sed -n "s/.*resident \([0-9.]*\) MiB.*/\1/p" | median)
      pss=$(echo "$out" | sed -n "s/.*(pss \([0-9.]*\),.*/\1/p" | median)
      anon=$(echo "$out" | sed -n "s/.*anonymous \([0-9.]*\),.*/\1/p" | median)
      printf "cores %-4s level %-3s median %6.2f ms  p95 %6.2f ms  peak RSS %6.1f MiB  resident %6.1f (pss %5.1f, anon %5.1f) MiB\n" \
        "$cores" "$level" "$med" "$p95" "$rss" "$res" "$pss" "$anon"
    done
  done'
