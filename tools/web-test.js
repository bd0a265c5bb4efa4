// The web page's test in a real browser: Debian's Chromium, headless, driven through its
// DevTools protocol over a pipe (no package beyond the browser and node). Run by
// tools/web-test.sh, which builds the page and the native program first.
//
// 1. Script runs: the page runs a script from its address; every picture its "shot" commands
//    take must hold the same colour indices as the headless program's PNGs of the same script.
// 2. Real input: the page is played with key presses and clicks sent as the browser's own input
//    events; the title menu must answer them as the headless program does. Meanwhile the
//    renderer's CPU time is measured over 10 s of waiting at the title.
// 3. A quest saved in the page survives a reload: a script continues a quest by a port, puts in
//    and saves; after a reload a second script continues the saved quest.
//
// Usage: node web-test.js SITE_FOLDER NATIVE_PROGRAM DATA_FOLDER SCRIPTS_FOLDER
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('./web-serve.js');

const [site, program, dataFolder, scriptsFolder] = process.argv.slice(2).map((a) => path.resolve(a));
if (!scriptsFolder) {
  console.error('usage: node web-test.js SITE NATIVE_PROGRAM DATA_FOLDER SCRIPTS_FOLDER');
  process.exit(2);
}

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) {
    passed += 1;
    console.log(`ok: ${what}`);
  } else {
    failed += 1;
    console.log(`FAILED: ${what}`);
  }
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

// Runs the native program headless on a script in a fresh copy of the data files (or in
// `folder` when given); returns the folder.
function headlessRun(scriptText, folder) {
  const dir = folder || fs.mkdtempSync(path.join(os.tmpdir(), 'tidewolf-web-'));
  if (!folder) for (const f of fs.readdirSync(dataFolder)) fs.copyFileSync(path.join(dataFolder, f), path.join(dir, f));
  fs.writeFileSync(path.join(dir, 'run.script'), scriptText);
  execFileSync(program, ['--headless', '--script', 'run.script'], { cwd: dir, stdio: 'inherit' });
  return dir;
}

function shotNames(scriptText) {
  return [...scriptText.matchAll(/^\s*shot\s+(\S+)/gm)].map((m) => m[1]);
}

