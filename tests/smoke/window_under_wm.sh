#!/usr/bin/env bash
# The windowed program under a real window manager with title bars (openbox on Xvfb):
#  - start after start the window opens where it was closed (the saved position does not creep
#    by the frame's borders);
#  - --fullscreen given once is not saved as the next start's state;
#  - a saved position where the asked-for size would stick out past the screen is replaced by
#    one where the whole window is on the screen.
set -u
bin=$1
command -v openbox >/dev/null || { echo "window-under-wm: openbox is not installed (scripts/bootstrap installs it)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset SDL_VIDEODRIVER

cat > "$dir/session.sh" <<'SH'
#!/usr/bin/env bash
# Inside the virtual display: the window manager, then the game's starts one after another.
set -u
bin=$1 dir=$2
openbox >"$dir/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
run() { "$bin" --data-dir "$dir/data" --frames 90 "$@" >>"$dir/game.txt" 2>&1 || echo "exit $? for: $*" >>"$dir/failures.txt"; }
state() { python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); print(s.get("x"), s.get("y"), s["width"], s["height"], s["fullscreen"])' "$dir/data/window.json"; }
mkdir -p "$dir/data"
echo '{"width": 640, "height": 400, "x": 100, "y": 80, "fullscreen": false}' >"$dir/data/window.json"
for start in 1 2 3; do
  run
  echo "start $start: $(state)" >>"$dir/states.txt"
done
run --fullscreen
echo "fullscreen: $(state)" >>"$dir/states.txt"
echo '{"width": 640, "height": 400, "x": 1000, "y": 80, "fullscreen": false}' >"$dir/data/window.json"
run --window 800x500
echo "past the edge: $(state)" >>"$dir/states.txt"
kill "$wm"
SH
chmod +x "$dir/session.sh"
xvfb-run -a -n 160 -s "-screen 0 1280x720x24" "$dir/session.sh" "$bin" "$dir"
cat "$dir/states.txt"
fail() { cat "$dir/game.txt"; echo "window-under-wm: $*"; exit 1; }
[ -s "$dir/failures.txt" ] && fail "a start failed: $(cat "$dir/failures.txt")"
grep -q "^window: " "$dir/game.txt" && fail "the log went to the terminal"
for start in 1 2 3; do
  grep -qx "start $start: 100 80 640 400 False" "$dir/states.txt" || fail "start $start moved the window"
done
grep -qx "fullscreen: 100 80 640 400 False" "$dir/states.txt" || fail "--fullscreen became the saved state"
read -r x y w h _ < <(sed -n 's/^past the edge: //p' "$dir/states.txt")
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 720 ] ||
  fail "the window was left past the screen's edge ($x,$y ${w}x$h)"
echo "window-under-wm: ok"
