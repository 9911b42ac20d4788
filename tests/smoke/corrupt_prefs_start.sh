#!/usr/bin/env bash
# A damaged preference file: the real program moves it aside byte for byte, logs an error, starts
# with an empty store, and plays on.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '{"format": "truckyard-prefs", "version": 1, "values": [{"key": "coins", "ty' > "$dir/prefs.json"
cp "$dir/prefs.json" "$dir/original"
cat > "$dir/check.scn" <<'SCN'
launch
expect-log "error: "
wait-until MainMenu.MainPanel active 10
frames 2
expect-text MainMenu.coinsamount[0] "0"
expect-pref coins absent
call CashManager.CashCredit 30
expect-saved coins 30
SCN
"$bin" --headless --scenario "$dir/check.scn" --data-dir "$dir" >"$dir/out.txt" 2>&1
rc=$?
cat "$dir/out.txt"
[ $rc -eq 0 ] || { echo "corrupt-prefs: the run failed ($rc)"; exit 1; }
grep -q '^error: .*corrupt' "$dir/out.txt" || { echo "corrupt-prefs: no error naming the damage was logged"; exit 1; }
kept=$(ls "$dir"/prefs.json.corrupt-* 2>/dev/null | head -n 1)
[ -n "$kept" ] || { echo "corrupt-prefs: the damaged file was not kept aside"; exit 1; }
cmp -s "$kept" "$dir/original" || { echo "corrupt-prefs: the kept file differs from the damaged one"; exit 1; }
echo "corrupt-prefs: ok"