// Chromium's DevTools protocol over --remote-debugging-pipe: JSON messages ended by a NUL.
class Browser {
  constructor() {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tidewolf-chromium-'));
    const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=user-gesture-required', '--window-size=960,760',
      `--user-data-dir=${this.profile}`, '--remote-debugging-pipe'];
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    this.process = spawn('chromium', flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.process.stderr.on('data', () => {});
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffered = Buffer.alloc(0);
    this.process.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      let end;
      while ((end = buffered.indexOf(0)) >= 0) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.receive(message);
      }
    });
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.process.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  waitFor(predicate, ms) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('timed out waiting for the browser')), ms);
      const listener = (message) => {
        if (!predicate(message)) return;
        clearTimeout(timer);
        this.listeners = this.listeners.filter((l) => l !== listener);
        resolve(message);
      };
      this.listeners.push(listener);
    });
  }

  async openPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  // CPU seconds used so far by the renderer processes.
  async rendererCpu() {
    const { processInfo } = await this.send('SystemInfo.getProcessInfo');
    return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
  }

  async close() {
    const exited = new Promise((resolve) => this.process.once('exit', resolve));
    this.process.kill();
    await Promise.race([exited, sleep(5000)]);
    await sleep(1000);  // its helper processes end after it
    try {
      fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 3 });
    } catch (e) {
      // a helper process of the browser may still be writing its last files there
    }
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    browser.listeners.push((m) => {
      if (m.sessionId === sessionId && m.method === 'Runtime.exceptionThrown') {
        console.log('page exception:', JSON.stringify(m.params.exceptionDetails.exception || m.params.exceptionDetails.text));
      }
      if (m.sessionId === sessionId && m.method === 'Runtime.consoleAPICalled') {
        console.log('page says:', m.params.args.map((a) => a.value).join(' '));
      }
    });
  }

  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }

  async load(url) {
    const loaded = this.browser.waitFor(
      (m) => m.sessionId === this.sessionId && m.method === 'Page.loadEventFired', 30000);
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(exceptionDetails)}`);
    return result.value;
  }

  async until(expression, ms, what) {
    const end = Date.now() + ms;
    for (;;) {
      if (await this.evaluate(expression)) return true;
      if (Date.now() > end) throw new Error(`timed out: ${what}`);
      await sleep(100);
    }
  }

  async picture() {
    const p = await this.evaluate(
      '(() => { const p = Module.tw.picture(); return { width: p.width, height: p.height, indices: Array.from(p.indices) }; })()');
    return { width: p.width, height: p.height, indices: Uint8Array.from(p.indices) };
  }

  async shots() {
    const shots = await this.evaluate(
      'Object.fromEntries(Object.entries(Module.tw.shots).map(([k, s]) => [k, { width: s.width, height: s.height, indices: Array.from(s.indices) }]))');
    for (const s of Object.values(shots)) s.indices = Uint8Array.from(s.indices);
    return shots;
  }

  // The page point over pixel (x, y) of the 320x200 picture on the canvas.
  async pagePoint(x, y) {
    return this.evaluate(`(() => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      const w = c.width, h = c.height;
      let pw = w, ph = Math.floor(w * 3 / 4);
      if (w * 3 > h * 4) { ph = h; pw = Math.floor(h * 4 / 3); }
      const px = (w - pw) / 2 + (${x} + 0.5) * pw / 320, py = (h - ph) / 2 + (${y} + 0.5) * ph / 200;
      return { x: r.left + px * r.width / w, y: r.top + py * r.height / h };
    })()`);
  }

  async click(x, y) {
    const at = await this.pagePoint(x, y);
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: at.x, y: at.y });
    await this.send('Input.dispatchMouseEvent',
      { type: 'mousePressed', x: at.x, y: at.y, button: 'left', buttons: 1, clickCount: 1 });
    await sleep(120);
    await this.send('Input.dispatchMouseEvent',
      { type: 'mouseReleased', x: at.x, y: at.y, button: 'left', buttons: 0, clickCount: 1 });
  }

  async key(code, key, keyCode) {
    const text = key.length === 1 ? key : undefined;
    await this.send('Input.dispatchKeyEvent',
      { type: text ? 'keyDown' : 'rawKeyDown', code, key, text, windowsVirtualKeyCode: keyCode });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', code, key, windowsVirtualKeyCode: keyCode });
  }
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function scriptAddress(base, scriptText, extra = '') {
  return `${base}?scriptText=${encodeURIComponent(scriptText)}${extra}`;
}

async function scriptRuns(browser, base) {
  for (const name of ['menu.script', 'keys.script']) {
    const text = fs.readFileSync(path.join(scriptsFolder, name), 'utf8');
    const folder = headlessRun(text);
    const page = await browser.openPage();
    await page.load(scriptAddress(base, text));
    await page.until('Module.tw && Module.tw.exitCode !== null', 120000, `${name} ends in the page`);
    check(await page.evaluate('Module.tw.exitCode') === 0, `${name}: the page's run ends with code 0`);
    const shots = await page.shots();
    for (const shot of shotNames(text)) {
      const expected = pngIndices(path.join(folder, shot));
      check(samePicture(shots[shot], expected),
        `${name}: "${shot}" holds the headless program's colour indices (${differingPixels(shots[shot], expected)})`);
    }
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function realInput(browser, base) {
  const text = fs.readFileSync(path.join(scriptsFolder, 'answers.script'), 'utf8');
  const folder = headlessRun(text);
  const expected = Object.fromEntries(shotNames(text).map((s) => [s, pngIndices(path.join(folder, s))]));
  fs.rmSync(folder, { recursive: true, force: true });

  const page = await browser.openPage();
  await page.load(base);
  await page.until('Module.tw && Module.tw.picture().width > 0', 30000, 'the page shows the credits');
  // The credits run their passes at the game's rate: a millisecond of the clock a millisecond.
  const creditsClock = await page.evaluate('Module.tw.gameMillis()');
  const creditsStart = Date.now();
  await sleep(2000);
  const creditsRan = (await page.evaluate('Module.tw.gameMillis()')) - creditsClock;
  const creditsElapsed = Date.now() - creditsStart;
  check(Math.abs(creditsRan - creditsElapsed) < 150,
    `the credits keep the game's clock in step with real time (${creditsRan} ms in ${creditsElapsed} ms)`);
  const shows = async (name) => {
    const end = Date.now() + 15000;
    while (Date.now() < end) {
      if (samePicture(await page.picture(), expected[name])) return true;
      await sleep(200);
    }
    return false;
  };
  check(await shows('waiting.png'), 'the page plays the credits to their end');
  // The credits' last picture stands a while before they wait for a key (keys pressed before
  // are thrown away): Enter is pressed until the title menu shows.
  let title = false;
  for (let tries = 0; tries < 30 && !title; ++tries) {
    await page.key('Enter', 'Enter', 13);
    const end = Date.now() + 500;
    while (!title && Date.now() < end) {
      title = samePicture(await page.picture(), expected['title.png']);
      if (!title) await sleep(100);
    }
  }
  check(title, 'a real Enter leaves the credits for the title menu');
  const sound = await page.evaluate('({ running: Module.tw.audioRunning(), blocks: Module.tw.queuedBlocks })');
  check(sound.running === 1 && sound.blocks > 0,
    `the first key starts the sound, and the tune is fed to Web Audio (${sound.blocks} blocks)`);
  await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...(await page.pagePoint(150, 125)) });
  await sleep(300);
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(site, '..', 'web-test-title.png'), Buffer.from(data, 'base64'));

  // F12 downloads the picture as a paletted PNG of its colour indices.
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'tidewolf-downloads-'));
  await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.key('F12', 'F12', 123);
  let png = null;
  for (let tries = 0; tries < 50 && !png; ++tries) {
    await sleep(100);
    png = fs.readdirSync(downloads).find((f) => /^tidewolf-\d{8}-\d{6}\.png$/.test(f));
  }
  check(png && samePicture(pngIndices(path.join(downloads, png)), expected['title.png']),
    `F12 downloads the title menu as a paletted PNG of its colour indices (${png})`);
  fs.rmSync(downloads, { recursive: true, force: true });

  const before = await browser.rendererCpu();
  const clockBefore = await page.evaluate('Module.tw.gameMillis()');
  const started = Date.now();
  await sleep(10000);
  const cpu = (await browser.rendererCpu()) - before;
  const clockRan = (await page.evaluate('Module.tw.gameMillis()')) - clockBefore;
  const elapsed = Date.now() - started;
  const share = (100 * cpu) / (elapsed / 1000);
  console.log(`figure: the renderer used ${cpu.toFixed(2)} s of CPU in 10 s waiting at the title (${share.toFixed(1)}% of a core)`);
  check(share < 50, 'waiting at the title does not keep a core busy');
  // The idle passes jump the clock by up to a second: it may stand up to that far behind.
  check(Math.abs(clockRan - elapsed) < 1100,
    `the game's clock keeps step with real time while it waits (${clockRan} ms in ${elapsed} ms)`);

  await page.click(150, 170);  // "How to play"
  check(await shows('help.png'), 'a real click on "How to play" opens the manual');
  await page.key('Escape', 'Escape', 27);
  check(await shows('back.png'), 'a real Escape turns the manual\'s page');
}

