#!/usr/bin/env bash
# --replay through the real program: a win recorded by a scenario plays back headless to the
# recorded outcome (exit 0, the outcome line); in another world (the real course instead of the
# test course it was recorded on) it diverges (exit 1); a damaged file, or one of a level the
# courses do not have, is refused (exit 2).
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; cat "$dir/out.txt" 2>/dev/null; exit 1; }
cat > "$dir/win.scn" <<'SCN'
setting ads manual
setting start-level 0
setting test-courses true
launch
wait-until GameManager.gamePlayPanel active 10
frames 2
tap GameManager.start_OffButton
key Up 3
wait-until GameManager.levelCompletePanel active 10
SCN
"$bin" --headless --scenario "$dir/win.scn" --data-dir "$dir/data" >"$dir/out.txt" 2>&1 || fail "the recording scenario"
file="$dir/data/replays/level-01.tyreplay"
[ -f "$file" ] || fail "no best attempt was kept"

"$bin" --headless --replay "$file" --set test_courses=true >"$dir/out.txt" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the replay exited $rc"
grep -Eq '^replay: won level 1 truck 1 in [0-9.]+ s, 0 lives lost$' "$dir/out.txt" || fail "no outcome line"

"$bin" --headless --replay "$file" >"$dir/out.txt" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "a replay on another course exited $rc, not 1"
grep -q 'diverged' "$dir/out.txt" || fail "the divergence is not named"

# The same attempt said to be of level 5, which the three test courses do not have: refused, not
# played on another level. (The level is at byte 8; the FNV-1a checksum closes the file.)
python3 - "$file" "$dir/level5.tyreplay" <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], 'rb').read())
b[8:12] = struct.pack('<i', 4)
h = 1469598103934665603
for x in b[:-8]:
    h = ((h ^ x) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
b[-8:] = struct.pack('<Q', h)
open(sys.argv[2], 'wb').write(b)
PY
"$bin" --headless --replay "$dir/level5.tyreplay" --set test_courses=true >"$dir/out.txt" 2>&1
rc=$?
[ $rc -eq 2 ] || fail "a replay of a level the test courses lack exited $rc, not 2"
grep -q 'level 5 or truck 1 is not in this game' "$dir/out.txt" || fail "the missing level is not named"

head -c 50 "$file" > "$dir/cut.tyreplay"
"$bin" --headless --replay "$dir/cut.tyreplay" >"$dir/out.txt" 2>&1
rc=$?
[ $rc -eq 2 ] || fail "a truncated file exited $rc, not 2"
grep -q 'truncated' "$dir/out.txt" || fail "the reason is not named"
"$bin" --headless --replay "$dir/absent.tyreplay" >"$dir/out.txt" 2>&1
[ $? -eq 2 ] || fail "an absent file is not exit 2"
echo "PASS"
