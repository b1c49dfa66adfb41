// The page around the game: it checks that the browser can run it, sets up the global `Module`
// that railmine.js reads as it starts, shows the loading, error and notice screens, runs driver
// scripts given by ?script=, and hands the service worker its turn (docs/web-page.md).
'use strict';

(function () {
  // What emscripten's file packager reports while railmine.data comes in.
  const DOWNLOAD_STATUS = /Downloading data\.\.\. \((\d+)\/(\d+)\)/;
  // A driver script is text for tests and for checking by hand; anything near this is a mistake.
  const MAX_SCRIPT_BYTES = 16 * 1024 * 1024;
  // Lines of standard output kept while the game plays (a script run keeps them all).
  const PLAY_OUTPUT_LINES = 2000;
  const NOTICE_MS = 4000;
  const NOTICE_QUEUE = 5;
  const NOTICE_CHARS = 400;
  const SCRIPT_PATH = '/script.txt';
  // How often the screen-reader layer looks at the controls on the screen.
  const ACCESS_MS = 250;
  // Lines the live region keeps; older ones go.
  const ACCESS_SAID_LINES = 4;

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const progressBar = progress.parentElement;
  const statusLine = document.getElementById('status');
  const scriptOutput = document.getElementById('script-output');
  const errorScreen = document.getElementById('error');
  const errorText = document.getElementById('error-text');
  const notice = document.getElementById('notice');
  const elsewhere = document.getElementById('elsewhere');
  const saveTools = document.getElementById('save-tools');
  const saveFile = document.getElementById('save-file');
  const access = document.getElementById('access');
  const accessControls = document.getElementById('access-controls');
  const accessSaid = document.getElementById('access-said');

  const params = new URLSearchParams(location.search);
  const scriptParam = params.get('script');
  const scriptMode = scriptParam !== null;
  let runtimeReady = false;

  // What tests and people at the console read.
  const railmine = {
    output: [],         // every line of standard output (the last PLAY_OUTPUT_LINES while playing)
    errors: [],         // lines of standard error and page errors
    exitCode: null,     // the program's exit status once it has exited
    firstFrame: false,  // true once the game has drawn its first frame
    firstFrameMs: null, // ... and when, in ms since navigation start
    status: '',         // the loading screen's line
    error: null,        // the message of the error screen, once shown
    script: scriptMode ? scriptParam : null,
    serviceWorker: 'not started', // 'off' (unsupported or not a secure page), 'registered', 'failed: ...'
    saveLock: 'not asked', // 'held', 'elsewhere' (another tab plays), 'none' (the browser has no locks)
    storagePersisted: 'not asked', // 'granted', 'not granted', 'none' (no navigator.storage.persist), 'failed: ...'
    exportReminder: null, // the UTC day (YYYY-MM-DD) the player was last reminded to export, once looked at
    version: null,      // the site version whose service worker served this page (null: the network did)
    dump() {
      if (!runtimeReady || typeof Module.ccall !== 'function') throw new Error('The game is not running yet.');
      return JSON.parse(Module.ccall('railmine_dump', 'string', [], []));
    },
    // The save as the text of a file (what the export button downloads); throws before the game plays.
    exportSave() {
      if (!runtimeReady || typeof Module.ccall !== 'function') throw new Error('The game is not running yet.');
      return Module.ccall('railmine_export_save', 'string', [], []);
    },
    // Imports the save in `text`: '' when done (the page then starts again on it), else why not.
    importSave(text) {
      if (!runtimeReady || typeof Module.ccall !== 'function') throw new Error('The game is not running yet.');
      return Module.ccall('railmine_import_save', 'string', ['string'], [String(text)]);
    },
  };
  window.railmine = railmine;

  // ---- the screen-reader layer: the controls on the screen as buttons, and a live region ----

  // A button per control the game reports, in its order, updated in place so
  // that the focus stays on a button whose control is still there.
  function mirrorControls(controls) {
    const byPath = new Map();
    for (const button of accessControls.children) byPath.set(button.dataset.path, button);
    const wanted = [];
    for (const control of controls) {
      let button = byPath.get(control.path);
      if (!button) {
        button = document.createElement('button');
        button.type = 'button';
        button.dataset.path = control.path;
        button.addEventListener('click', () => {
          if (runtimeReady && button.getAttribute('aria-disabled') !== 'true')
            Module.ccall('railmine_tap', 'boolean', ['string'], [button.dataset.path]);
        });
      }
      const name = control.state ? control.label + ', ' + control.state : control.label;
      if (button.textContent !== name) button.textContent = name;
      button.removeAttribute('aria-disabled');
      wanted.push(button);
    }
    const keep = new Set(wanted);
    for (const button of [...accessControls.children]) {
      if (keep.has(button)) continue;
      // A control gone for a moment (a purchase's show, a window's animation) keeps the focused
      // button, unavailable, until it is back or the focus moves on.
      if (button === document.activeElement) {
        button.setAttribute('aria-disabled', 'true');
        wanted.push(button);
      } else {
        button.remove();
      }
    }
    // Moves only the buttons out of place: a focused button left where it is keeps the focus.
    wanted.forEach((button, i) => {
      if (accessControls.children[i] !== button) accessControls.insertBefore(button, accessControls.children[i] || null);
    });
  }

  function say(lines) {
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      accessSaid.append(p);
    }
    while (accessSaid.children.length > ACCESS_SAID_LINES) accessSaid.firstElementChild.remove();
  }

  function startAccessLayer() {
    access.hidden = false;
    // Keys on the layer's buttons are the browser's (Tab, Enter, Space): the game, which listens
    // on the window and takes Tab and Enter for its own focus ring, does not hear them.
    for (const type of ['keydown', 'keyup', 'keypress']) access.addEventListener(type, (e) => e.stopPropagation());
    const timer = setInterval(() => {
      if (!runtimeReady || document.hidden) return;
      let seen;
      try {
        seen = JSON.parse(Module.ccall('railmine_controls', 'string', [], []));
      } catch (e) {
        // The program has ended (an abort, an exit): nothing is left to mirror.
        clearInterval(timer);
        access.hidden = true;
        return;
      }
      if (!seen) return;
      mirrorControls(seen.controls);
      say(seen.say);
      // The save's file buttons belong to the settings panel: over the game they would cover its
      // bottom buttons, so they show only while the panel is open.
      saveTools.hidden = !seen.controls.some((control) => control.path.includes('OptionsWindow'));
    }, ACCESS_MS);
  }

  // ---- screens ----

  function setProgress(fraction) {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    progress.style.width = percent + '%';
    progressBar.setAttribute('aria-valuenow', String(percent));
  }

  function setStatusLine(text) {
    railmine.status = text;
    statusLine.textContent = text;
  }

  function showError(message) {
    if (railmine.error !== null) return; // the first cause is the one worth reading
    railmine.error = message;
    errorText.textContent = message;
    loading.hidden = true;
    errorScreen.hidden = false;
    console.error('railmine: ' + message);
  }
  document.getElementById('retry').addEventListener('click', () => location.reload());

  function hideLoading() {
    loading.classList.add('gone');
    setTimeout(() => { loading.hidden = true; }, 400);
  }

  const notices = [];
  let noticeTimer = 0;
  function showNotice(text) {
    text = String(text).trim();
    if (!text) return;
    if (text.length > NOTICE_CHARS) text = text.slice(0, NOTICE_CHARS - 1) + '…';
    // The same message again while it shows only keeps it up longer.
    if (!notice.hidden && notice.textContent === text) {
      clearTimeout(noticeTimer);
      noticeTimer = setTimeout(nextNotice, NOTICE_MS);
      return;
    }
    if (notices.length >= NOTICE_QUEUE) notices.shift();
    notices.push(text);
    if (notice.hidden) nextNotice();
  }
  function nextNotice() {
    const text = notices.shift();
    if (text === undefined) {
      notice.classList.add('fading');
      noticeTimer = setTimeout(() => {
        if (!notices.length) notice.hidden = true;
        notice.classList.remove('fading');
      }, 300);
      return;
    }
    clearTimeout(noticeTimer);
    notice.classList.remove('fading');
    notice.textContent = text;
    notice.hidden = false;
    noticeTimer = setTimeout(nextNotice, NOTICE_MS);
  }

  // A long press, a pinch or a pull at the edge must reach the game, not the browser.
  for (const type of ['contextmenu', 'gesturestart', 'gesturechange', 'dblclick', 'selectstart'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    // The game keeps no way to rebuild its textures; the save is kept, so a new start loses nothing.
    showError('The graphics were lost (the browser reset them). Start again to go on where you left off.');
  });

  // ---- what the browser must offer ----

  function hasWebGL2() {
    try {
      const probe = document.createElement('canvas');
      const gl = probe.getContext('webgl2');
      if (!gl) return false;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- ?script= ----

  // The address of the driver script, or a reason why it cannot be used.
  function scriptAddress(value) {
    if (!value.trim()) return { error: '?script= needs the address of a driver script on this site, for example ?script=session.txt.' };
    let url;
    try {
      url = new URL(value, location.href);
    } catch (e) {
      return { error: 'The driver script address "' + value + '" is not a valid address.' };
    }
    if (url.origin !== location.origin)
      return { error: 'The driver script must come from this site (' + location.origin + '); "' + value + '" is on ' + url.origin + '.' };
    return { url };
  }

  async function fetchScript(value) {
    const address = scriptAddress(value);
    if (address.error) throw new Error(address.error);
    let response;
    try {
      response = await fetch(address.url, { credentials: 'same-origin', cache: 'no-store' });
    } catch (e) {
      throw new Error('Could not fetch the driver script ' + address.url.pathname + ': ' + e.message);
    }
    if (!response.ok)
      throw new Error('Could not fetch the driver script ' + address.url.pathname + ': ' + response.status + ' ' + response.statusText);
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > MAX_SCRIPT_BYTES)
      throw new Error('The driver script ' + address.url.pathname + ' is ' + bytes.length + ' bytes; at most ' + MAX_SCRIPT_BYTES + ' are taken.');
    return bytes;
  }

  function writeScriptFile(bytes) {
    const fs = Module.FS || window.FS;
    if (fs && typeof fs.writeFile === 'function') fs.writeFile(SCRIPT_PATH, bytes);
    else if (typeof Module.FS_createDataFile === 'function') Module.FS_createDataFile('/', SCRIPT_PATH.slice(1), bytes, true, true, true);
    else throw new Error('The game offers no file system to put the driver script in.');
  }

  const shownOutput = [];
  function showScriptLine(line) {
    // Shown for a person checking by hand; railmine.output keeps every line for programs.
    shownOutput.push(line);
    if (shownOutput.length > 200) shownOutput.shift();
    scriptOutput.textContent = shownOutput.join('\n');
    scriptOutput.scrollTop = scriptOutput.scrollHeight;
  }

  // ---- Module ----

  function base() {
    const script = document.currentScript;
    return script && script.src ? new URL('.', script.src).href : new URL('.', location.href).href;
  }
  const siteBase = base();

  // The bar: nine tenths for the data's bytes, the last tenth for the other things the start
  // waits on (the wasm compiling, the file system filling).
  let downloaded = 0;
  let mostDependencies = 0;
  let dependenciesLeft = 0;
  function showProgress() {
    const prepared = mostDependencies ? (mostDependencies - dependenciesLeft) / mostDependencies : 0;
    setProgress(0.9 * downloaded + 0.1 * prepared);
  }
  function onExit(status) {
    if (railmine.exitCode !== null) return;
    railmine.exitCode = status;
    if (scriptMode) {
      setProgress(1);
      setStatusLine('The driver script finished with status ' + status + ' (' + railmine.output.length + ' lines of output).');
    }
  }

  const Module = {
    canvas,
    arguments: scriptMode ? ['--script', SCRIPT_PATH] : [],
    preRun: [],
    postRun: [],
    print(...parts) {
      const line = parts.join(' ');
      railmine.output.push(line);
      if (scriptMode) showScriptLine(line);
      else if (railmine.output.length > PLAY_OUTPUT_LINES) railmine.output.splice(0, railmine.output.length - PLAY_OUTPUT_LINES);
      console.log(line);
    },
    printErr(...parts) {
      const line = parts.join(' ');
      railmine.errors.push(line);
      if (railmine.errors.length > PLAY_OUTPUT_LINES) railmine.errors.shift();
      console.warn(line);
    },
    setStatus(text) {
      text = String(text || '');
      const m = DOWNLOAD_STATUS.exec(text);
      if (m) {
        const done = Number(m[1]), total = Number(m[2]);
        downloaded = total > 0 ? Math.min(1, done / total) : 0;
        setStatusLine('Downloading ' + (done / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB');
      } else if (text && !railmine.firstFrame) {
        setStatusLine(scriptMode ? 'Running the driver script…' : 'Starting…');
      }
      showProgress();
    },
    monitorRunDependencies(left) {
      mostDependencies = Math.max(mostDependencies, left);
      dependenciesLeft = left;
      if (left === 0) downloaded = 1;
      showProgress();
    },
    locateFile(path, prefix) {
      return (prefix || siteBase) + path;
    },
    onRuntimeInitialized() {
      runtimeReady = true;
    },
    onAbort(what) {
      const reason = what === undefined ? 'it stopped' : String(what);
      showError(/wasm|WebAssembly|fetch|both async and sync/i.test(reason)
        ? 'The game could not be loaded (' + reason + '). Check the connection and start again.'
        : 'The game stopped: ' + reason);
    },
    onExit,
    quit(status, toThrow) {
      onExit(status);
      throw toThrow;
    },
    // Called by the game once its first frame is on the screen.
    railmineFirstFrame() {
      if (railmine.firstFrame) return;
      railmine.firstFrame = true;
      railmine.firstFrameMs = Math.round(performance.now());
      setProgress(1);
      hideLoading();
      registerServiceWorker();
      if (!scriptMode) {
        keepStorage();
        startAccessLayer();
      }
    },
    // Called by the game with a message for the player (storage full, ...).
    railmineNotice(text) {
      showNotice(text);
    },
  };
  window.Module = Module;

  window.addEventListener('error', (e) => {
    if (e.error && e.error.name === 'ExitStatus') return; // how emscripten ends a program, not a fault
    const message = String(e.message || e.error);
    railmine.errors.push(message);
    // The data package throws from its download's handlers when the file does not come.
    if (!railmine.firstFrame && /NetworkError|railmine\.(data|wasm)/.test(message))
      showError('The game could not be loaded (' + message.replace(/^Uncaught (Error: )?/, '') + '). Check the connection and start again.');
  });
  window.addEventListener('unhandledrejection', (e) => {
    railmine.errors.push('unhandled rejection: ' + String(e.reason && (e.reason.message || e.reason)));
  });

  // ---- the service worker (sw.js): install, offline, updates ----

  function askVersion() {
    const controller = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!controller) return;
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => { if (e.data && e.data.version) railmine.version = e.data.version; };
    controller.postMessage({ type: 'version' }, [channel.port2]);
  }

  // A new version takes over as soon as it has filled its cache (sw.js). A page that has drawn
  // its first frame holds all the game's files already and plays on; the next start is the new
  // version. A page still loading would get the rest of its files from the new version while
  // its own shell came from the old one: it starts once more instead, before the game runs.
  const RELOAD_KEY = 'railmine-version-reload';
  const startedControlled = 'serviceWorker' in navigator && !!navigator.serviceWorker.controller;
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      // Once in a short while at most, should versions ever follow one another that fast.
      let last = NaN;
      try { last = Number(sessionStorage.getItem(RELOAD_KEY)); } catch (e) { /* none: no second start */ }
      const recently = Number.isFinite(last) && Math.abs(Date.now() - last) < 10000;
      // A driver script never draws a first frame, and its run is not worth starting over.
      if (startedControlled && !scriptMode && !railmine.firstFrame && railmine.error === null && !recently) {
        // Without a place to note it, a second start could follow the first for ever: none.
        try { sessionStorage.setItem(RELOAD_KEY, String(Date.now())); } catch (e) { return; }
        setStatusLine('Updating…');
        location.reload();
      }
    });
  }

  // After the first frame, so that a first visit's downloads go to the game before the cache.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      railmine.serviceWorker = 'off';
      return;
    }
    navigator.serviceWorker.register('sw.js', { scope: './' }).then(
      () => { railmine.serviceWorker = 'registered'; },
      (e) => { railmine.serviceWorker = 'failed: ' + e.message; console.warn('railmine: no offline play: ' + e.message); });
  }

  // ---- start ----

  function loadGame() {
    const script = document.createElement('script');
    script.src = 'railmine.js';
    script.async = true;
    script.onerror = () => showError('The game could not be loaded (railmine.js did not arrive). Check the connection and start again.');
    document.body.appendChild(script);
  }

  // ---- the save's storage ----

  // A browser may clear a site's storage, the save with it, when it runs short of space, unless
  // it has granted the site persistent storage. The page asks for that once the game plays; where
  // it is not granted, the player is reminded to keep a copy, at most once a UTC day on which the
  // game is played, a minute into that day's first session. The day is the page's own item,
  // railmine.export-reminder; a storage that refuses it reminds each session.
  const REMINDER_ITEM = 'railmine.export-reminder';
  const REMINDER_AFTER_MS = 60000;
  function keepStorage() {
    const storage = navigator.storage;
    if (!storage || typeof storage.persist !== 'function') {
      railmine.storagePersisted = 'none';
      remindToExport();
      return;
    }
    Promise.resolve(typeof storage.persisted === 'function' ? storage.persisted() : false)
      .then((already) => already || storage.persist())
      .then((granted) => {
        railmine.storagePersisted = granted ? 'granted' : 'not granted';
        if (!granted) remindToExport();
      }, (e) => {
        railmine.storagePersisted = 'failed: ' + (e && e.message);
        remindToExport();
      });
  }
  function remindToExport() {
    const today = new Date().toISOString().slice(0, 10);
    let last = null;
    try {
      last = localStorage.getItem(REMINDER_ITEM);
    } catch (e) {
      last = null; // a storage that cannot be read: as if never reminded
    }
    railmine.exportReminder = last;
    if (last === today) return;
    setTimeout(() => {
      try {
        localStorage.setItem(REMINDER_ITEM, today);
      } catch (e) {
        // refused: the next session reminds again
      }
      railmine.exportReminder = today;
      showNotice('This browser has not promised to keep the saved game: it may clear it when space runs short. Export the save now and then to keep a copy.');
    }, REMINDER_AFTER_MS);
  }

  // The save to a file and back (docs/web-page.md): the export downloads what the game hands over,
  // the import hands a picked file to the game, which checks it whole before it replaces anything.
  const SAVE_FILE_BYTES = 4 * 1024 * 1024;
  document.getElementById('save-export').addEventListener('click', () => {
    const text = railmine.exportSave();
    if (!text) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = 'railmine-save-' + new Date().toISOString().slice(0, 10) + '.json';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    try {
      localStorage.setItem(REMINDER_ITEM, new Date().toISOString().slice(0, 10));
    } catch (e) {
      // refused: a reminder may come today all the same
    }
  });
  document.getElementById('save-import').addEventListener('click', () => saveFile.click());
  saveFile.addEventListener('change', async () => {
    const file = saveFile.files && saveFile.files[0];
    saveFile.value = '';
    if (!file) return;
    if (file.size > SAVE_FILE_BYTES) {
      showNotice('That file is not a saved game of Railmine (it is far too large); nothing was changed.');
      return;
    }
    let text;
    try {
      text = await file.text();
    } catch (e) {
      showNotice('That file could not be read (' + e.message + '); nothing was changed.');
      return;
    }
    const refusal = railmine.importSave(text);
    if (refusal) {
      showNotice('That file was not imported: ' + refusal + '. Nothing was changed.');
      return;
    }
    location.reload();
  });

  // ---- one tab plays the save ----

  // Every tab of the game holds the whole save in memory and writes it back whole
  // (railmine.prefs, docs/web.md): two tabs would each write their own money over the other's
  // purchases. The tab that holds this lock for as long as it lives plays; another one shows
  // that the game is open elsewhere, loads nothing and so writes nothing, and starts once the
  // lock comes free (the first tab closed; the browser lets go of a closed tab's locks).
  // A driver script keeps its values in memory and needs none.
  const SAVE_LOCK = 'railmine.prefs';
  function withSave(play) {
    if (!navigator.locks || typeof navigator.locks.request !== 'function') {
      railmine.saveLock = 'none'; // an older browser, or a page that is not secure: unguarded
      play();
      return;
    }
    const forever = () => new Promise(() => {});
    navigator.locks.request(SAVE_LOCK, { ifAvailable: true }, (lock) => {
      if (lock) {
        railmine.saveLock = 'held';
        play();
        return forever();
      }
      railmine.saveLock = 'elsewhere';
      setStatusLine('Open in another tab');
      loading.hidden = true;
      elsewhere.hidden = false;
      navigator.locks.request(SAVE_LOCK, () => {
        railmine.saveLock = 'held';
        elsewhere.hidden = true;
        loading.hidden = false;
        play();
        return forever();
      }).catch((e) => showError('The game could not wait for its other tab (' + e.message + '). Close the other tab and start again.'));
      return undefined;
    }).catch((e) => showError('The game could not check for another tab (' + e.message + '). Start again.'));
  }

  async function start() {
    askVersion();
    if (typeof WebAssembly !== 'object') {
      showError('This browser cannot run WebAssembly, which the game is made of. Try a current Chrome, Firefox or Safari.');
      return;
    }
    if (scriptMode) {
      setStatusLine('Fetching the driver script…');
      let bytes;
      try {
        bytes = await fetchScript(scriptParam);
      } catch (e) {
        showError(e.message);
        return;
      }
      Module.preRun.push(() => {
        try {
          writeScriptFile(bytes);
        } catch (e) {
          showError(e.message);
          throw e;
        }
      });
    } else if (!hasWebGL2()) {
      // The driver runs without drawing, so only play needs it.
      showError('This browser offers no WebGL 2, which the game draws with (it may be switched off, or the graphics driver blocked). Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.');
      return;
    }
    setStatusLine('Loading…');
    if (scriptMode) loadGame();
    else withSave(loadGame);
  }

  start();
})();
