// The browser build in a real browser: Debian's Chromium, headless, driven by playwright-core, on
// a phone's viewport (844 x 390 CSS pixels, device pixel ratio 2, touch). Run by tests/web/run.sh,
// which serves the site on loopback and makes the native pictures compared here.
//   TY_SITE_URL        the served site, e.g. http://127.0.0.1:8091/
//   TY_NATIVE_PICTURE  the native build's picture of drive_level1.scn
//   TY_PLAYWRIGHT      playwright-core's folder
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { chromium } = require(process.env.TY_PLAYWRIGHT);

const site = process.env.TY_SITE_URL;
const here = __dirname;
const e2e = path.join(here, '..', 'e2e');
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

let browser;
test.before(async () => {
  // Playwright adds --no-sandbox itself when run as root; SwiftShader draws WebGL without a GPU.
  browser = await chromium.launch({ executablePath: process.env.TY_CHROMIUM || 'chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'] });
});
test.after(async () => { if (browser) await browser.close(); });

// A fresh phone (its own IndexedDB) with the page's log collected.
async function openPhone(t) {
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  const page = await context.newPage();
  page.log = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.log.push('pageerror: ' + e.message));
  return page;
}

// The page with the game's options; files (name -> text) are put in its file system first.
async function load(page, args, files = {}, env = {}) {
  if (!page.filesGiven) await page.addInitScript(({ files, env }) => {
    window.tyPreRun = [function(Module) {
      Object.assign(Module.ENV, env);
      for (const [name, text] of Object.entries(files)) {
        Module.FS.mkdirTree(name.substring(0, name.lastIndexOf('/')));
        Module.FS.writeFile(name, text);
      }
    }];
  }, { files, env });
  page.filesGiven = true;
  const query = 'no-sw' + (args.length ? '&args=' + args.map(encodeURIComponent).join(',') : '');
  await page.goto(site + 'index.html?' + query);
}

// Runs until the game's program has ended; its exit code.
async function exitCode(page, seconds = 120) {
  await page.waitForFunction(() => window.tyExitCode !== undefined, null, { timeout: seconds * 1000 });
  return page.evaluate(() => window.tyExitCode);
}

// Waits for the saves' copy to IndexedDB to be written and idle.
async function savesWritten(page) {
  await page.waitForFunction(() => Module.tySaves && Module.tySaves.synced > 0 && !Module.tySaves.syncing,
    null, { timeout: 10000 });
}

// Pixels of PNG pictures, read in the page (no image library needed here).
async function pixels(page, pngs, scale = 1) {
  return page.evaluate(async ({ pngs, scale }) => {
    const out = [];
    for (const b64 of pngs) {
      const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
      const bitmap = await createImageBitmap(blob);
      const w = Math.max(1, Math.round(bitmap.width * scale)), h = Math.max(1, Math.round(bitmap.height * scale));
      const c = new OffscreenCanvas(w, h);
      const g = c.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(bitmap, 0, 0, w, h);
      out.push({ w, h, data: Array.from(g.getImageData(0, 0, w, h).data) });
    }
    return out;
  }, { pngs: pngs.map((p) => p.toString('base64')), scale });
}

// Mean absolute difference of two same-sized pictures (0..255), and the share of pixels that
// differ by more than `far` in some channel.
function difference(a, b, far = 64) {
  assert.strictEqual(a.w, b.w);
  assert.strictEqual(a.h, b.h);
  let sum = 0, farPixels = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let most = 0;
    for (let k = 0; k < 3; ++k) {
      const d = Math.abs(a.data[i + k] - b.data[i + k]);
      sum += d;
      most = Math.max(most, d);
    }
    if (most > far) ++farPixels;
  }
  return { mean: sum / (a.data.length / 4 * 3), far: farPixels / (a.data.length / 4) };
}

// The worst mean difference over a grid of cells (cols x rows): a wrong colour or a misplaced
// panel is local, and a whole picture's mean would hide it. The outer `margin` columns are left
// out: the trees cut by the screen's sides rasterise differently in every GL.
function worstCell(a, b, cols = 32, rows = 16, margin = 3) {
  let worst = 0;
  for (let cy = 0; cy < rows; ++cy)
    for (let cx = margin; cx < cols - margin; ++cx) {
      const x0 = Math.floor(cx * a.w / cols), x1 = Math.floor((cx + 1) * a.w / cols);
      const y0 = Math.floor(cy * a.h / rows), y1 = Math.floor((cy + 1) * a.h / rows);
      let sum = 0, n = 0;
      for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x) {
          const i = (y * a.w + x) * 4;
          for (let k = 0; k < 3; ++k) sum += Math.abs(a.data[i + k] - b.data[i + k]);
          n += 3;
        }
      worst = Math.max(worst, sum / n);
    }
  return worst;
}

