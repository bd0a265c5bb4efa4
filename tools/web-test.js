// The web page's test in real browsers: Debian's Chromium (over its DevTools protocol) and
// Firefox ESR (over WebDriver BiDi), headless but for one check, driven by Puppeteer
// (puppeteer-core, which brings no browser of its own). Run by tools/web-test.sh, which builds the page and the native
// program first. Each browser gets the same checks, with a fresh profile:
//
// - Script runs: the page runs a script from its address; every picture its "shot" commands
//   take holds the same colour indices as the headless program's PNGs of the same script.
// - Loading: a page whose WebAssembly is missing says so in plain words.
// - The start screen: the game waits for a click, which starts the sound with the credits' tune.
// - The sound's lead stays near its target after stalls of the page.
// - Real input: keys, clicks (also of a few milliseconds) and taps answered as the headless
//   program answers them; F12's download; a lone Alt kept from the browser; a still layout;
//   the game's clock in step with real time; the sound resting at the title.
// - In a window (headed, on a virtual X display of its own, with keys pressed through the X
//   server): after F12 the keys still reach the game and the page keeps its layout.
// - Saved quests: a save survives a reload and a restart of the server; two tabs never undo
//   each other's save; with the browser's storage blocked the player is told; the saved quest
//   goes out as a file and comes in from one.
// - Offline: after a first load, the page loads and plays with the server stopped; the manifest
//   and the icons are there.
// - Figures: the CPU of the browser's processes (from /proc) beside a blank page, at the title
//   and on the voyage with its tune.
//
// Usage: node web-test.js SITE_FOLDER NATIVE_PROGRAM DATA_FOLDER SCRIPTS_FOLDER
//   TIDEWOLF_BROWSERS="chromium firefox" (the default) chooses the browsers;
//   TIDEWOLF_CPU_BEFORE=SITE measures another build's page (an older one) beside this one;
//   TIDEWOLF_TABS_BEFORE=SITE plays the two tabs on another build's page, where the save must be
//   lost (an older page that stored its whole folder on leaving).
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { serve, DEFAULT_PORT } = require('./web-serve.js');

const [site, program, dataFolder, scriptsFolder] = process.argv.slice(2).map((a) => path.resolve(a));
if (!scriptsFolder) {
  console.error('usage: node web-test.js SITE NATIVE_PROGRAM DATA_FOLDER SCRIPTS_FOLDER');
  process.exit(2);
}
// TIDEWOLF_ONLY="saved quests,touch,figures" runs only those steps (while working on them).
const ONLY = process.env.TIDEWOLF_ONLY ? process.env.TIDEWOLF_ONLY.split(',') : null;
const BROWSERS = (process.env.TIDEWOLF_BROWSERS || 'chromium firefox').split(/\s+/).filter(Boolean);

let passed = 0;
let failed = 0;
let prefix = '';
function check(ok, what) {
  if (ok) {
    passed += 1;
    console.log(`ok: ${prefix}${what}`);
  } else {
    failed += 1;
    console.log(`FAILED: ${prefix}${what}`);
  }
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// The colour indices of an 8-bit paletted PNG, as the headless "shot" writes it.
function pngIndices(file) {
  const bytes = fs.readFileSync(file);
  let at = 8;
  let width = 0;
  let height = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3) throw new Error(`${file}: not an 8-bit paletted PNG`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; ++x) {
      const v = raw[y * (width + 1) + 1 + x];
      const left = x > 0 ? out[y * width + x - 1] : 0;
      const up = y > 0 ? out[(y - 1) * width + x] : 0;
      const upLeft = x > 0 && y > 0 ? out[(y - 1) * width + x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      out[y * width + x] = (v + predicted) & 0xff;
    }
  }
  return { width, height, indices: out };
}

function samePicture(a, b) {
  if (!a || !b || a.width !== b.width || a.height !== b.height) return false;
  for (let i = 0; i < a.indices.length; ++i) if (a.indices[i] !== b.indices[i]) return false;
  return true;
}

function differingPixels(a, b) {
  if (!a || !b || a.width !== b.width || a.height !== b.height) return 'sizes differ';
  let n = 0;
  for (let i = 0; i < a.indices.length; ++i) if (a.indices[i] !== b.indices[i]) ++n;
  return `${n} pixels differ`;
}

function freshDataFolder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tidewolf-web-'));
  for (const f of fs.readdirSync(dataFolder)) fs.copyFileSync(path.join(dataFolder, f), path.join(dir, f));
  return dir;
}

// Runs the native program headless on a script in a fresh copy of the data files (or in
// `folder` when given); returns the folder.
function headlessRun(scriptText, folder) {
  const dir = folder || freshDataFolder();
  fs.writeFileSync(path.join(dir, 'run.script'), scriptText);
  execFileSync(program, ['--headless', '--script', 'run.script'], { cwd: dir, stdio: 'inherit' });
  return dir;
}

function shotNames(scriptText) {
  return [...scriptText.matchAll(/^\s*shot\s+(\S+)/gm)].map((m) => m[1]);
}

function readScript(name) {
  return fs.readFileSync(path.join(scriptsFolder, name), 'utf8');
}

// What the headless program's shots of a script are, by name.
function expectedShots(scriptText) {
  const folder = headlessRun(scriptText);
  const shots = Object.fromEntries(shotNames(scriptText).map((s) => [s, pngIndices(path.join(folder, s))]));
  fs.rmSync(folder, { recursive: true, force: true });
  return shots;
}

function onPath(...names) {
  for (const name of names) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  return null;
}

