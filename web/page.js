// The page's side of the game (bundled before the compiled program as its pre-js): the canvas,
// the sound's scheduling in Web Audio, waits that input can cut short, the browser's storage,
// downloads, and the address's arguments. The program decides what and when; this only does.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const picture = document.createElement('canvas');  // the picture at its own size
  const prescaled = document.createElement('canvas');  // enlarged with hard edges
  const SAMPLE_RATE = 44100;

  const tw = {
    shots: {},
    exitCode: null,
    storedCount: 0,
    queuedBlocks: 0,
    waiting: null,
    audio: null,
    storage: { folder: null, busy: false, again: false },
  };
  Module.tw = tw;

  // The canvas's own pixels follow its size on the page, so the fit is made at full resolution.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      tw.redraw();
      tw.wake();
    }
  }

  let last = null;  // what was last drawn, to draw it again when the canvas changes size
  tw.present = function (ptr, width, height, x, y, w, h, factor) {
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
    }
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4);
    picture.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(bytes), width), 0, 0);
    if (prescaled.width !== width * factor || prescaled.height !== height * factor) {
      prescaled.width = width * factor;
      prescaled.height = height * factor;
    }
    const big = prescaled.getContext('2d');
    big.imageSmoothingEnabled = false;
    big.drawImage(picture, 0, 0, prescaled.width, prescaled.height);
    last = { x, y, w, h };
    tw.redraw();
  };

  tw.redraw = function () {
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    if (!last) return;
    ctx.imageSmoothingEnabled = true;
    ctx.drawImage(prescaled, last.x, last.y, last.w, last.h);
  };

  tw.canvasLeft = () => canvas.getBoundingClientRect().left;
  tw.canvasTop = () => canvas.getBoundingClientRect().top;

  // A wait of `ms` milliseconds that input (or a change of the canvas) ends early. A wait of 0
  // only lets the browser run what is waiting, without the timers' least delay.
  const channel = new MessageChannel();
  let yielded = null;
  channel.port1.onmessage = () => {
    const resume = yielded;
    yielded = null;
    if (resume) resume();
  };
  tw.wait = function (ms) {
    return new Promise((resolve) => {
      if (!(ms > 0)) {
        yielded = resolve;
        channel.port2.postMessage(0);
        return;
      }
      const timer = setTimeout(() => {
        tw.waiting = null;
        resolve();
      }, ms);
      tw.waiting = () => {
        clearTimeout(timer);
        tw.waiting = null;
        resolve();
      };
    });
  };
  tw.wake = function () {
    if (tw.waiting) tw.waiting();
  };

  // Sound: the browser lets a page start it only after a key or a click.
  function startAudio() {
    if (!tw.audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      let ctx;
      try {
        ctx = new Context({ sampleRate: SAMPLE_RATE });
      } catch (e) {
        ctx = new Context();
      }
      tw.audio = { ctx, next: 0 };
    }
    if (tw.audio.ctx.state === 'suspended') tw.audio.ctx.resume();
  }
  for (const type of ['keydown', 'mousedown', 'touchend']) {
    window.addEventListener(type, startAudio, true);
  }
  tw.audioRunning = () => (tw.audio && tw.audio.ctx.state === 'running' ? 1 : 0);

  // Blocks are played back to back; a queue run dry (the tab slept) or grown too long (the
  // sound card's clock ran slow) starts again just ahead of now.
  tw.queueAudio = function (ptr, count) {
    const a = tw.audio;
    if (!a) return;
    const samples = new Int16Array(HEAPU8.buffer, ptr, count * 2);
    const buffer = a.ctx.createBuffer(2, count, SAMPLE_RATE);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    for (let i = 0; i < count; ++i) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    const now = a.ctx.currentTime;
    if (a.next < now + 0.005 || a.next > now + 0.4) a.next = now + 0.03;
    const source = a.ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(a.ctx.destination);
    source.start(a.next);
    a.next += count / SAMPLE_RATE;
    tw.queuedBlocks += 1;
  };

  tw.toggleFullscreen = function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (canvas.requestFullscreen) {
      canvas.requestFullscreen().catch(() => {});
    }
  };

  tw.download = function (name, ptr, size) {
    const blob = new Blob([HEAPU8.slice(ptr, ptr + size)], { type: 'image/png' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  };

  let noteTimer = null;
  tw.note = function (text) {
    if (!note) return;
    note.textContent = text;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => (note.textContent = ''), 4000);
  };

  // A script's "shot": its picture's colour indices, by file name.
  tw.shot = function (name, ptr, width, height) {
    tw.shots[name] = { width, height, indices: HEAPU8.slice(ptr, ptr + width * height) };
  };

  // The picture last shown, as colour indices.
  tw.picture = function () {
    if (!Module.calledRun) return { width: 0, height: 0, indices: new Uint8Array(0) };
    const sizes = _malloc(8);
    const ptr = _tw_shown_picture(sizes, sizes + 4);
    const width = HEAP32[sizes >> 2];
    const height = HEAP32[(sizes + 4) >> 2];
    _free(sizes);
    return { width, height, indices: HEAPU8.slice(ptr, ptr + width * height) };
  };

  // The game's clock, in milliseconds (-1 before the game runs or after it ended).
  tw.gameMillis = () => (Module.calledRun ? _tw_game_millis() : -1);

  tw.ended = function (code) {
    tw.exitCode = code;
    const ended = document.getElementById('ended');
    if (ended) ended.hidden = false;
  };

  // The stored folder lives in IndexedDB: loaded once, stored back after each file is renamed
  // into it (every save ends with one), one store at a time.
  function store() {
    const s = tw.storage;
    if (s.busy) {
      s.again = true;
      return;
    }
    s.busy = true;
    FS.syncfs(false, (error) => {
      s.busy = false;
      if (error) {
        console.warn('tidewolf: the browser did not store the saved quest', error);
      } else {
        tw.storedCount += 1;
      }
      if (s.again) {
        s.again = false;
        store();
      }
    });
  }
  tw.storageBusy = () => tw.storage.busy || tw.storage.again;

  tw.mountStorage = function (folder) {
    return new Promise((resolve) => {
      try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
      } catch (e) {
        resolve(0);
        return;
      }
      FS.syncfs(true, (error) => {
        if (error) {
          resolve(0);
          return;
        }
        tw.storage.folder = folder;
        const rename = FS.rename;
        FS.rename = function (from, to) {
          rename.call(FS, from, to);
          if (String(to).startsWith(folder + '/')) store();
        };
        window.addEventListener('pagehide', store);
        resolve(1);
      });
    });
  };

  // The address's arguments: ?seed=N&mute&script=NAME (a script packed with the page),
  // &scriptText=TEXT (the script itself), &store (a script plays in the stored folder).
  const params = new URLSearchParams(location.search);
  const args = [];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('mute')) args.push('--mute');
  if (params.has('store')) args.push('--store');
  if (params.has('script')) args.push('--script', '/scripts/' + params.get('script'));
  Module.arguments = args;
  Module.preRun = Module.preRun || [];
  if (params.has('scriptText')) {
    args.push('--script', '/tmp/address-script.txt');
    Module.preRun.push(() => FS.writeFile('/tmp/address-script.txt', params.get('scriptText')));
  }

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);
  if (window.ResizeObserver) new ResizeObserver(fitCanvas).observe(canvas);
  fitCanvas();
  const button = document.getElementById('fullscreen');
  // The button gives the focus back, so Space and Enter go on reaching the game, not it.
  if (button) {
    button.addEventListener('click', () => {
      tw.toggleFullscreen();
      button.blur();
      canvas.focus();
    });
  }
})();
