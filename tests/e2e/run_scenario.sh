#!/usr/bin/env bash
# Runs one scenario through the real program, headless, in a fresh data directory.
#   NAME.scn           must pass (exit 0)
#   NAME.fails.scn     must stop at a failed expectation (exit 1)
#   NAME.broken.scn    must be refused as unrunnable (exit 2)
# Follow-up runs NAME.run2.scn, NAME.run3.scn, ... then play in the same data directory, as a
# second start of the program would. A scenario with the line "# check: runs-identically" is
# played twice, each in a fresh directory, and both outputs must be byte for byte the same.
set -u
bin=$1
scn=$2
want=0
case "$scn" in
  *.fails.scn) want=1 ;;
  *.broken.scn) want=2 ;;
esac

run_all() {  # $1: data dir; prints the combined output
  local dir=$1 rc n base
  "$bin" --headless --scenario "$scn" --data-dir "$dir"
  rc=$?
  [ $rc -eq 0 ] || return $rc
  base=${scn%.scn}
  n=2
  while [ -f "$base.run$n.scn" ]; do
    "$bin" --headless --scenario "$base.run$n.scn" --data-dir "$dir" || return $?
    n=$((n + 1))
  done
  return 0
}

d1=$(mktemp -d)
d2=$(mktemp -d)
trap 'rm -rf "$d1" "$d2"' EXIT
out1=$(run_all "$d1")
rc=$?
printf '%s\n' "$out1"
if [ $rc -ne $want ]; then
  echo "run_scenario: $scn exited $rc, expected $want" >&2
  exit 1
fi
if grep -q '^# check: runs-identically' "$scn"; then
  out2=$(run_all "$d2")
  if [ "$out1" != "$out2" ]; then
    echo "run_scenario: $scn printed different output on a second run:" >&2
    diff <(printf '%s\n' "$out1") <(printf '%s\n' "$out2") >&2
    exit 1
  fi
fi
exit 0
