#!/usr/bin/env bash
# What the real program refuses before anything runs, and the limits of a run:
#  - a truck catalogue or settings.json that cannot be used: exit 2 with the file and the reason;
#  - a catalogue of one or seven trucks plays through the garage and a level;
#  - an empty scenario file or a directory: exit 2;
#  - a scenario past --timeout: exit 1 naming the limit, however many frames it asked for;
#  - the terminal shows warnings and errors only, unless --verbose; the log file keeps info lines.
set -u
bin=$1
src_assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "refused-at-start: $*"; exit 1; }

expect_exit() {  # $1: wanted code, $2: text the output must hold, rest: environment and command
  local want=$1 text=$2 rc
  shift 2
  env "$@" >"$dir/out.txt" 2>&1
  rc=$?
  cat "$dir/out.txt"
  [ $rc -eq "$want" ] || fail "exit $rc, wanted $want: $*"
  [ -z "$text" ] || grep -qF -- "$text" "$dir/out.txt" || fail "no '$text' in the output of: $*"
}

printf 'launch\nframes 2\n' > "$dir/ok.scn"

cp -r "$src_assets" "$dir/assets"
printf '{"trucks": []}' > "$dir/assets/trucks.json"
expect_exit 2 "trucks.json: /trucks: the catalogue has no trucks" TY_ASSETS="$dir/assets" \
  "$bin" --headless --scenario "$dir/ok.scn" --data-dir "$dir/d1"

# One or seven trucks work everywhere: the garage pages through them and a level is played with
# a stored truck index past the list (checked, truck 0).
cat > "$dir/garage.scn" <<'SCN'
setting ads manual
launch
wait-until MainMenu.MainPanel active 10
frames 2
tap PlayButton
wait 1
tap GarageManager.nextButton
wait 1
tap GarageManager.nextButton
wait 1
call GarageManager.OnPreviousButtonClicked
wait 1
call GarageManager.OnPreviousButtonClicked
wait 1
expect-field GarageManager.selectedTruck 0
tap equipButtonImg
tap CareerButton
tap LevelManager.LevelButtons[0]
wait-until GameManager.gamePlayPanel active 15
expect-no-errors
SCN
cat > "$dir/level.scn" <<'SCN'
setting ads manual
set-pref selectedtruck int 7
setting start-level 0
setting ads manual
launch
wait-until GameManager.gamePlayPanel active 15
frames 2
expect-field GameManager.currentTruckIndex 0
autopilot 90
expect-log "autopilot: won"
SCN
for n in 1 7; do
  rm -rf "$dir/assets" && cp -r "$src_assets" "$dir/assets"
  python3 -c "import json,sys; d=json.load(open(sys.argv[1])); d['trucks']=d['trucks'][:$n]; json.dump(d,open(sys.argv[1],'w'))" \
    "$dir/assets/trucks.json"
  for scn in garage level; do
    expect_exit 0 "scenario: passed" TY_ASSETS="$dir/assets" "$bin" --headless --scenario "$dir/$scn.scn" \
      --data-dir "$dir/$scn$n"
  done
done

rm -rf "$dir/assets" && cp -r "$src_assets" "$dir/assets"
sed -i 's/"window_width": 1280/"window_width": "wide"/' "$dir/assets/settings.json"
expect_exit 2 "setting 'window_width' must be an int, not a string" TY_ASSETS="$dir/assets" \
  "$bin" --headless --frames 1 --data-dir "$dir/d2"
sed -i '/"music"/d' "$dir/assets/settings.json"
expect_exit 2 "setting 'music' (bool) is missing" TY_ASSETS="$dir/assets" "$bin" --headless --frames 1 --data-dir "$dir/d2"

: > "$dir/empty.scn"
expect_exit 2 "the file has no commands" "$bin" --headless --scenario "$dir/empty.scn" --data-dir "$dir/d3"
expect_exit 2 "not a regular file" "$bin" --headless --scenario "$dir" --data-dir "$dir/d3"

printf 'launch\nframes 9223372036854775807\n' > "$dir/forever.scn"
start=$(date +%s)
expect_exit 1 "forever.scn:2: the run passed its wall-clock limit of 2 s (--timeout)" \
  "$bin" --headless --scenario "$dir/forever.scn" --data-dir "$dir/d4" --timeout 2
[ $(( $(date +%s) - start )) -lt 30 ] || fail "--timeout 2 took more than 30 s"

expect_exit 0 "" "$bin" --headless --frames 30 --data-dir "$dir/d5"
grep -q "Truckyard: starting" "$dir/out.txt" && fail "an info line reached the terminal without --verbose"
grep -q "Truckyard: starting" "$dir/d5/truckyard.log" || fail "the log file lost the info lines"
expect_exit 0 "Truckyard: starting" "$bin" --headless --frames 30 --data-dir "$dir/d6" --verbose
echo "refused-at-start: ok"
