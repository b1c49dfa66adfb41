// Figures of the web build in headless Chromium (software WebGL on SwiftShader, so frame
// figures are those of this machine's CPU, not of a phone's GPU). Prints, asserts nothing:
//   - what a first visit downloads (bytes on the wire from scripts/serve-web, which gzips, and
//     each file's size raw and gzipped);
//   - the first frame after navigation start, on a first visit and on a visit from the cache;
//   - frames a second and CPU per frame on the late-game save (bench/late-game-save.txt) at
//     390x844 x3 (a phone) and 750x1334 x1 (the design size): the main thread's task time
//     (DevTools Performance metrics) and the whole browser's CPU time (all its processes, the
//     GPU process's software rendering included);
//   - the wasm heap (Module.HEAP8.length) after that play.
//   node tests/web/measure.mjs [SITE_DIR] [--seconds N]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  AD_CLOSE, ROOT, SITE as DEFAULT_SITE, boot, click, dump, firstPage, launch, screenshot, serve, waitForDump,
  waitForFirstFrame,
} from './lib.mjs';

const args = process.argv.slice(2);
let seconds = 10;
let site = DEFAULT_SITE;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--seconds') {
    seconds = Number(args[++i]);
    if (!(seconds > 0 && seconds <= 600)) {
      console.error('measure: --seconds takes a number of seconds from 1 to 600');
      process.exit(2);
    }
  } else if (args[i].startsWith('-')) {
    console.error('usage: node tests/web/measure.mjs [SITE_DIR] [--seconds N]');
    process.exit(2);
  } else site = path.resolve(args[i]);
}
if (!fs.existsSync(path.join(site, 'railmine.js'))) {
  console.error(`measure: no built site at ${site} (run scripts/build-web)`);
  process.exit(1);
}

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESIGN = { viewport: { width: 750, height: 1334 }, deviceScaleFactor: 1 };
const kb = (n) => (n / 1024).toFixed(1) + ' KiB';

// The late-game save as the page stores it: the driver's set-int / set-float / set-string lines
// of bench/late-game-save.txt as the values of the "railmine.prefs" item.
function lateGameSave() {
  const values = [];
  for (const raw of fs.readFileSync(path.join(ROOT, 'bench', 'late-game-save.txt'), 'utf8').split('\n')) {
    const line = raw.replace(/^\s+/, '');
    if (!line || line.startsWith('#')) continue;
    const m = /^(set-int|set-float|set-string)\s+(\S+)\s+(.*)$/.exec(line);
    if (!m) continue;
    const [, kind, key, value] = m;
    // An int and a float stay apart in the item by the decimal point.
    const json = kind === 'set-string' ? JSON.stringify(value.trim())
      : kind === 'set-int' ? String(parseInt(value, 10))
      : (Number.isInteger(Number(value)) ? Number(value).toFixed(1) : String(Number(value)));
    values.push(JSON.stringify(key) + ':' + json);
  }
  return '{"railmine-prefs":1,"values":{' + values.join(',') + '}}';
}

// CPU seconds of a process and its descendants, from /proc.
function treeCpuSeconds(rootPid) {
  const tick = 100; // USER_HZ on Linux
  const children = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / tick);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch (e) { /* gone meanwhile */ }
  }
  let total = 0;
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    total += cpu.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return total;
}

function browserPid(profile) {
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmd = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
      if (cmd.includes(`--user-data-dir=${profile}`) && !cmd.some((a) => a.startsWith('--type='))) return Number(entry);
    } catch (e) { /* gone meanwhile */ }
  }
  return null;
}

async function firstVisit(server) {
  const context = await launch(PHONE);
  try {
    const page = await firstPage(context);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    const urls = new Map();
    let wire = 0;
    cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
    cdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
    const cold = await boot(page, server.url);
    await page.waitForTimeout(500);
    const files = [...new Set(urls.values())].map((u) => new URL(u).pathname.slice(1) || 'index.html');
    // The service worker in place, the second start comes from its cache.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 120000 });
    await page.reload();
    const warm = await waitForFirstFrame(page);
    return { cold, warm, wire, files };
  } finally {
    await context.close();
  }
}