function pixelAt(p, x, y) {
  const i = (Math.round(y) * p.w + Math.round(x)) * 4;
  return [p.data[i], p.data[i + 1], p.data[i + 2]];
}

// A screenshot of the page. Headless Chromium now and then answers "Unable to capture
// screenshot" while a frame is being composited (seen with two pages drawing at once): try again.
async function shoot(page, options = {}) {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await page.screenshot(options);
    } catch (e) {
      if (attempt >= 5 || !/Unable to capture screenshot/.test(String(e && e.message))) throw e;
      await page.waitForTimeout(100 * attempt);
    }
  }
}

async function waitForColour(page, x, y, isIt, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const [shot] = await pixels(page, [await shoot(page)], 0.5);
    if (isIt(pixelAt(shot, x, y))) return shot;
    if (Date.now() > end) assert.fail(`no such colour at ${x},${y} after ${seconds} s: ${pixelAt(shot, x, y)}\n` +
                                      page.log.slice(-20).join('\n'));
    await page.waitForTimeout(250);
  }
}

// Touch points by CSS pixel through the browser's own touch input (several fingers at once).
async function touch(page, type, points) {
  if (!page.cdp) page.cdp = await page.context().newCDPSession(page);  // one, so touches carry on
  await page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y, id]) => ({ x, y, id })) });
}

const yellow = ([r, g, b]) => r > 200 && g > 140 && g < 220 && b < 90;
const red = ([r, g, b]) => r > 180 && g < 120 && b < 120;
const green = ([r, g, b]) => g > 60 && g > r + 30 && g > b + 20;

test('boots to the main menu on a phone', async (t) => {
  const page = await openPhone(t);
  await load(page, ['--set', 'ads=manual']);
  // PLAY, in the middle of the menu.
  await waitForColour(page, 330, 270, yellow, 30);
  assert.deepStrictEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [1688, 780]);
  assert.ok(!page.log.some((l) => /pageerror|Aborted|error:/i.test(l)), page.log.join('\n'));
});

test('plays level 1 by touch: the engine, then gas held with one finger while another steers', async (t) => {
  const page = await openPhone(t);
  await load(page, ['--set', 'ads=manual', '--level', '0']);
  const gas = [790, 315], engine = [632, 342], left = [56, 334], speed = { x: 175, y: 15, width: 85, height: 28 };
  await waitForColour(page, ...engine, red, 30);  // the HUD is up, the engine off
  const speedShot = async () => shoot(page, { clip: speed });
  // Held for a while: a slow frame must see the finger down and, later, up.
  await touch(page, 'touchStart', [[...engine, 1]]);
  await page.waitForTimeout(300);
  await touch(page, 'touchEnd', []);
  await waitForColour(page, ...engine, green, 20);  // running
  const standing = await speedShot();
  const before = await shoot(page);
  // Until the speedometer moves (machines differ in how fast they draw).
  const changes = async (from, seconds) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const now = await speedShot();
      const [a, b] = await pixels(page, [from, now]);
      if (difference(a, b, 24).far > 0.02) return now;
      if (Date.now() > end) return null;
      await page.waitForTimeout(200);
    }
  };
  await touch(page, 'touchStart', [[...gas, 2]]);
  const rolling = await changes(standing, 20);
  assert.ok(rolling, 'the speed did not change with the gas held');
  // A second finger steers while the first still holds the gas: the speed goes on rising.
  await touch(page, 'touchStart', [[...gas, 2], [...left, 3]]);
  const stillRolling = await changes(rolling, 20);
  await page.waitForTimeout(500);
  const after = await shoot(page);
  await touch(page, 'touchEnd', []);
  for (const [name, png] of Object.entries({ standing, rolling, stillRolling, before, after }))
    if (png) fs.writeFileSync(path.join(process.env.TY_OUT || '/tmp', `web-touch-${name}.png`), png);
  assert.ok(stillRolling, 'the speed stopped changing once a second finger steered');
  const [b, a] = await pixels(page, [before, after]);
  assert.ok(difference(b, a).mean > 8, 'the view did not move');
  assert.ok(!page.log.some((l) => /pageerror|Aborted/i.test(l)), page.log.join('\n'));
});

