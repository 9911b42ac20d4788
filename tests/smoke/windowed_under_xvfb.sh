#!/usr/bin/env bash
# The windowed program under a virtual X display with software GL: it opens its window, draws
# frames, writes a screenshot and quits cleanly with its store saved.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
# Mesa and X11, loaded and unloaded by SDL inside the program, leave allocations that leak reports
# cannot even name; leaks of the game's own code are checked by the headless scenarios.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$bin" --data-dir "$dir" --frames 90 --screenshot "$dir/shot.png" >"$dir/out.txt" 2>&1
rc=$?
cat "$dir/out.txt"
[ $rc -eq 0 ] || { echo "smoke: the windowed game exited $rc"; exit 1; }
grep -q "no display found\|cannot open a window" "$dir/out.txt" && { echo "smoke: no window was opened"; exit 1; }
[ -s "$dir/shot.png" ] || { echo "smoke: no screenshot was written"; exit 1; }
head -c 8 "$dir/shot.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || { echo "smoke: the screenshot is not a PNG"; exit 1; }
[ -s "$dir/prefs.json" ] || { echo "smoke: the store was not saved on quit"; exit 1; }
echo "smoke: ok"
