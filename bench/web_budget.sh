#!/usr/bin/env bash
# The browser build's budgets, printed (never a pass or fail): wasm and data sizes gzipped, the
# first frame's time from page load on loopback, and the frame rate of level 1 on a phone's
# viewport (844 x 390, device pixel ratio 2) in headless Chromium, which draws with SwiftShader.
# Usage: bench/web_budget.sh [SITE_DIR]   (default build/web/site; scripts/web --build makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(realpath "${1:-build/web/site}")
cache=${TY_WEB_CACHE:-$HOME/.cache/truckyard-web}
kib() { echo "$(( ($1 + 512) / 1024 )) KiB"; }
for f in truckyard.wasm truckyard.data truckyard.js; do
  raw=$(stat -c %s "$site/$f")
  gz=$(gzip -9 -c "$site/$f" | wc -c)
  printf '%-16s %10s   gzip %10s\n' "$f" "$(kib "$raw")" "$(kib "$gz")"
done
echo "budgets: wasm <= 1536 KiB gzip, data <= 512 KiB gzip, first frame <= 1000 ms"

port=$((8100 + RANDOM % 800))
python3 web/serve.py "$site" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -sf -o /dev/null "http://127.0.0.1:$port/index.html" && break; sleep 0.1; done

TY_CHROMIUM="$(command -v chromium)" TY_URL="http://127.0.0.1:$port/" TY_PLAYWRIGHT="$cache/node/node_modules/playwright-core" node - <<'JS'
const { chromium } = require(process.env.TY_PLAYWRIGHT);
(async () => {
  const browser = await chromium.launch({ executablePath: process.env.TY_CHROMIUM,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'] });
  const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(process.env.TY_URL + 'index.html?no-sw&args=--set,ads=manual');
    await page.waitForFunction(() => window.tyFirstFrame, null, { timeout: 30000 });
    firsts.push(await page.evaluate(() => window.tyFirstFrame));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame from page load: median ${firsts[2].toFixed(0)} ms (of 5: ${firsts.map((f) => f.toFixed(0)).join(', ')})`);
  for (const [what, args] of [['menu', '--set,ads=manual'], ['level 1', '--set,ads=manual,--level,0']]) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(process.env.TY_URL + 'index.html?no-sw&args=' + args);
    await page.waitForTimeout(6000);  // loaded, and the render scale chosen from the frame times
    const f0 = await page.evaluate(() => window.tyFrames);
    await page.waitForTimeout(5000);
    const f1 = await page.evaluate(() => window.tyFrames);
    console.log(`${what}: ${((f1 - f0) / 5).toFixed(1)} frames a second (SwiftShader, 1688 x 780 pixels)`);
    await context.close();
  }
  await browser.close();
})();
JS