test('draws level 1 as the native build does (same scenario, tolerant comparison)', async (t) => {
  const page = await openPhone(t);
  const scn = fs.readFileSync(path.join(here, 'drive_level1.scn'), 'utf8');
  // Full-size 3D on both sides (tests/web/run.sh draws the native picture so too): the page's
  // automatic scale would otherwise follow this machine's speed.
  await load(page, ['--scenario', '/tests/drive_level1.scn'], { '/tests/drive_level1.scn': scn },
             { TY_RENDER_SCALE: '1' });
  assert.strictEqual(await exitCode(page), 0, page.log.join('\n'));
  const drawn = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/drive_level1.png'))));
  fs.writeFileSync(path.join(process.env.TY_OUT || '/tmp', 'web-drive_level1.png'), drawn);
  const native = fs.readFileSync(process.env.TY_NATIVE_PICTURE);
  const [w, n] = await pixels(page, [drawn, native], 0.5);
  const d = difference(w, n);
  d.worstCell = worstCell(w, n);
  t.diagnostic(`mean difference ${d.mean.toFixed(2)}, far pixels ${(d.far * 100).toFixed(2)} %, ` +
               `worst cell ${d.worstCell.toFixed(2)}`);
  // Two rasterisers (SwiftShader, llvmpipe) differ at edges: measured mean 1.3, far 0.2 %, worst
  // cell 13. Built without -fno-optimize-sibling-calls (clang 14's tail-call miscompile: the
  // truck's cab drawn teal instead of yellow), the worst cell is 20: the bound sits between.
  assert.ok(d.mean < 6 && d.far < 0.03 && d.worstCell < 16.5,
            `the page's picture is not the native one: ${JSON.stringify(d)}`);
});

// Scenario files run in the page headless, each a fresh start of the program; follow-up runs
// (NAME.run2.scn) start again after a reload in the same browser, with the saves in IndexedDB.
const scenarios = ['level/complete_summary.scn', 'level/win_no_life_lost.scn', 'level/pause_resume.scn',
  'level/gear_selector.scn', 'level/tutorial_level0.scn', 'menu', 'core', 'ads'];

// Known to differ in the browser build, reported as to-do until each is found: a knocked
// test-course cone (a light dynamic body) ends no life there, where it does natively; and below.
const knownDifferent = { 'ads/revive_nothing_ready.scn': 'cone contact', 'ads/revive_video_network.scn': 'cone contact',
  // Passes, then the program's exit faults in a static destructor (Application's state: a string
  // whose pointer was overwritten). Seen since the level-run refactor landed; not found yet.
  'ads/house_ad_taps.scn': 'memory fault at exit' };

// Played natively on other assets (every house-ad address set; tests/CMakeLists.txt): the
// site ships only its own.
const otherAssets = { 'ads/fresh_install_store.scn': 'needs the configured-address assets',
  'ads/test_mode_store.scn': 'needs the configured-address assets' };

function scenarioFiles(entry) {
  const full = path.join(e2e, entry);
  if (fs.statSync(full).isDirectory())
    return fs.readdirSync(full).filter((f) => f.endsWith('.scn') && !/\.run\d+\.scn$/.test(f)).sort()
      .map((f) => path.join(entry, f));
  return [entry];
}

for (const entry of scenarios) {
  for (const scn of fs.existsSync(path.join(e2e, entry)) ? scenarioFiles(entry) : []) {
    test(`scenario ${scn} in the page`, { todo: knownDifferent[scn], skip: otherAssets[scn] }, async (t) => {
      const page = await openPhone(t);
      const dir = path.dirname(scn);
      const files = {};
      for (const f of fs.readdirSync(path.join(e2e, dir)))
        if (fs.statSync(path.join(e2e, dir, f)).isFile())
          files[`/tests/${dir}/${f}`] = fs.readFileSync(path.join(e2e, dir, f), 'utf8');
      const want = scn.endsWith('.fails.scn') ? 1 : scn.endsWith('.broken.scn') ? 2 : 0;
      const runs = [scn];
      for (let n = 2; fs.existsSync(path.join(e2e, scn.replace(/\.scn$/, `.run${n}.scn`))); ++n)
        runs.push(scn.replace(/\.scn$/, `.run${n}.scn`));
      for (let i = 0; i < runs.length; ++i) {
        if (i > 0) await savesWritten(page);
        page.log.length = 0;
        await load(page, ['--headless', '--scenario', `/tests/${runs[i]}`], files);
        const code = await exitCode(page);
        const expected = i === runs.length - 1 ? want : 0;
        assert.strictEqual(code, expected, `${runs[i]} ended with ${code}:\n` + page.log.slice(-40).join('\n'));
      }
    });
  }
}