// The page's server, as a player runs it: node web-serve.js SITE on a port of its own.
class Server {
  static async start(folder, port) {
    const env = { ...process.env, TIDEWOLF_PORT: String(port) };
    if (port === undefined) delete env.TIDEWOLF_PORT;
    const child = spawn(process.execPath, [path.join(__dirname, 'web-serve.js'), folder],
      { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    child.stdout.on('data', (d) => (said += d));
    child.stderr.on('data', (d) => (said += d));
    const exited = new Promise((resolve) => child.once('exit', (code) => resolve(code)));
    const end = Date.now() + 10000;
    while (!/served at http:\/\/127\.0\.0\.1:(\d+)\//.test(said)) {
      const code = await Promise.race([exited, sleep(50).then(() => undefined)]);
      if (code !== undefined) return { child: null, said, code };
      if (Date.now() > end) throw new Error('web-serve.js did not start');
    }
    const actual = Number(said.match(/served at http:\/\/127\.0\.0\.1:(\d+)\//)[1]);
    return { child, said, port: actual, exited, base: `http://127.0.0.1:${actual}/` };
  }

  static async stop(server) {
    if (!server.child) return;
    server.child.kill();
    await server.exited;
  }
}

function freePort() {
  return new Promise((resolve) => {
    const s = serve(site, 0, (server, port) => server.close(() => resolve(port)));
    return s;
  });
}

// One browser, headless (or with its window on the X display given), with a fresh profile (and
// a folder its downloads go to).
async function launch(kind, display) {
  const headless = !display;
  const env = display ? { ...process.env, DISPLAY: display } : process.env;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `tidewolf-${kind}-`));
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'tidewolf-downloads-'));
  let browser;
  if (kind === 'chromium') {
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=user-gesture-required', '--window-size=960,760'];
    if (headless) args.unshift('--headless');
    else args.push('--window-position=0,0');
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({
      browser: 'chrome', executablePath: onPath('chromium', 'chromium-browser'), headless, env,
      args, userDataDir: profile, defaultViewport: headless ? { width: 960, height: 720 } : null,
      ignoreDefaultArgs: ['--mute-audio'],
    });
  } else {
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: onPath('firefox-esr', 'firefox'), headless, env,
      protocol: 'webDriverBiDi', args: ['--width=960', '--height=760'], userDataDir: profile,
      defaultViewport: headless ? { width: 960, height: 720 } : null,
      extraPrefsFirefox: {
        'browser.download.dir': downloads,
        'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.helperApps.neverAsk.saveToDisk': 'image/png,application/octet-stream',
        'media.autoplay.default': 0,
        // No sound card here: Firefox's sound runs on its mock device, in real time.
        'media.cubeb.force_mock_context': true,
        'network.captive-portal-service.enabled': false,
        'network.connectivity-service.enabled': false,
        'browser.safebrowsing.update.enabled': false,
        'extensions.update.enabled': false,
        'app.update.enabled': false,
        // In a window, the focus goes where a player's would (Puppeteer's default fakes it).
        'focusmanager.testmode': headless,
      },
    });
  }
  if (kind === 'chromium') {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  }
  return { kind, browser, profile, downloads };
}

async function closeBrowser(b) {
  try {
    await b.browser.close();
  } catch (e) {
    // already gone
  }
  for (const dir of [b.profile, b.downloads]) {
    try {
      fs.rmSync(dir, { recursive: true, force: true, maxRetries: 3 });
    } catch (e) {
      // a helper process of the browser may still be writing its last files there
    }
  }
}

function takeDownload(b, pattern) {
  const found = fs.readdirSync(b.downloads).find((f) => pattern.test(f));
  return found ? path.join(b.downloads, found) : null;
}

async function waitForDownload(b, pattern, ms = 8000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const file = takeDownload(b, pattern);
    if (file && fs.statSync(file).size > 0) {
      await sleep(200);
      return file;
    }
    await sleep(100);
  }
  return null;
}

async function openPage(b, url) {
  const page = await b.browser.newPage();
  page.on('pageerror', (e) => console.log(`${prefix}page exception: ${e.stack}`));
  page.on('console', (m) => {
    if (m.type() === 'warn' || m.type() === 'error') console.log(`${prefix}page says: ${m.text()}`);
  });
  if (url) await page.goto(url, { waitUntil: 'load', timeout: 30000 });
  return page;
}

async function until(page, fn, ms, what, arg) {
  const end = Date.now() + ms;
  for (;;) {
    let ok = false;
    try {
      ok = await page.evaluate(fn, arg);
    } catch (e) {
      // the page is between documents
    }
    if (ok) return true;
    if (Date.now() > end) throw new Error(`timed out: ${what}`);
    await sleep(100);
  }
}

async function picture(page) {
  const p = await page.evaluate(() => {
    const shown = Module.tw.picture();
    return { width: shown.width, height: shown.height, indices: Array.from(shown.indices) };
  });
  return { width: p.width, height: p.height, indices: Uint8Array.from(p.indices) };
}

async function shots(page) {
  const all = await page.evaluate(() => Object.fromEntries(Object.entries(Module.tw.shots).map(
    ([k, s]) => [k, { width: s.width, height: s.height, indices: Array.from(s.indices) }])));
  for (const s of Object.values(all)) s.indices = Uint8Array.from(s.indices);
  return all;
}

async function shows(page, expected, ms = 15000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (samePicture(await picture(page), expected)) return true;
    await sleep(150);
  }
  return false;
}

// The page point over pixel (x, y) of the 320x200 picture on the canvas.
function pagePoint(page, x, y) {
  return page.evaluate((px, py) => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    const w = c.width;
    const h = c.height;
    let pw = w;
    let ph = Math.floor((w * 3) / 4);
    if (w * 3 > h * 4) {
      ph = h;
      pw = Math.floor((h * 4) / 3);
    }
    const cx = (w - pw) / 2 + ((px + 0.5) * pw) / 320;
    const cy = (h - ph) / 2 + ((py + 0.5) * ph) / 200;
    return { x: r.left + (cx * r.width) / w, y: r.top + (cy * r.height) / h };
  }, x, y);
}

// A click whose press and release come a few milliseconds apart, between two of the game's
// passes, as a quick tap on a trackpad makes it.
async function quickClick(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await page.mouse.up();
}

function scriptAddress(base, scriptText, extra = '') {
  return `${base}?scriptText=${encodeURIComponent(scriptText)}${extra}`;
}

