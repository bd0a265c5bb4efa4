// The page's side of the game (bundled before the compiled program as its pre-js): the canvas,
// the start screen, the sound's queue in Web Audio, waits that input can cut short, the
// browser's storage, downloads and uploads, the buttons for touch, and the address's arguments.
// The program decides what and when; this only does.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const picture = document.createElement('canvas');  // the picture at its own size
  const prescaled = document.createElement('canvas');  // enlarged with hard edges
  const SAMPLE_RATE = 44100;
  const SAVED_QUEST = 'game.vq!';
  const SAVED_QUEST_MAX_BYTES = 1 << 20;

  const tw = {
    shots: {},
    exitCode: null,
    storedCount: 0,
    queuedBlocks: 0,
    waiting: null,
    audio: null,
    sound: { on: true, resting: false },
    storage: { folder: null, kept: false, failed: false, busy: 0 },
    started: false,
    shown: false,
  };
  Module.tw = tw;
  const shell = window.tidewolfShell || { status() {}, fail() {} };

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
    if (!tw.shown) {
      tw.shown = true;
      shell.status('');
    }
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

  // Sound: one AudioWorklet node plays a ring of samples, each written at the sound clock's
  // frame at which it is to be heard; what is not there when its frame comes is silence. The
  // program keeps the ring a steady lead ahead (tw.audioLead) and tells when the music is
  // silent or muted: the context is then suspended, so a page at rest costs nothing.
  const FEED_PROCESSOR = `
    class Feed extends AudioWorkletProcessor {
      constructor(options) {
        super();
        this.size = 1 << 16;
        this.left = new Float32Array(this.size);
        this.right = new Float32Array(this.size);
        this.end = 0;
        this.starved = 0;
        this.ratio = options.processorOptions.ratio;
        this.port.onmessage = (e) => this.take(e.data);
      }
      now() { return Math.floor(currentFrame * this.ratio); }
      take(m) {
        if (m.report) { this.port.postMessage({ starved: this.starved }); return; }
        const mask = this.size - 1;
        if (m.start !== this.end) {
          for (let f = Math.max(this.now(), m.start - this.size); f < m.start; ++f) {
            this.left[f & mask] = 0;
            this.right[f & mask] = 0;
          }
        }
        // The program's 16-bit stereo frames, interleaved.
        const samples = m.samples;
        const count = samples.length >> 1;
        for (let i = 0; i < count; ++i) {
          const f = (m.start + i) & mask;
          this.left[f] = samples[2 * i] / 32768;
          this.right[f] = samples[2 * i + 1] / 32768;
        }
        this.end = m.start + count;
      }
      process(inputs, outputs) {
        const out = outputs[0];
        const mask = this.size - 1;
        const count = out[0].length;
        const first = currentFrame;
        // At the ring's own rate, all of it queued and in one piece: copied as it is.
        const at = first & mask;
        if (this.ratio === 1 && first + count <= this.end && first >= this.end - this.size && at + count <= this.size) {
          const left = out[0];
          const right = out[1] || left;
          for (let i = 0; i < count; ++i) {
            left[i] = this.left[at + i];
            right[i] = this.right[at + i];
          }
          return true;
        }
        for (let i = 0; i < count; ++i) {
          const f = Math.floor((currentFrame + i) * this.ratio);
          const held = f < this.end && f >= this.end - this.size;
          if (!held && this.end > 0) this.starved += 1;
          out[0][i] = held ? this.left[f & mask] : 0;
          if (out[1]) out[1][i] = held ? this.right[f & mask] : 0;
        }
        return true;
      }
    }
    registerProcessor('tidewolf-feed', Feed);`;
  const QUEUE_MARGIN = 512;  // frames ahead of the sound clock that a queue starting anew begins
  // The sound device's buffer asked for, in seconds. A running sound context costs mostly its
  // threads' wake-ups, one a buffer: at 80 ms they cost a fraction of what the usual 10 ms cost.
  // What is heard comes that much later (a tune's start, a change of the volume), unnoticed in
  // music; F11 and a tune's end suspend the context, which is silent at once.
  const DEVICE_BUFFER_S = 0.08;

  // Made at the start gesture (browsers play nothing before); resolves once the node is there.
  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || tw.audio) return Promise.resolve();
    let ctx;
    try {
      ctx = new Context({ sampleRate: SAMPLE_RATE, latencyHint: DEVICE_BUFFER_S });
    } catch (e) {
      ctx = new Context();
    }
    const a = { ctx, node: null, gain: ctx.createGain(), next: 0 };
    tw.audio = a;
    a.gain.gain.value = volume.value / 100;
    a.gain.connect(ctx.destination);
    ctx.resume().catch(() => {});
    if (!ctx.audioWorklet) return Promise.resolve();
    const url = URL.createObjectURL(new Blob([FEED_PROCESSOR], { type: 'text/javascript' }));
    return ctx.audioWorklet.addModule(url).then(() => {
      a.node = new AudioWorkletNode(ctx, 'tidewolf-feed', {
        numberOfInputs: 0,
        outputChannelCount: [2],
        processorOptions: { ratio: SAMPLE_RATE / ctx.sampleRate },
      });
      a.node.connect(a.gain);
      a.node.port.onmessage = (e) => {
        if (a.reported) a.reported(e.data);
      };
      applySoundState();
    }).catch((e) => console.warn('tidewolf: no sound:', e));
  }

  function heardFrame(a) {
    return Math.floor(a.ctx.currentTime * SAMPLE_RATE);
  }

  // Frames queued ahead of what is heard; -1 when the page cannot play sound.
  tw.audioLead = function () {
    const a = tw.audio;
    if (!a || !a.node) return -1;
    return Math.max(0, a.next - heardFrame(a));
  };
  tw.audioLeadMs = () => (tw.audioLead() * 1000) / SAMPLE_RATE;
  // The frames the sound device takes at once (the sound clock moves in such steps); a browser
  // that does not say is taken to have given the buffer asked for.
  tw.audioBurst = function () {
    const a = tw.audio;
    if (!a || !a.node) return -1;
    const seconds = a.ctx.baseLatency > 0 ? a.ctx.baseLatency : DEVICE_BUFFER_S;
    return Math.ceil(seconds * SAMPLE_RATE);
  };
  // The lead the program keeps for this device, in frames (0 until the sound is there).
  tw.soundLeadFrames = 0;
  tw.soundLead = (frames) => (tw.soundLeadFrames = frames);
  tw.audioRunning = () => (tw.audio && tw.audio.node && tw.audio.ctx.state === 'running' ? 1 : 0);
  // The sound's frames that found nothing queued since the sound began.
  tw.audioStarved = function () {
    const a = tw.audio;
    if (!a || !a.node) return Promise.resolve(0);
    return new Promise((resolve) => {
      a.reported = (m) => resolve(m.starved);
      a.node.port.postMessage({ report: true });
    });
  };

  tw.queueAudio = function (ptr, count, restart) {
    const a = tw.audio;
    if (!a || !a.node) return;
    // Handed over as they are: the worklet makes them its floats as it writes its ring.
    const samples = HEAP16.slice(ptr >> 1, (ptr >> 1) + count * 2);
    const heard = heardFrame(a);
    if (restart || a.next < heard + QUEUE_MARGIN) a.next = heard + QUEUE_MARGIN;
    a.node.port.postMessage({ start: a.next, samples }, [samples.buffer]);
    a.next += count;
    tw.queuedBlocks += 1;
  };

  // One change of the context at a time: a suspend still under way when a resume is asked for
  // would otherwise win in some browsers and leave the sound suspended.
  function settleContext(a) {
    const want = tw.sound.on && !tw.sound.resting;
    if (want === (a.ctx.state === 'running')) {
      a.changing = false;
      return;
    }
    a.changing = true;
    (want ? a.ctx.resume() : a.ctx.suspend()).catch(() => {}).then(() => {
      // A browser that refuses (no sound allowed yet) is asked again at the next change.
      if (want === (a.ctx.state === 'running')) settleContext(a);
      else a.changing = false;
    });
  }
  function applySoundState() {
    const a = tw.audio;
    if (a && !a.changing) settleContext(a);
    const shown = document.getElementById('sound');
    if (shown) shown.textContent = tw.sound.on ? 'Sound on (F11)' : 'Sound off (F11)';
  }
  // The program's word: sound on or muted (F11), and whether the music is silent.
  tw.soundState = function (on, resting) {
    tw.sound.on = !!on;
    tw.sound.resting = !!resting;
    applySoundState();
  };

  const volume = document.getElementById('volume') || { value: 100, addEventListener() {} };
  volume.addEventListener('input', () => {
    if (tw.audio) tw.audio.gain.gain.value = volume.value / 100;
  });
  volume.addEventListener('change', () => canvas.focus());
  // F9 and F10, as in the window: the slider moves by the step.
  tw.volumeStep = function (step) {
    volume.value = Math.max(0, Math.min(100, Number(volume.value) + step));
    if (tw.audio) tw.audio.gain.gain.value = volume.value / 100;
    tw.note('Volume ' + volume.value);
  };

  tw.toggleFullscreen = function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (canvas.requestFullscreen) {
      canvas.requestFullscreen().catch(() => {});
    }
  };

  // A download keeps the focus on the game: a browser may open its downloads panel, which would
  // take the keys meant for the game.
  function downloadBlob(name, blob) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    canvas.focus();
    const back = () => setTimeout(() => {
      window.focus();
      canvas.focus();
    }, 0);
    window.addEventListener('blur', back, { once: true });
    setTimeout(() => window.removeEventListener('blur', back), 2000);
  }
  // Firefox opens its downloads panel on every download, and the panel keeps the keys until
  // Escape or a click. There F12 keeps the screenshot, and the bar's button downloads what was
  // kept when the player asks; elsewhere F12 downloads it at once.
  const keptShots = [];
  const KEPT_SHOTS_MAX = 50;
  const shotButton = document.getElementById('shot-out');
  const downloadsTakeTheKeys = /\bFirefox\//.test(navigator.userAgent);
  // The button takes the help line's room while it shows, so that the note stays readable.
  function showKeptShots() {
    if (!shotButton) return;
    shotButton.hidden = keptShots.length === 0;
    const help = document.getElementById('help');
    if (help) help.hidden = !shotButton.hidden;
    shotButton.textContent = keptShots.length > 1 ? `Save ${keptShots.length} screenshots` : 'Save screenshot';
  }
  tw.screenshot = function (name, ptr, size) {
    const blob = new Blob([HEAPU8.slice(ptr, ptr + size)], { type: 'image/png' });
    if (!downloadsTakeTheKeys || !shotButton) {
      downloadBlob(name, blob);
      tw.note('screenshot saved as ' + name);
      return;
    }
    if (keptShots.length === KEPT_SHOTS_MAX) keptShots.shift();
    keptShots.push({ name, blob });
    showKeptShots();
    tw.note('screenshot kept as ' + name);
  };
  tw.downloadKeptShots = function () {
    for (const shot of keptShots.splice(0)) downloadBlob(shot.name, shot.blob);
    showKeptShots();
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

  // The stored folder lives in IndexedDB (the database and layout of Emscripten's IDBFS): loaded
  // once at start; afterwards only a file renamed into it (every save ends so) is written back,
  // that file alone. A page never writes back files it did not change, so two tabs cannot undo
  // each other's save: the later save wins.
  function savesNotKept(why) {
    tw.storage.failed = true;
    const line = document.getElementById('saves');
    if (line) {
      line.textContent = 'Saves are not kept: ' + why;
      line.hidden = false;
    }
    fitCanvas();
  }

  function putFile(path) {
    const s = tw.storage;
    const stat = FS.stat(path);
    const entry = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
    s.busy += 1;
    const done = (error) => {
      s.busy -= 1;
      if (error) {
        console.warn('tidewolf: the browser did not store the saved quest', error);
        tw.note('Quest NOT saved: the browser refused to store it');
        savesNotKept('the browser refuses to store them (its storage for the page is full or blocked)');
      } else {
        tw.storedCount += 1;
      }
    };
    IDBFS.getDB(s.folder, (error, db) => {
      if (error) return done(error);
      try {
        const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        transaction.objectStore(IDBFS.DB_STORE_NAME).put(entry, path);
        transaction.oncomplete = () => done(null);
        transaction.onabort = () => done(transaction.error || 'aborted');
      } catch (e) {
        done(e);
      }
    });
  }
  tw.storageBusy = () => tw.storage.busy > 0;

  function inFolder(path) {
    return tw.storage.folder !== null && String(path).startsWith(tw.storage.folder + '/');
  }

  tw.mountStorage = function (folder) {
    const s = tw.storage;
    s.folder = folder;
    // A save into a folder the browser does not keep fails, as a save fails in the window, so
    // the game says "Quest NOT saved" instead of a save that a reload takes away.
    const rename = FS.rename;
    FS.rename = function (from, to) {
      if (inFolder(to) && !s.kept) throw new FS.ErrnoError(2 /* EACCES */);
      rename.call(FS, from, to);
      if (inFolder(to)) putFile(to);
    };
    return new Promise((resolve) => {
      const blocked = (e) => {
        console.warn('tidewolf: the browser keeps no data for this page', e);
        savesNotKept('this browser keeps no data for this page (site data blocked?)');
        resolve(0);
      };
      try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
      } catch (e) {
        blocked(e);
        return;
      }
      FS.syncfs(true, (error) => {
        if (error) {
          blocked(error);
          return;
        }
        s.kept = true;
        resolve(1);
      });
    });
  };

  // The saved quest as a file, out and in, so a quest moves between the window and the page.
  function savedQuestPath() {
    return (tw.storage.folder || '/tidewolf') + '/' + SAVED_QUEST;
  }
  tw.downloadSavedQuest = function () {
    let bytes;
    try {
      bytes = FS.readFile(savedQuestPath());
    } catch (e) {
      tw.note('No saved quest yet');
      return;
    }
    downloadBlob(SAVED_QUEST, new Blob([bytes], { type: 'application/octet-stream' }));
  };
  tw.loadSavedQuest = function (bytes) {
    if (bytes.length === 0 || bytes.length > SAVED_QUEST_MAX_BYTES) {
      tw.note('That file is no saved quest');
      return;
    }
    const path = savedQuestPath();
    try {
      FS.writeFile(path + '.loading', bytes);
      FS.rename(path + '.loading', path);
      tw.note('Saved quest loaded: "Continue old quest" plays it');
    } catch (e) {
      try {
        FS.unlink(path + '.loading');
      } catch (ignored) {
        // it was never written
      }
      tw.note('Quest NOT saved: this browser keeps no data for the page');
    }
  };

  // The address's arguments: ?seed=N&mute&script=NAME (a script packed with the page),
  // &scriptText=TEXT (the script itself), &store (a script plays in the stored folder).
  const params = new URLSearchParams(location.search);
  const scripted = params.has('script') || params.has('scriptText');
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

  // Loading, then the start screen: the game begins at the player's click, tap or key, which
  // also starts the sound, so the credits' tune is heard from its first note. A script starts
  // at once (it plays silently).
  shell.status('Loading Tidewolf\u2026');
  Module.setStatus = (text) => {
    if (!tw.shown && /^Downloading/.test(text)) shell.status('Loading Tidewolf\u2026 ' + text.replace(/^Downloading data\.\.\. ?/, ''));
  };
  Module.onAbort = (what) => shell.fail(String(what));
  let waitingToStart = false;
  const startScreen = document.getElementById('start');
  function start(e) {
    if (!waitingToStart) return;
    if (e) e.preventDefault();
    waitingToStart = false;
    tw.started = true;
    for (const type of ['keydown', 'pointerdown']) window.removeEventListener(type, start, true);
    if (startScreen) startScreen.hidden = true;
    shell.status('');
    canvas.focus();
    startAudio().then(() => removeRunDependency('tidewolf-start'));
  }
  let holding = false;  // the start is held back: the one dependency the program waits for last
  if (!scripted) {
    Module.preRun.push(() => {
      holding = true;
      addRunDependency('tidewolf-start');
    });
    Module.monitorRunDependencies = (left) => {
      if (!holding || left !== 1 || waitingToStart || tw.started || !startScreen) return;
      waitingToStart = true;
      shell.status('');
      startScreen.hidden = false;
      for (const type of ['keydown', 'pointerdown']) window.addEventListener(type, start, true);
    };
  }

  // Touch: once the page is used by touch, the keys the game asks for get buttons.
  tw.touchSeen = function () {
    document.body.classList.add('touch');
  };
  for (const button of document.querySelectorAll('#keys button')) {
    const code = button.dataset.code;
    const key = button.dataset.key || code;
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      window.dispatchEvent(new KeyboardEvent('keydown', { code, key, bubbles: true }));
      window.dispatchEvent(new KeyboardEvent('keyup', { code, key, bubbles: true }));
    });
  }
  // A finger on the canvas goes to the game as the left button; its pointer events are kept
  // from the browser, which would make mouse events of them (and scroll or zoom).
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') tw.touchSeen();
  }, true);
  const TOUCH_PHASES = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 2 };
  for (const type of Object.keys(TOUCH_PHASES)) {
    canvas.addEventListener(type, (e) => {
      if (e.pointerType !== 'touch' || !e.isPrimary) return;
      e.preventDefault();
      tw.touchSeen();
      if (Module.calledRun) _tw_touch(TOUCH_PHASES[type], e.clientX, e.clientY);
    });
  }

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);
  if (window.ResizeObserver) new ResizeObserver(fitCanvas).observe(canvas);
  fitCanvas();
  // The bar's buttons give the focus back, so Space and Enter go on reaching the game.
  function barButton(id, action) {
    const button = document.getElementById(id);
    if (!button) return;
    button.addEventListener('click', () => {
      action();
      button.blur();
      canvas.focus();
    });
  }
  barButton('fullscreen', () => tw.toggleFullscreen());
  barButton('save-out', () => tw.downloadSavedQuest());
  barButton('shot-out', () => tw.downloadKeptShots());
  const fileInput = document.getElementById('save-file');
  barButton('save-in', () => fileInput && fileInput.click());
  if (fileInput) {
    fileInput.addEventListener('change', () => {
      const file = fileInput.files[0];
      fileInput.value = '';
      if (file) file.arrayBuffer().then((b) => tw.loadSavedQuest(new Uint8Array(b)));
      canvas.focus();
    });
  }

  // Leaving the page in the middle of a quest asks first (the browser's own "leave page?").
  window.addEventListener('beforeunload', (e) => {
    if (!Module.calledRun || tw.exitCode !== null || !_tw_in_quest()) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // "How to play" beside the game: the manual's pages (help.vq!) as text, headings and pages
  // as the game's help viewer has them.
  function showManual(panel) {
    let bytes;
    try {
      bytes = FS.readFile('/data/help.vq!');
    } catch (e) {
      panel.textContent = 'The manual is missing.';
      return;
    }
    panel.textContent = '';
    const lines = new TextDecoder('latin1').decode(bytes).split(/\r?\n/);
    let heading = false;
    for (const line of lines) {
      if (line === 'N') {
        panel.appendChild(document.createElement('hr'));
      } else if (line.startsWith('X')) {
        heading = true;
      } else {
        const p = document.createElement(heading ? 'h3' : 'p');
        p.textContent = line || '\u00a0';
        panel.appendChild(p);
        heading = false;
      }
    }
  }
  barButton('manual-button', () => {
    const panel = document.getElementById('manual');
    if (!panel) return;
    if (panel.hidden && Module.calledRun) showManual(panel);
    panel.hidden = !panel.hidden;
    fitCanvas();
  });

  // Installed as an app, the page plays with no network after its first load.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('tidewolf: no offline play:', e));
  }
})();
