#!/usr/bin/env bash
# The real program against a loopback HTTP server that serves a remote-configuration document
# and two house pictures: start, fetch, copy, a placement switched off, the pictures downloaded
# and shown in the house images.
set -eu
bin=$1
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/www" "$work/data"

# Two small PNG pictures, written by hand (stdlib only).
python3 - "$work/www" <<'PY'
import struct, sys, zlib
def png(path, w, h, rgb):
    raw = b''.join(b'\x00' + bytes(rgb) * w for _ in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)
png(sys.argv[1] + '/banner.png', 320, 50, (30, 160, 90))
png(sys.argv[1] + '/rect.png', 250, 200, (200, 60, 40))
PY

# A free port: bind to 0 and read it back, then serve from it.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
base="http://127.0.0.1:$port"
cat > "$work/www/config.json" <<JSON
{"SettingPanel": "false", "BannerURL": "$base/banner.png", "RectURL": "$base/rect.png"}
JSON
(cd "$work/www" && exec python3 -m http.server "$port" --bind 127.0.0.1) >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('$base/config.json')" 2>/dev/null && break
  sleep 0.1
done

cat > "$work/live.scn" <<SCN
setting ads manual
setting remote-config-url $base/config.json
launch
wait-log "Fetch completed successfully!" 30
frames 2
expect-pref SettingPanel false
expect-saved BannerURL $base/banner.png
expect-pref RectURL $base/rect.png
wait-until MainMenu.MainPanel active 10
wait-log "house ad $base/banner.png shown in HouseBanner" 30
wait-log "house ad $base/rect.png shown in HouseRect1" 30
expect-active HouseBannerTitle false
tap SettingsButton
expect-field AdsManager.showAdmobInsterstitial false
expect-shown house-banner true
expect-shown house-rect true
expect-log "Logging an Event: Settingpanel"
expect-no-errors
SCN
"$bin" --headless --scenario "$work/live.scn" --data-dir "$work/data"
# The events went to the analytics sink as JSON lines, with the session and the user id set by
# the analytics start-up that followed the fetch.
grep -q '"name":"Settingpanel"' "$work/data/analytics.jsonl" || { echo "no Settingpanel event in analytics.jsonl" >&2; exit 1; }
grep '"name":"Settingpanel"' "$work/data/analytics.jsonl" | grep -q '"user_id":"uber_user_510"' ||
  { echo "the Settingpanel event carries no user id" >&2; cat "$work/data/analytics.jsonl" >&2; exit 1; }