async function runScript(b, base, scriptText, extra = '', setup) {
  const page = await b.browser.newPage();
  page.on('pageerror', (e) => console.log(`${prefix}page exception: ${e.message}`));
  if (setup) await setup(page);
  await page.goto(scriptAddress(base, scriptText, extra), { waitUntil: 'load', timeout: 30000 });
  await until(page, () => window.Module && Module.tw && Module.tw.exitCode !== null, 120000, 'the script ends in the page');
  return page;
}

async function scriptRuns(b, base) {
  for (const name of ['menu.script', 'keys.script']) {
    const text = readScript(name);
    const expected = expectedShots(text);
    const page = await runScript(b, base, text);
    check(await page.evaluate(() => Module.tw.exitCode) === 0, `${name}: the page's run ends with code 0`);
    const got = await shots(page);
    for (const shot of Object.keys(expected)) {
      check(samePicture(got[shot], expected[shot]),
        `${name}: "${shot}" holds the headless program's colour indices (${differingPixels(got[shot], expected[shot])})`);
    }
    await page.close();
  }
}

// A page whose WebAssembly is missing tells so, instead of staying black.
async function failedLoad(b) {
  const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'tidewolf-broken-'));
  for (const f of fs.readdirSync(site)) {
    if (f !== 'index.wasm' && f !== 'sw.js') fs.copyFileSync(path.join(site, f), path.join(broken, f));
  }
  const server = await new Promise((resolve) => serve(broken, 0, (s, port) => resolve({ s, port })));
  const page = await openPage(b);
  await page.goto(`http://127.0.0.1:${server.port}/`, { waitUntil: 'domcontentloaded' });
  const loading = await page.evaluate(() => document.getElementById('status').textContent);
  check(/Loading/.test(loading), `the page says it is loading until the game shows ("${loading}")`);
  let said = '';
  try {
    await until(page, () => !document.getElementById('failed').hidden, 15000, 'the failure is shown');
    said = await page.evaluate(() => document.getElementById('failed').textContent);
  } catch (e) {
    said = '';
  }
  check(/could not be loaded/.test(said), `with index.wasm missing the page says so ("${said}")`);
  await page.close();
  server.s.close();
  fs.rmSync(broken, { recursive: true, force: true });
}

// The start screen, the first notes of the credits' tune, and the lead of queued sound.
async function startAndSound(b, base) {
  const page = await openPage(b, base);
  await until(page, () => !document.getElementById('start').hidden, 30000, 'the start screen shows');
  await sleep(1500);
  check(await page.evaluate(() => Module.tw.gameMillis()) === -1,
    'the game waits at the start screen for the player');
  const at = await pagePoint(page, 160, 100);
  await page.mouse.click(at.x, at.y);
  await until(page, () => Module.tw.queuedBlocks > 0, 5000, 'the sound is fed').catch(() => {});
  const first = await page.evaluate(() => ({ running: Module.tw.audioRunning(), blocks: Module.tw.queuedBlocks, clock: Module.tw.gameMillis() }));
  check(first.blocks > 0 && first.clock >= 0 && first.clock < 1000,
    `a click starts the game and its sound together: the credits' tune is queued from its first notes (${first.blocks} blocks by ${first.clock} ms)`);
  await sleep(1000);
  check(await page.evaluate(() => Module.tw.audioRunning()) === 1, 'the sound plays the credits\' tune');

  // Three stalls of 150 ms: the sound then keeps its lead, and the gaps are no longer than them.
  const starvedBefore = await page.evaluate(() => Module.tw.audioStarved());
  for (let i = 0; i < 3; ++i) {
    await page.evaluate(() => {
      const end = performance.now() + 150;
      while (performance.now() < end) { /* the page is stalled */ }
    });
    await sleep(400);
  }
  const leads = [];
  for (let i = 0; i < 10; ++i) {
    leads.push(Math.round(await page.evaluate(() => Module.tw.audioLeadMs())));
    await sleep(100);
  }
  const starved = (await page.evaluate(() => Module.tw.audioStarved())) - starvedBefore;
  const starvedMs = Math.round((starved * 1000) / 44100);
  // The target holds a burst of the sound device and a feed's worth, and a feed ends less than
  // a block (46 ms) past it; what was queued before the stalls would have made it grow, and a
  // queue that stayed short would starve.
  const targetMs = Math.round(await page.evaluate(() => (Module.tw.soundLeadFrames * 1000) / 44100));
  check(targetMs > 0 && leads.every((ms) => ms >= 20 && ms <= targetMs + 60),
    `after three stalls of 150 ms the queued sound's lead stays near its target of ${targetMs} ms (${leads.join(', ')} ms)`);
  check(starvedMs <= 3 * 150, `the sound's gaps in the stalls are no longer than the stalls (${starvedMs} ms in all)`);
  await page.close();
}

