#!/usr/bin/env bash
# The real program as a desktop user starts it:
#  - a prefs.json changed by hand (a value edited, its checksum now off) loads with one warning
#    and keeps the rest of the save; nothing is moved aside;
#  - a second start on a data directory in use is refused (exit 1, one line naming the holder);
#    once the first is killed, the lock it held is gone with it;
#  - --level and --frames out of range: exit 2 with the valid range, nothing written;
#  - a display that cannot be reached (SDL left with its offscreen driver) is an error: one line
#    naming where help is, exit 1, instead of a game running hidden;
#  - the log file's lines carry the seconds since the start.
set -u
bin=$1
dir=$(mktemp -d)
first=
cleanup() {
  [ -n "$first" ] && kill -9 "$first" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "desktop-start: $*"; exit 1; }

# --- a hand-edited save ---
mkdir -p "$dir/edit"
cat > "$dir/save.scn" <<'SCN'
launch
call CashManager.CashCredit 1000
expect-saved coins 1000
SCN
"$bin" --headless --scenario "$dir/save.scn" --data-dir "$dir/edit" >"$dir/out.txt" 2>&1 ||
  { cat "$dir/out.txt"; fail "the first run did not save"; }
sed -i 's/"value": 1000/"value": 4321/' "$dir/edit/prefs.json"
grep -q '"value": 4321' "$dir/edit/prefs.json" || fail "the hand edit did not apply"
cat > "$dir/edited.scn" <<'SCN'
launch
expect-log "was edited outside the game"
expect-pref coins 4321
expect-no-errors
SCN
"$bin" --headless --scenario "$dir/edited.scn" --data-dir "$dir/edit" >"$dir/out.txt" 2>&1 ||
  { cat "$dir/out.txt"; fail "the hand-edited save was not loaded as written"; }
[ "$(grep -c '^warning: ' "$dir/out.txt")" -eq 1 ] || { cat "$dir/out.txt"; fail "not exactly one warning"; }
ls "$dir/edit" | grep -q corrupt && fail "the edited file was moved aside"

# --- one game per data directory ---
mkdir -p "$dir/busy"
"$bin" --headless --frames 1000000000 --data-dir "$dir/busy" >"$dir/first.txt" 2>&1 &
first=$!
for _ in $(seq 100); do
  [ -s "$dir/busy/truckyard.lock" ] && break
  sleep 0.1
done
[ -s "$dir/busy/truckyard.lock" ] || fail "the first game holds no lock"
"$bin" --headless --frames 10 --data-dir "$dir/busy" >"$dir/second.txt" 2>&1
rc=$?
cat "$dir/second.txt"
[ $rc -eq 1 ] || fail "the second game exited $rc, wanted 1"
[ "$(wc -l <"$dir/second.txt")" -eq 1 ] || fail "the refusal is not one line"
grep -q "^truckyard: another Truckyard is running with the data directory $dir/busy (process $first)" \
  "$dir/second.txt" || fail "the refusal does not name the directory and the holder"
kill -9 "$first"
wait "$first" 2>/dev/null
first=
"$bin" --headless --frames 10 --data-dir "$dir/busy" >"$dir/third.txt" 2>&1 ||
  { cat "$dir/third.txt"; fail "a killed game left its lock behind"; }

# --- numbers out of range ---
for args in "--level 999" "--level -1" "--level abc" "--frames -3"; do
  mkdir -p "$dir/range"
  # shellcheck disable=SC2086
  "$bin" --headless $args --data-dir "$dir/range" >"$dir/out.txt" 2>&1
  rc=$?
  [ $rc -eq 2 ] || { cat "$dir/out.txt"; fail "$args: exit $rc, wanted 2"; }
  grep -q "is not a whole number from 0 to" "$dir/out.txt" || { cat "$dir/out.txt"; fail "$args: no range said"; }
  [ "$(wc -c <"$dir/out.txt")" -lt 200 ] || fail "$args: the message is too long"
  [ -z "$(ls -A "$dir/range")" ] || fail "$args: something was written: $(ls -A "$dir/range")"
done

# --- no reachable display ---
# Mesa and X11, loaded by SDL inside the program, leave allocations that leak reports cannot even
# name (as in the windowed smoke test); the game's own leaks are checked by the headless runs.
gl_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(
  export ASAN_OPTIONS=$gl_asan
  unset SDL_VIDEODRIVER WAYLAND_DISPLAY
  export DISPLAY=:59731
  timeout 20 "$bin" --data-dir "$dir/nodisplay" --frames 100000 >"$dir/out.txt" 2>&1
  echo $? >"$dir/rc"
)
rc=$(cat "$dir/rc")
cat "$dir/out.txt"
[ "$rc" -eq 1 ] || fail "a dead DISPLAY: exit $rc, wanted 1"
[ "$(grep -c '^truckyard: ' "$dir/out.txt")" -eq 1 ] || fail "a dead DISPLAY: not one line of ours"
grep -q "^truckyard: cannot open a window: no display could be reached (DISPLAY=:59731).*truckyard --help" \
  "$dir/out.txt" || fail "a dead DISPLAY: the message does not say what and where help is"
[ -e "$dir/nodisplay/prefs.json" ] && fail "a dead DISPLAY: the save was written"
# Asked for by name, the offscreen driver is fine (tests and benchmarks use it).
ASAN_OPTIONS=$gl_asan SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 timeout 60 "$bin" --data-dir "$dir/offscreen" --frames 3 \
  >"$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; fail "SDL_VIDEODRIVER=offscreen was refused"; }

# --- time stamps in the log file ---
grep -Eq '^\[ *[0-9]+\.[0-9]{3}\] Truckyard: starting' "$dir/offscreen/truckyard.log" ||
  { head -3 "$dir/offscreen/truckyard.log"; fail "the log file's lines carry no time since the start"; }
echo "desktop-start: ok"
