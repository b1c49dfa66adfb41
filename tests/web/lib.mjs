// What the browser tests share: the site and its server, Chromium with a fresh profile, booting
// the page, and where the game's controls are on the screen.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SITE = path.resolve(process.env.RAILMINE_WEB_SITE || path.join(ROOT, 'build', 'web', 'site'));
export const SHOTS = path.resolve(process.env.RAILMINE_WEB_SHOTS || path.join(ROOT, 'build', 'web', 'shots'));
// Software GL is slow; a start on a busy two-core machine can take a while.
export const BOOT_TIMEOUT = Number(process.env.RAILMINE_BOOT_TIMEOUT_MS) || 120000;

// The game is laid out for this screen; the window letterboxes it to this aspect.
const DESIGN = [750, 1334];

export function chromiumPath() {
  const chosen = process.env.RAILMINE_CHROMIUM;
  if (chosen) {
    if (!fs.existsSync(chosen)) throw new Error(`RAILMINE_CHROMIUM is ${chosen}, which does not exist`);
    return chosen;
  }
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir || '.', 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set RAILMINE_CHROMIUM)');
}

// WebGL 2 through ANGLE on SwiftShader, the software Vulkan device; nothing that phones home.
export const CHROMIUM_ARGS = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export function assertSite() {
  if (!fs.existsSync(path.join(SITE, 'index.html')) || !fs.existsSync(path.join(SITE, 'railmine.js')))
    throw new Error(`no built site at ${SITE} (run scripts/build-web, or set RAILMINE_WEB_SITE)`);
}

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Starts scripts/serve-web on a free port (or the one given); resolves to { url, port, stop }.
// The built site served to every test of a file: checked and started before the first, stopped
// after the last. Its `url` is set once it is up.
export function serveSiteForFile() {
  const served = {};
  before(async () => {
    assertSite();
    served.server = await serve();
    served.url = served.server.url;
  });
  after(() => served.server && served.server.stop());
  return served;
}

export function serve(site = SITE, { port = 0 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(ROOT, 'scripts', 'serve-web'), [site, '--port', String(port)],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /at (http:\/\/127\.0\.0\.1:(\d+)\/)/.exec(out);
      if (m) {
        child.stdout.removeAllListeners('data');
        child.stdout.resume();
        resolve({
          url: m[1],
          port: Number(m[2]),
          stop: () => new Promise((done) => {
            if (child.exitCode !== null) return done();
            child.once('exit', () => done());
            child.kill('SIGTERM');
          }),
        });
      }
    });
    child.stderr.on('data', (d) => { err += d; });
    child.once('exit', (code) => reject(new Error(`serve-web exited with ${code}: ${err}`)));
  });
}

// Chromium with a profile of its own, removed when the browser closes unless `keepProfile` (so
// that a test can start the browser again on it: launch({ profile: first.profile })).
// Options go to launchPersistentContext (viewport, isMobile, ...).
export async function launch({ profile = tempDir('railmine-profile-'), keepProfile = false, ...options } = {}) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 450, height: 800 },
    ...options,
  });
  context.profile = profile;
  if (!keepProfile) {
    const close = context.close.bind(context);
    context.close = async (...args) => {
      await close(...args);
      // A profile left behind is only litter in the temporary folder, never a failure.
      try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch (e) { /* left */ }
    };
  }
  return context;
}

export async function firstPage(context) {
  return context.pages()[0] || context.newPage();
}

// Loads the page and waits for the game's first frame; a failure names what the page said.
export async function boot(page, url) {
  await page.goto(url);
  return waitForFirstFrame(page);
}

export async function waitForFirstFrame(page) {
  try {
    await page.waitForFunction(() => window.railmine && (window.railmine.firstFrame || window.railmine.error !== null),
      null, { timeout: BOOT_TIMEOUT, polling: 100 });
  } catch (e) {
    throw new Error(`no first frame within ${BOOT_TIMEOUT} ms: ${await describe(page)}`);
  }
  const state = await page.evaluate(() => ({ error: window.railmine.error, ms: window.railmine.firstFrameMs }));
  if (state.error !== null) throw new Error(`the page shows an error: ${state.error}; ${await describe(page)}`);
  return state.ms;
}

export async function describe(page) {
  try {
    return JSON.stringify(await page.evaluate(() => ({
      status: window.railmine && window.railmine.status,
      error: window.railmine && window.railmine.error,
      errors: window.railmine && window.railmine.errors.slice(-10),
      output: window.railmine && window.railmine.output.slice(-5),
    })));
  } catch (e) {
    return '(the page cannot be read: ' + e.message + ')';
  }
}