// Played with real key presses, clicks and taps, as the headless program plays answers.script.
async function realInput(b, base) {
  const expected = expectedShots(readScript('answers.script'));
  const page = await openPage(b, base);
  await until(page, () => !document.getElementById('start').hidden, 30000, 'the start screen shows');
  await page.keyboard.press('Enter');
  await until(page, () => Module.tw.picture().width > 0, 30000, 'the page shows the credits');
  // The credits run their passes at the game's rate: a millisecond of the clock a millisecond.
  const creditsClock = await page.evaluate(() => Module.tw.gameMillis());
  const creditsStart = Date.now();
  await sleep(2000);
  const creditsRan = (await page.evaluate(() => Module.tw.gameMillis())) - creditsClock;
  const creditsElapsed = Date.now() - creditsStart;
  check(Math.abs(creditsRan - creditsElapsed) < 150,
    `the credits keep the game's clock in step with real time (${creditsRan} ms in ${creditsElapsed} ms)`);
  check(await shows(page, expected['waiting.png']), 'the page plays the credits to their end');
  // The credits' last picture stands a while before they wait for a key (keys pressed before
  // are thrown away): Enter is pressed until the title menu shows.
  let title = false;
  for (let tries = 0; tries < 30 && !title; ++tries) {
    await page.keyboard.press('Enter');
    title = await shows(page, expected['title.png'], 500);
  }
  check(title, 'a real Enter leaves the credits for the title menu');

  // With no tune at the title the browser's sound rests.
  await sleep(1500);
  const rest = await page.evaluate(() => ({ resting: Module.tw.sound.resting, state: Module.tw.audio && Module.tw.audio.ctx.state }));
  check(rest.resting && rest.state === 'suspended', `with no tune playing the sound rests (${JSON.stringify(rest)})`);

  // A lone Alt's release is kept from the browser (it would open a menu bar).
  await page.evaluate(() => {
    window.altKept = null;
    window.addEventListener('keyup', (e) => {
      if (e.code === 'AltLeft') window.altKept = e.defaultPrevented;
    }, { once: true });
  });
  await page.keyboard.press('Alt');
  check(await page.evaluate(() => window.altKept) === true, 'a lone Alt is kept from the browser');

  // F12 downloads the picture as a paletted PNG of its colour indices; the focus stays on the
  // game and the picture keeps its size while the bar says where the screenshot went.
  const height = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().height);
  await page.setViewport({ width: 420, height: 500 });
  await sleep(300);
  const narrow = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().height);
  await page.keyboard.press('F12');
  await sleep(300);
  const after = await page.evaluate(() => ({
    height: document.getElementById('screen').getBoundingClientRect().height,
    note: document.getElementById('note').textContent,
    focus: document.activeElement && document.activeElement.id,
    kept: !document.getElementById('shot-out').hidden,
  }));
  const png = await screenshotFile(b, page, after.kept);
  check(png && samePicture(pngIndices(png), expected['title.png']),
    `F12 ${after.kept ? 'keeps the title menu, and "Save screenshot" downloads it,' : 'downloads the title menu'} as a paletted PNG of its colour indices (${png && path.basename(png)})`);
  check(/screenshot (saved|kept)/.test(after.note) && after.height === narrow,
    `the screenshot's note leaves the picture its size in a narrow window (${narrow} px, ${after.height} px with "${after.note}")`);
  check(after.focus === 'screen', `the focus stays on the game after a screenshot (${after.focus})`);
  await page.setViewport({ width: 960, height: 720 });
  await sleep(300);
  check(await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().height) === height,
    'the picture takes its size back');

  // The idle passes jump the clock by up to a second: it may stand up to that far behind.
  const clockBefore = await page.evaluate(() => Module.tw.gameMillis());
  const started = Date.now();
  await sleep(3000);
  const clockRan = (await page.evaluate(() => Module.tw.gameMillis())) - clockBefore;
  const elapsed = Date.now() - started;
  check(Math.abs(clockRan - elapsed) < 1100,
    `the game's clock keeps step with real time while it waits (${clockRan} ms in ${elapsed} ms)`);

  await quickClick(page, 150, 170);  // "How to play"
  check(await shows(page, expected['help.png']), 'a click of a few milliseconds on "How to play" opens the manual');
  await page.keyboard.press('Escape');
  check(await shows(page, expected['back.png']), 'a real Escape turns the manual\'s page');
  await page.close();
}

// The file F12 made: downloaded at once, or (where the browser's downloads panel would take the
// keys) kept until the bar's "Save screenshot" downloads it.
async function screenshotFile(b, page, kept) {
  if (kept) await page.click('#shot-out');
  return waitForDownload(b, /^tidewolf-\d{8}-\d{6}\.png$/);
}

