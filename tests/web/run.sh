#!/usr/bin/env bash
# The browser build's tests (scripts/test --web runs this once both builds are made):
#  1. node runs the 48-level autoplay with the web build; its table must equal the native one;
#  2. the native build draws drive_level1.scn under Xvfb, for the page's picture to be compared;
#  3. the site is served by a plain static server on loopback and tests/web/site.test.js plays it
#     in headless Chromium on a phone's viewport.
# Usage: tests/web/run.sh NATIVE_BINARY SITE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
native=$(realpath "$1")
site=$(realpath "$2")
cache=${TY_WEB_CACHE:-$HOME/.cache/truckyard-web}
work=$(mktemp -d /tmp/truckyard-web-test-XXXXXX)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "web: autoplay of every level under node, against the native table"
"$native" --autoplay --headless --data-dir "$work/native-data" >"$work/native-autoplay.txt" || true
node "$here/../../web/node-run.js" "$site" --autoplay >"$work/web-autoplay.txt" || true
if ! diff -u "$work/native-autoplay.txt" "$work/web-autoplay.txt"; then
  echo "web: the autoplay table under node differs from the native one" >&2
  exit 1
fi
grep "levels won" "$work/web-autoplay.txt"

echo "web: the native picture of drive_level1.scn"
(cd "$work" && TY_RENDER_SCALE=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$native" --scenario "$here/drive_level1.scn" \
   --window 1688x780 --data-dir "$work/picture-data" >"$work/native-picture.log" 2>&1) ||
  { cat "$work/native-picture.log"; exit 1; }

port=$((8100 + RANDOM % 800))
python3 "$here/../../web/serve.py" "$site" "$port" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  curl -sf -o /dev/null "http://127.0.0.1:$port/index.html" && break
  sleep 0.1
done

echo "web: the site in headless Chromium"
TY_SITE_URL="http://127.0.0.1:$port/" TY_NATIVE_PICTURE="$work/drive_level1.png" TY_OUT="$work" \
TY_PLAYWRIGHT="$cache/node/node_modules/playwright-core" TY_CHROMIUM="$(command -v chromium)" \
  node --test --test-concurrency=2 "$here/site.test.js"