// Evaluates `fn` in the page until it gives a truthy value (awaiting it, which waitForFunction
// does not do for a promise); resolves to that value.
export async function poll(page, fn, arg, what, timeout = 60000) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${what}`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

export function dump(page) {
  return page.evaluate(() => window.railmine.dump());
}

// Waits until `test(dump)` holds, polling the game's state; resolves to that dump.
export async function waitForDump(page, test, what, timeout = 30000) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    last = await dump(page);
    if (test(last)) return last;
    if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${what}; the game: ${JSON.stringify(pick(last))}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

function pick(d) {
  return d && { money: d.money, cars: d.cars, windows: d.windows, offline: d.offline, state: d.state, time: d.time };
}

// ---- where the controls are ----

function loadTemplate(resource) {
  return JSON.parse(fs.readFileSync(path.join(ROOT, 'assets', resource + '.json'), 'utf8'));
}

// The centre of a control of a template (its resource path under assets/), in canvas units
// from the bottom left, worked out from the RectTransforms down its path as the canvas lays
// them out (anchors, pivot, anchored position, size delta) in a full-screen canvas of `units`
// (the design size unless told).
export function designCentre(resource, nodePath, units = DESIGN) {
  let node = loadTemplate(resource);
  let rect = { x: 0, y: 0, w: units[0], h: units[1] };
  const names = nodePath.split('/');
  for (let depth = 0; ; depth++) {
    const t = (node.components || []).find((c) => c.type === 'RectTransform') || {};
    const amin = t.anchorMin || [0.5, 0.5], amax = t.anchorMax || [0.5, 0.5];
    const pivot = t.pivot || [0.5, 0.5], pos = t.anchoredPosition || [0, 0], size = t.sizeDelta || [0, 0];
    const x0 = rect.x + amin[0] * rect.w, x1 = rect.x + amax[0] * rect.w;
    const y0 = rect.y + amin[1] * rect.h, y1 = rect.y + amax[1] * rect.h;
    const w = x1 - x0 + size[0], h = y1 - y0 + size[1];
    const px = x0 + (x1 - x0) * pivot[0] + pos[0], py = y0 + (y1 - y0) * pivot[1] + pos[1];
    rect = { x: px - pivot[0] * w, y: py - pivot[1] * h, w, h };
    if (depth === names.length) break;
    node = (node.children || []).find((c) => c.name === names[depth]);
    if (!node) throw new Error(`${resource} has no ${names.slice(0, depth + 1).join('/')}`);
  }
  return [rect.x + rect.w / 2, rect.y + rect.h / 2];
}

// What pagePoint needs to know of the canvas, as an expression any page driver can evaluate.
export const CANVAS_GEOMETRY = `(() => {
  const canvas = document.getElementById('canvas');
  const r = canvas.getBoundingClientRect();
  return { left: r.left, top: r.top, cssW: r.width, cssH: r.height, w: canvas.width, h: canvas.height };
})()`;

// The game's screen in the canvas's drawing buffer: all of it from 3:4 to 9:21, else the
// nearest of those centred between bars (GameWindow::ScreenFor).
function gameScreen(c) {
  const design = DESIGN[0] / DESIGN[1];
  const aspect = Math.min(Math.max(c.w / c.h, Math.min(9 / 21, design)), Math.max(3 / 4, design));
  const sw = c.w / c.h > aspect ? Math.round(c.h * aspect) : c.w;
  const sh = c.w / c.h > aspect ? c.h : Math.round(c.w / aspect);
  return { sw, sh, ox: Math.floor((c.w - sw) / 2), oy: Math.floor((c.h - sh) / 2) };
}

// The canvas in its own units on that screen: the design's width on a taller screen, its
// height on a wider one, as the canvases match them (Launch::SetScale).
function canvasUnits({ sw, sh }) {
  return sw * DESIGN[1] >= sh * DESIGN[0] ? [(DESIGN[1] * sw) / sh, DESIGN[1]] : [DESIGN[0], (DESIGN[0] * sh) / sw];
}

// A control ([resource, nodePath]) as page (CSS) coordinates on the canvas.
export function designToPage(c, [resource, nodePath]) {
  const screen = gameScreen(c);
  const units = canvasUnits(screen);
  const [dx, dy] = designCentre(resource, nodePath, units);
  const bx = screen.ox + (dx / units[0]) * screen.sw, by = screen.oy + (1 - dy / units[1]) * screen.sh;
  return { x: c.left + bx * (c.cssW / c.w), y: c.top + by * (c.cssH / c.h) };
}

export const BUY_CAR = ['ui/Win_MainWindow', 'bg/content/Btn_buycar'];
// The offline window's button that takes the pay once.
export const OFFLINE_GET = ['ui/Win_OfflineWindow', 'bg/Btn_get'];
// The close button of an advertisement, once its countdown is over.
export const AD_CLOSE = ['Ads/AdCard', 'Card/Close'];

export async function controlPoint(page, control) {
  return designToPage(await page.evaluate(CANVAS_GEOMETRY), control);
}

// A press and release of the mouse at a control, as a player clicks.
export async function click(page, control) {
  const p = await controlPoint(page, control);
  await page.mouse.click(p.x, p.y);
}

// ---- pictures ----

export async function screenshot(page, name) {
  fs.mkdirSync(SHOTS, { recursive: true });
  const file = path.join(SHOTS, name + '.png');
  await page.screenshot({ path: file });
  return file;
}

// The distinct colours of a PNG's pixels, counted up to `limit`, read by the browser itself.
export async function distinctColours(page, file, limit = 64) {
  const data = fs.readFileSync(file).toString('base64');
  return page.evaluate(async ({ data, limit }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const px = ctx.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length && seen.size < limit; i += 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, { data, limit });
}

// ---- the native program ----

// The native program to hold the page to: RAILMINE_NATIVE, else the release build that
// scripts/play and scripts/test make (never an older tree left from before them).
export function nativeProgram() {
  if (process.env.RAILMINE_NATIVE) return fs.existsSync(process.env.RAILMINE_NATIVE) ? process.env.RAILMINE_NATIVE : null;
  const file = path.join(ROOT, 'build', 'release', 'railmine');
  return fs.existsSync(file) ? file : null;
}

export function runNative(program, scriptFile) {
  const dataDir = tempDir('railmine-native-');
  try {
    const run = spawnSync(program, ['--script', scriptFile, '--data-dir', dataDir], { encoding: 'utf8', maxBuffer: 1 << 28 });
    if (run.error) throw new Error(`${program} did not run: ${run.error.message}`);
    return { status: run.status, signal: run.signal, stdout: run.stdout, stderr: run.stderr };
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}