// An X server of its own (Xvfb), on the first free display; null where none starts.
async function startX(xvfb) {
  const child = spawn(xvfb, ['-displayfd', '3', '-screen', '0', '1280x900x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  let said = '';
  child.stdio[3].on('data', (d) => (said += d));
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const end = Date.now() + 10000;
  while (!/^\d+\n/.test(said)) {
    const gone = await Promise.race([exited.then(() => true), sleep(50).then(() => false)]);
    if (gone || Date.now() > end) {
      child.kill();
      return null;
    }
  }
  return { child, exited, display: `:${said.trim()}` };
}

// The browser in a window, as a player has it, on a virtual X display with keys pressed through
// the X server (xdotool), so that they go wherever the browser has put the focus: after F12 the
// keys still reach the game (no downloads panel has taken them) and the page keeps its layout.
// Left out where Xvfb or xdotool is missing or no X server starts.
async function headed(kind, base) {
  const xvfb = onPath('Xvfb');
  const xdotool = onPath('xdotool');
  const x = xvfb && xdotool ? await startX(xvfb) : null;
  if (!x) {
    console.log(`${prefix}note: no X server could start here (Xvfb and xdotool are needed); the check in a window is left out`);
    return;
  }
  const expected = expectedShots(readScript('answers.script'));
  // The manual from the title, a page turned by Space, then Escape, as the headless program
  // shows them.
  const keys = expectedShots('wait 6\nkey Enter\nwait 1\nclick 150 170\nwait 1.5\nkey Space\nwait 1\n' +
    'shot turned.png\nkey Escape\nwait 1.5\nshot left.png\n');
  const xdo = (...args) => execFileSync(xdotool, args, { env: { ...process.env, DISPLAY: x.display } }).toString().trim();
  let b = null;
  try {
    b = await launch(kind, x.display);
    const page = (await b.browser.pages())[0] || (await b.browser.newPage());
    await page.goto(base, { waitUntil: 'load', timeout: 30000 });
    await until(page, () => !document.getElementById('start').hidden, 30000, 'the start screen shows in a window');
    let window = '';
    for (let tries = 0; tries < 50 && !window; ++tries) {
      try {
        window = xdo('search', '--onlyvisible', '--name', 'Tidewolf').split('\n')[0];
      } catch (e) {
        await sleep(100);
      }
    }
    // The pointer waits outside the window, where the game does not see it.
    xdo('mousemove', '1270', '890');
    xdo('windowfocus', '--sync', window);
    // The window takes the X focus a moment after it is given it.
    let started = false;
    for (let tries = 0; tries < 20 && !started; ++tries) {
      xdo('key', 'Return');
      started = await until(page, () => Module.tw.picture().width > 0, 1000, 'a key starts the game in a window')
        .then(() => true, () => false);
    }
    if (!started) throw new Error('in a window, no key reached the start screen');
    let title = false;
    for (let tries = 0; tries < 40 && !title; ++tries) {
      xdo('key', 'Return');
      title = await shows(page, expected['title.png'], 500);
    }
    const at = await pagePoint(page, 150, 170);  // "How to play"
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await sleep(120);
    await page.mouse.up();
    const manual = await shows(page, expected['help.png']);

    const layout = () => page.evaluate(() => JSON.stringify({
      window: [innerWidth, innerHeight], picture: document.getElementById('screen').getBoundingClientRect() }));
    const before = await layout();
    xdo('key', 'F12');
    await sleep(1500);
    const focus = await page.evaluate(() => ({ page: document.hasFocus(), element: document.activeElement && document.activeElement.id,
      kept: !document.getElementById('shot-out').hidden }));
    const still = await layout();
    xdo('key', 'space');
    const turned = await shows(page, keys['turned.png'], 5000);
    xdo('key', 'Escape');
    const left = await shows(page, keys['left.png'], 5000);
    check(title && manual, 'in a window, real keys and a click bring the manual up');
    check(focus.page && focus.element === 'screen' && turned && left,
      `in a window, after F12 the keys still reach the game: Space turns the manual's page, then Escape (${JSON.stringify({ ...focus, turned, left })})`);
    check(still === before && (await layout()) === before, `in a window, F12 leaves the page's layout as it was (${still})`);
    const png = await screenshotFile(b, page, focus.kept);
    check(png && samePicture(pngIndices(png), expected['help.png']),
      `in a window, F12's screenshot is the manual's page as a paletted PNG (${png && path.basename(png)})`);
  } finally {
    if (b) await closeBrowser(b);
    x.child.kill();
    await x.exited;
  }
}

// Touch: a tap is a click, and the keys get buttons.
async function touch(b, base) {
  const expected = expectedShots(readScript('answers.script'));
  const page = await openPage(b, base);
  await until(page, () => !document.getElementById('start').hidden, 30000, 'the start screen shows');
  const middle = await pagePoint(page, 160, 100);
  await page.touchscreen.tap(middle.x, middle.y);
  await until(page, () => Module.tw.picture().width > 0, 30000, 'a tap starts the game');
  check(await shows(page, expected['waiting.png']), 'a tap starts the game and the credits play');
  const keys = await page.evaluate(() => getComputedStyle(document.getElementById('keys')).display);
  check(keys !== 'none', `once touched, the page shows buttons for the game's keys (${keys})`);
  let title = false;
  for (let tries = 0; tries < 30 && !title; ++tries) {
    const enter = await page.$('#keys button[data-code="Enter"]');
    const box = await enter.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    title = await shows(page, expected['title.png'], 500);
  }
  check(title, 'the on-screen Enter leaves the credits for the title menu');
  const help = await pagePoint(page, 150, 170);
  await page.touchscreen.tap(help.x, help.y);
  check(await shows(page, expected['help.png']), 'a tap on "How to play" opens the manual');
  await page.close();
}

// What the page gives beside the game: the manual, the volume keys, and a warning before the
// page is left in the middle of a quest (and only then).
async function besideTheGame(b, base) {
  const expected = expectedShots(readScript('answers.script'));
  await plantQuest(b, base, fs.readFileSync(path.join(scriptsFolder, 'quest.vq'), 'latin1'));
  const page = await openPage(b, base);
  await until(page, () => !document.getElementById('start').hidden, 30000, 'the start screen shows');
  await page.keyboard.press('Enter');
  await until(page, () => Module.tw.picture().width > 0, 30000, 'the game runs');
  const leaving = () => page.evaluate(() => {
    const e = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
  let title = false;
  for (let tries = 0; tries < 40 && !title; ++tries) {
    await page.keyboard.press('Enter');
    title = await shows(page, expected['title.png'], 500);
  }
  check(title && !(await leaving()), 'at the title the page is left without a question');

  const width = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
  await page.click('#manual-button');
  const manual = await page.evaluate(() => ({
    shown: !document.getElementById('manual').hidden,
    text: document.getElementById('manual').textContent,
    width: document.getElementById('screen').getBoundingClientRect().width,
    focus: document.activeElement && document.activeElement.id,
  }));
  check(manual.shown && /THE QUEST/.test(manual.text) && manual.width < width && manual.focus === 'screen',
    `"How to play" shows the manual beside the game, the focus left on the game (${manual.text.length} characters)`);
  await page.click('#manual-button');

  await page.keyboard.press('F9');
  const volume = await page.evaluate(() => ({ value: document.getElementById('volume').value, note: document.getElementById('note').textContent }));
  check(volume.value === '90' && /Volume 90/.test(volume.note), `F9 turns the volume down (${JSON.stringify(volume)})`);

  const at = await pagePoint(page, 150, 148);  // "Continue old quest"
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await sleep(120);
  await page.mouse.up();
  await sleep(2500);
  check(await leaving(), 'in the middle of a quest, leaving the page asks first');
  await page.close();
}

// Writes a quest into the page's stored folder as a save writes it (a temporary renamed over
// game.vq!) and waits until the browser has it.
async function plantQuest(b, base, quest) {
  const page = await runScript(b, base, 'wait 0.1\n', '&store');
  await page.evaluate((text) => {
    FS.writeFile('/tidewolf/game.vq!.new', text);
    FS.rename('/tidewolf/game.vq!.new', '/tidewolf/game.vq!');
  }, quest);
  await until(page, () => Module.tw.storedCount > 0 && !Module.tw.storageBusy(), 10000, 'the planted quest is stored');
  await page.close();
}

async function storedQuest(b, base) {
  const page = await runScript(b, base, 'wait 0.1\n', '&store');
  const text = await page.evaluate(() => {
    try {
      return FS.readFile('/tidewolf/game.vq!', { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  });
  await page.close();
  return text;
}

// Two tabs of one site: B, the player's page, plays through a save made in A and is closed
// after it. B's pagehide is let run to its end before the tab goes, as a browser closing a tab
// may let it: headless Firefox ends a closed tab before its storage work is done, and would hide
// what B writes back on leaving. Returns the quest A saved and the one a later tab finds stored.
async function twoTabs(b, base, quest, save) {
  await plantQuest(b, base, quest);
  const second = await openPage(b, base);
  if (await second.evaluate(() => document.getElementById('start') !== null)) {
    await until(second, () => !document.getElementById('start').hidden, 30000, 'the second tab waits to start');
    const at = await pagePoint(second, 160, 100);
    await second.mouse.click(at.x, at.y);
  }
  await until(second, () => Module.tw.picture().width > 0, 30000, 'the second tab plays');

  const saving = await runScript(b, base, save, '&store');
  await until(saving, () => Module.tw.storedCount > 0 && !Module.tw.storageBusy(), 10000, 'the saved quest is stored');
  const saved = await saving.evaluate(() => FS.readFile('/tidewolf/game.vq!', { encoding: 'utf8' }));
  await saving.close();
  await second.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })));
  await until(second, () => !Module.tw.storageBusy(), 10000, 'the second tab has stored what it stores on leaving');
  await second.close({ runBeforeUnload: false });
  await sleep(1000);
  return { saved, stored: await storedQuest(b, base) };
}

// TIDEWOLF_TABS_BEFORE=SITE: the two tabs on an older build's page, which must lose the save
// there if the check is to mean anything.
async function twoTabsBefore(b, quest, save, savedByHeadless) {
  const before = path.resolve(process.env.TIDEWOLF_TABS_BEFORE);
  const server = await new Promise((resolve) => serve(before, 0, (s, port) => resolve({ s, port })));
  try {
    const tabs = await twoTabs(b, `http://127.0.0.1:${server.port}/`, quest, save);
    console.log(`${prefix}the page before: A saved ${JSON.stringify(tabs.saved)}, stored after B closed ${JSON.stringify(tabs.stored)}`);
    check(tabs.saved === savedByHeadless && tabs.stored !== savedByHeadless,
      `on the page before (${before}) closing the second tab undoes the save: the two-tab check catches it`);
  } finally {
    server.s.close();
  }
}

// Saved quests: a save survives reloads and a restart of the server; a second tab closed
// afterwards leaves it alone; and the continued quest is the headless program's.
async function savedQuest(b, kind) {
  const quest = fs.readFileSync(path.join(scriptsFolder, 'quest.vq'), 'latin1');
  const save = readScript('port.script');
  const resume = readScript('continue.script');
  const folder = freshDataFolder();
  fs.writeFileSync(path.join(folder, 'game.vq!'), quest, 'latin1');
  headlessRun(save, folder);
  const savedByHeadless = fs.readFileSync(path.join(folder, 'game.vq!'), 'latin1');
  headlessRun(resume, folder);

  const port = await freePort();
  let server = await Server.start(site, port);
  check(server.port === port, `web-serve.js serves on the port TIDEWOLF_PORT names (${server.port})`);
  const taken = await Server.start(site, port);
  check(taken.code === 1 && new RegExp(`port ${port} is taken`).test(taken.said),
    `a port that is taken is said so plainly (${JSON.stringify(taken.said.trim())})`);
  try {
    const tabs = await twoTabs(b, server.base, quest, save);
    check(tabs.saved === savedByHeadless && tabs.saved !== quest,
      `"Save Quest" in the page writes what the headless program writes (${JSON.stringify(tabs.saved)})`);
    check(tabs.stored === savedByHeadless,
      'closing a second tab that was open all along leaves the other tab\'s save alone');
    if (process.env.TIDEWOLF_TABS_BEFORE) await twoTabsBefore(b, quest, save, savedByHeadless);

    // The server stops and starts again, as ./web.sh on another day: the quest is there.
    await Server.stop(server);
    server = await Server.start(site, port);
    const page = await runScript(b, server.base, resume, '&store');
    const state = await page.evaluate(() => FS.readFile('/continued.json', { encoding: 'utf8' }));
    check(state === fs.readFileSync(path.join(folder, 'continued.json'), 'utf8'),
      'after a restart of the server and a reload, "Continue old quest" plays the saved quest: the state is the headless program\'s');
    const got = await shots(page);
    for (const shot of shotNames(resume)) {
      const expected = pngIndices(path.join(folder, shot));
      check(samePicture(got[shot], expected),
        `after a reload, "${shot}" matches the headless program's (${differingPixels(got[shot], expected)})`);
    }
    await page.close();

    await saveFiles(b, server.base, savedByHeadless, quest);
    await offline(b, server, kind);
  } finally {
    await Server.stop(server);
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The saved quest goes out as game.vq! and comes in from a file.
async function saveFiles(b, base, saved, other) {
  const page = await openPage(b, base);
  await until(page, () => !document.getElementById('start').hidden, 30000, 'the start screen shows');
  await page.keyboard.press('Enter');
  await until(page, () => Module.tw.picture().width > 0, 30000, 'the game runs');
  await page.click('#save-out');
  const file = await waitForDownload(b, /^game\.vq!$/);
  check(file && fs.readFileSync(file, 'latin1') === saved, `"Save file" downloads the saved quest as game.vq! (${file && path.basename(file)})`);
  const incoming = path.join(b.downloads, 'incoming.vq');
  fs.writeFileSync(incoming, other, 'latin1');
  const input = await page.$('#save-file');
  await input.uploadFile(incoming);
  await until(page, () => Module.tw.storedCount > 0 && !Module.tw.storageBusy(), 10000, 'the loaded file is stored').catch(() => {});
  await page.close();
  check(await storedQuest(b, base) === other, '"Load file" makes a game.vq! file the saved quest, kept by the browser');
}

// A damaged saved quest in the browser's storage: "Continue old quest" says so as the headless
// program does, readable, and the file stays as it was.
async function damagedQuest(b, base) {
  const damaged = 'not a saved quest\r\n';
  const resume = readScript('continue.script');
  const folder = freshDataFolder();
  fs.writeFileSync(path.join(folder, 'game.vq!'), damaged, 'latin1');
  headlessRun(resume, folder);
  await plantQuest(b, base, damaged);
  const page = await runScript(b, base, resume, '&store');
  const got = await shots(page);
  const expected = pngIndices(path.join(folder, 'continued.png'));
  check(samePicture(got['continued.png'], expected),
    `a damaged saved quest is told as the headless program tells it (${differingPixels(got['continued.png'], expected)})`);
  const kept = await page.evaluate(() => FS.readFile('/tidewolf/game.vq!', { encoding: 'utf8' }));
  check(kept === damaged, 'the damaged saved quest is left as it was');
  await page.close();
  fs.rmSync(folder, { recursive: true, force: true });
}

// With the browser's storage blocked, a save tells the player it was not kept.
// The quest by a port is put among the packed files just before the game starts, as the
// browser keeps nothing to plant it in.
async function blockedStorage(b, base) {
  const quest = fs.readFileSync(path.join(scriptsFolder, 'quest.vq'), 'latin1');
  // The shot is taken while the save's message stands.
  const save = readScript('port.script').replace(/wait 3\nshot saved\.png/, 'wait 0.5\nshot saved.png');
  const folder = freshDataFolder();
  fs.writeFileSync(path.join(folder, 'game.vq!'), quest, 'latin1');
  headlessRun(save, folder);
  const expected = Object.fromEntries(shotNames(save).map((s) => [s, pngIndices(path.join(folder, s))]));
  fs.rmSync(folder, { recursive: true, force: true });
  const page = await runScript(b, base, save, '&store', (p) => p.evaluateOnNewDocument((text) => {
    Object.defineProperty(window, 'indexedDB', {
      get() {
        return { open() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); } };
      },
    });
    window.Module = { onRuntimeInitialized() { window.FS.writeFile('/data/game.vq!', text); } };
  }, quest));
  const line = await page.evaluate(() => ({ hidden: document.getElementById('saves').hidden, text: document.getElementById('saves').textContent }));
  check(!line.hidden && /Saves are not kept/.test(line.text), `with site data blocked a line under the picture says saves are not kept ("${line.text}")`);
  const got = await shots(page);
  check(samePicture(got['port.png'], expected['port.png']), 'with site data blocked the quest plays as ever up to the save');
  // The message's box is all that differs: "Quest NOT saved" where the headless program, whose
  // save went through, says "Quest Saved".
  let inBox = 0;
  let outside = 0;
  const a = got['saved.png'];
  const e = expected['saved.png'];
  if (a && a.width === e.width && a.height === e.height) {
    for (let i = 0; i < a.indices.length; ++i) {
      if (a.indices[i] === e.indices[i]) continue;
      const y = Math.floor(i / a.width);
      if (y >= 45 && y < 105) inBox += 1;
      else outside += 1;
    }
  }
  check(a && inBox > 0 && outside === 0,
    `with site data blocked "Save Quest" says the quest was not saved (${inBox} pixels of the message differ, ${outside} elsewhere)`);
  await page.close();
}

// After a first load the service worker keeps the page: with the server stopped, a reload
// loads it and plays a script.
async function offline(b, server, kind) {
  const page = await openPage(b, server.base);
  const controlled = await until(page, () => navigator.serviceWorker && navigator.serviceWorker.controller !== null, 15000, 'the service worker takes the page')
    .then(() => true, () => false);
  if (!controlled) {
    await page.reload({ waitUntil: 'load' });
    await sleep(1000);
  }
  const manifest = await page.evaluate(async () => {
    const m = await (await fetch('manifest.webmanifest')).json();
    const icon = await fetch('icon-256.png');
    const favicon = document.querySelector('link[rel=icon]');
    return { name: m.name, icons: m.icons.map((i) => i.sizes), iconType: icon.headers.get('Content-Type'), favicon: favicon && favicon.href };
  });
  check(manifest.name === 'Tidewolf' && manifest.icons.includes('256x256') && manifest.iconType === 'image/png' && /favicon\.png$/.test(manifest.favicon),
    `the page has a manifest, the game's icon and a favicon (${JSON.stringify(manifest)})`);
  await until(page, () => navigator.serviceWorker.controller !== null, 15000, 'the service worker controls the page').catch(() => {});
  await sleep(500);
  await Server.stop(server);
  const text = readScript('menu.script');
  const expected = expectedShots(text);
  let ran = false;
  let match = false;
  try {
    await page.goto(scriptAddress(server.base, text), { waitUntil: 'load', timeout: 30000 });
    await until(page, () => window.Module && Module.tw && Module.tw.exitCode !== null, 120000, 'the offline page ends');
    ran = await page.evaluate(() => Module.tw.exitCode) === 0;
    const got = await shots(page);
    match = Object.keys(expected).every((s) => samePicture(got[s], expected[s]));
  } catch (e) {
    console.log(`${prefix}offline: ${e.message}`);
  }
  check(ran && match, 'with the server stopped, the page loads from the browser\'s cache and plays a script as the headless program does');
  await page.close();
}

// CPU seconds used so far by the browser's processes, from /proc (the browser and all its
// children: renderer, GPU, audio).
function processTreeCpu(rootPid) {
  const ticks = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;
  const parents = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch (e) {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = pid; p > 1; p = parents.get(p)) {
      if (p === rootPid) {
        total += seconds;
        break;
      }
      if (!parents.has(p)) break;
    }
  }
  return total;
}

async function cpuShare(b, seconds) {
  const pid = b.browser.process().pid;
  const before = processTreeCpu(pid);
  const start = Date.now();
  await sleep(seconds * 1000);
  return (100 * (processTreeCpu(pid) - before)) / ((Date.now() - start) / 1000);
}

// The page's CPU beside a blank page's and beside a running sound context's (the floor of any
// page that sounds), at the title, on the voyage with its tune, and there muted (the synthesis
// alone, the context resting). An older build may have no start screen.
async function figures(kind, siteFolder, label) {
  const quest = fs.readFileSync(path.join(scriptsFolder, 'quest.vq'), 'latin1');
  const server = await new Promise((resolve) => serve(siteFolder, 0, (s, port) => resolve({ s, port })));
  const base = `http://127.0.0.1:${server.port}/`;
  const b = await launch(kind);
  const out = {};
  try {
    const blank = await b.browser.newPage();
    await blank.goto('about:blank');
    await sleep(2000);
    out.blank = await cpuShare(b, 10);
    // The floor of any page that plays sound: a running context whose worklet makes silence.
    await blank.goto(`${base}favicon.png`);
    await blank.mouse.click(10, 10);
    // With the browser's usual buffer, then with the 80 ms buffer the page asks for.
    for (const [key, latencyHint] of [['context', 'interactive'], ['context80', 0.08]]) {
      await blank.evaluate(async (hint) => {
        const ctx = new AudioContext({ sampleRate: 44100, latencyHint: hint });
        const code = "class S extends AudioWorkletProcessor { process() { return true; } } registerProcessor('s', S);";
        await ctx.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
        new AudioWorkletNode(ctx, 's', { numberOfInputs: 0, outputChannelCount: [2] }).connect(ctx.destination);
        await ctx.resume();
        window.floorContext = ctx;
      }, latencyHint);
      await sleep(1000);
      out[key] = await cpuShare(b, 10);
      await blank.evaluate(() => window.floorContext.close());
      // A sound that stops keeps the browser busy for some seconds.
      await sleep(10000);
    }
    await plantQuest(b, base, quest);
    const page = await openPage(b, base);
    await sleep(3000);
    const hasStart = await page.evaluate(() => !!document.getElementById('start'));
    if (hasStart) {
      await until(page, () => !document.getElementById('start').hidden, 30000, 'the start screen shows');
      await page.keyboard.press('Enter');
    }
    await until(page, () => Module.tw.picture().width > 0, 30000, 'the credits show');
    await sleep(7000);
    for (let i = 0; i < 20; ++i) {
      await page.keyboard.press('Enter');
      await sleep(300);
    }
    await sleep(3000);
    out.title = await cpuShare(b, 10);
    const at = await pagePoint(page, 150, 148);  // "Continue old quest": the voyage, with its tune
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await sleep(120);
    await page.mouse.up();
    await sleep(5000);
    out.voyage = await cpuShare(b, 10);
    // Muted, the music runs on silently (its synthesis) while the sound context rests.
    await page.keyboard.press('F11');
    await sleep(12000);
    out.muted = await cpuShare(b, 10);
    await page.close();
    await blank.close();
  } finally {
    await closeBrowser(b);
    server.s.close();
  }
  console.log(`figure: ${kind}, ${label}: a blank page ${out.blank.toFixed(2)}%, ` +
    `a blank page playing silence through a worklet ${out.context.toFixed(2)}% (with an 80 ms buffer ${out.context80.toFixed(2)}%), ` +
    `the title ${out.title.toFixed(2)}%, the voyage with its tune ${out.voyage.toFixed(2)}%, ` +
    `muted ${out.muted.toFixed(2)}% of a core (the browser's processes, from /proc, over 10 s each)`);
  return out;
}

async function forBrowser(kind) {
  prefix = `${kind}: `;
  const server = await new Promise((resolve) => serve(site, 0, (s, port) => resolve({ s, port })));
  const base = `http://127.0.0.1:${server.port}/`;
  const b = await launch(kind);
  const steps = [
    ['script runs', () => scriptRuns(b, base)],
    ['loading', () => failedLoad(b)],
    ['start and sound', () => startAndSound(b, base)],
    ['real input', () => realInput(b, base)],
    ['in a window', () => headed(kind, base)],
    ['touch', () => touch(b, base)],
    ['saved quests', () => savedQuest(b, kind)],
    ['storage blocked', () => blockedStorage(b, base)],
    ['beside the game', () => besideTheGame(b, base)],
    ['damaged quest', () => damagedQuest(b, base)],
  ];
  try {
    for (const [name, step] of steps) {
      if (ONLY && !ONLY.includes(name)) continue;
      try {
        await step();
      } catch (e) {
        check(false, `${name}: ${e.message}`);
      }
    }
  } finally {
    await closeBrowser(b);
    server.s.close();
  }
  if ((!ONLY || ONLY.includes('figures')) && (kind === 'chromium' || process.env.TIDEWOLF_CPU_BEFORE)) {
    try {
      // Figures only: a shared machine moves them by a point; that the sound rests at the title
      // is checked by the context's state above.
      await figures(kind, site, 'this page');
      if (process.env.TIDEWOLF_CPU_BEFORE) await figures(kind, path.resolve(process.env.TIDEWOLF_CPU_BEFORE), 'the page before');
    } catch (e) {
      check(false, `figures: ${e.message}`);
    }
  }
  prefix = '';
}

async function main() {
  const watchdog = setTimeout(() => {
    console.log('FAILED: the browser test did not finish in 25 minutes');
    process.exit(1);
  }, 25 * 60000);
  // Told no port, the server takes the same one every time.
  const first = await Server.start(site, undefined);
  if (first.child) {
    await Server.stop(first);
    const again = await Server.start(site, undefined);
    await Server.stop(again);
    check(first.port === DEFAULT_PORT && again.port === DEFAULT_PORT,
      `web-serve.js serves on port ${DEFAULT_PORT} each time unless told otherwise (${first.port}, ${again.port})`);
  } else {
    console.log(`note: port ${DEFAULT_PORT} is in use here; its check is left out (${first.said.trim()})`);
  }
  for (const kind of BROWSERS) await forBrowser(kind);
  clearTimeout(watchdog);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main();