async function play(server, label, shot, options) {
  const context = await launch(options);
  try {
    const page = await firstPage(context);
    await page.goto(server.url + 'manifest.webmanifest');
    await page.evaluate((item) => localStorage.setItem('railmine.prefs', item), lateGameSave());
    await boot(page, server.url);
    // The twenty cars enter one every half second.
    await waitForDump(page, (d) => d.state === 'Main' && d.cars !== null && d.cars.owned.length >= 20, 'the late game', 60000);
    await page.waitForTimeout(12000);
    // The late game's first cars of a new level bring an interstitial: closed as a player would,
    // so that the frames measured are the game's.
    for (let tries = 0; tries < 5 && (await dump(page)).ads.showing; tries++) {
      await waitForDump(page, (d) => !d.ads.showing || d.ads.showing.secondsLeft <= 0, 'the advertisement\'s countdown', 30000);
      await click(page, AD_CLOSE);
      await page.waitForTimeout(1000);
    }
    if ((await dump(page)).ads.showing) console.log(`${label}: an advertisement stays on the screen`);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const pid = browserPid(context.profile);
    await page.evaluate(() => {
      window.__frames = 0;
      const count = () => { window.__frames++; requestAnimationFrame(count); };
      requestAnimationFrame(count);
    });
    const m0 = await metric();
    const f0 = await page.evaluate(() => window.__frames);
    const cpu0 = pid ? treeCpuSeconds(pid) : NaN;
    const t0 = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const m1 = await metric();
    const f1 = await page.evaluate(() => window.__frames);
    const cpu1 = pid ? treeCpuSeconds(pid) : NaN;
    const elapsed = (Date.now() - t0) / 1000;
    const frames = f1 - f0;
    const heap = await page.evaluate(() => Module.HEAP8.length);
    const game = await page.evaluate(() => window.railmine.dump());
    const file = await screenshot(page, shot);
    const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
    console.log(`${label}: canvas ${canvas[0]}x${canvas[1]}, ${game.cars.onTrack.length} cars on the track; ` +
      `${(frames / elapsed).toFixed(1)} frames/s over ${elapsed.toFixed(1)} s; ` +
      `main thread ${((m1.TaskDuration - m0.TaskDuration) * 1000 / frames).toFixed(2)} ms/frame ` +
      `(script ${((m1.ScriptDuration - m0.ScriptDuration) * 1000 / frames).toFixed(2)} ms); ` +
      `whole browser ${((cpu1 - cpu0) * 1000 / frames).toFixed(2)} ms CPU/frame; ` +
      `wasm heap ${(heap / 1048576).toFixed(1)} MiB; picture ${file}`);
  } finally {
    await context.close();
  }
}

const server = await serve(site);
try {
  console.log(`site ${site}, Chromium headless, WebGL 2 on SwiftShader`);
  const visit = await firstVisit(server);
  let raw = 0, gz = 0;
  const rows = [];
  for (const file of visit.files) {
    const full = path.join(site, file);
    if (!fs.existsSync(full)) continue;
    const bytes = fs.readFileSync(full);
    const z = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += z;
    rows.push(`  ${file.padEnd(24)} ${kb(bytes.length).padStart(11)} raw ${kb(z).padStart(11)} gzip -9`);
  }
  console.log(`first visit: ${visit.files.length} files, ${kb(raw)} raw, ${kb(gz)} gzipped (-9), ${kb(visit.wire)} on the wire from serve-web (gzip -6)`);
  for (const row of rows) console.log(row);
  console.log(`first frame after navigation start: ${visit.cold} ms on a first visit, ${visit.warm} ms from the service worker's cache`);
  await play(server, 'late game at 390x844 x3', 'measure-late-390x844', PHONE);
  await play(server, 'late game at 750x1334 x1', 'measure-late-750x1334', DESIGN);
} finally {
  await server.stop();
}