// A quest saved in the page survives a reload. The page's stored folder is given a quest whose
// marker stands by a port (written as a save writes it: a temporary file renamed over game.vq!);
// after a reload a script continues it, puts in, has the sub repaired and saves; after another
// reload "Continue old quest" plays what was saved. The headless program plays the same two
// scripts in one folder: the saved file, the state and the pictures must be the same.
async function savedQuest(browser, base) {
  const quest = fs.readFileSync(path.join(scriptsFolder, 'quest.vq'), 'latin1');
  const save = fs.readFileSync(path.join(scriptsFolder, 'port.script'), 'utf8');
  const resume = fs.readFileSync(path.join(scriptsFolder, 'continue.script'), 'utf8');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tidewolf-web-'));
  for (const f of fs.readdirSync(dataFolder)) fs.copyFileSync(path.join(dataFolder, f), path.join(folder, f));
  fs.writeFileSync(path.join(folder, 'game.vq!'), quest, 'latin1');
  headlessRun(save, folder);
  const savedByHeadless = fs.readFileSync(path.join(folder, 'game.vq!'), 'latin1');
  headlessRun(resume, folder);

  const page = await browser.openPage();
  await page.load(scriptAddress(base, 'wait 0.1\n', '&store'));
  await page.until('Module.tw && Module.tw.exitCode !== null', 60000, 'the first page ends');
  await page.evaluate(`(() => {
    FS.writeFile('/tidewolf/game.vq!.new', ${JSON.stringify(quest)});
    FS.rename('/tidewolf/game.vq!.new', '/tidewolf/game.vq!');
    return 1;
  })()`);
  await page.until('Module.tw.storedCount > 0 && !Module.tw.storageBusy()', 10000,
    'the planted quest is stored in the browser');

  await page.load(scriptAddress(base, save, '&store'));
  await page.until('Module.tw && Module.tw.exitCode !== null', 60000, 'the saving page ends');
  await page.until('Module.tw.storedCount > 0 && !Module.tw.storageBusy()', 10000,
    'the saved quest is stored in the browser');
  const savedInPage = await page.evaluate("FS.readFile('/tidewolf/game.vq!', { encoding: 'utf8' })");
  check(savedInPage === savedByHeadless && savedInPage !== quest,
    `"Save Quest" in the page writes what the headless program writes (${JSON.stringify(savedInPage)})`);

  await page.load(scriptAddress(base, resume, '&store'));
  await page.until('Module.tw && Module.tw.exitCode !== null', 60000, 'the continuing page ends');
  const state = await page.evaluate("FS.readFile('/continued.json', { encoding: 'utf8' })");
  check(state === fs.readFileSync(path.join(folder, 'continued.json'), 'utf8'),
    'after a reload, "Continue old quest" plays the saved quest: the state is the headless program\'s');
  const shots = await page.shots();
  for (const shot of shotNames(resume)) {
    const expected = pngIndices(path.join(folder, shot));
    check(samePicture(shots[shot], expected),
      `after a reload, "${shot}" matches the headless program's (${differingPixels(shots[shot], expected)})`);
  }
  fs.rmSync(folder, { recursive: true, force: true });
}

async function main() {
  const server = await new Promise((resolve) => serve(site, 0, (s, port) => resolve({ s, port })));
  const base = `http://127.0.0.1:${server.port}/`;
  const browser = new Browser();
  const watchdog = setTimeout(() => {
    console.log('FAILED: the browser test did not finish in 10 minutes');
    browser.process.kill();
    process.exit(1);
  }, 600000);
  try {
    await scriptRuns(browser, base);
    await realInput(browser, base);
    await savedQuest(browser, base);
  } catch (e) {
    check(false, e.message);
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    server.s.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main();
