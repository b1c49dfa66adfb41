// Chromium driven over the DevTools protocol directly, for what Playwright cannot show: a page
// that is really hidden. Playwright turns on focus emulation for every page it drives, and
// Chromium keeps such a page visible (it counts as being captured), so in headless Chromium its
// document.hidden never becomes true. Without it, a second tab brought to the front of the same
// window hides the first exactly as a player's tab switch does: the page gets visibilitychange
// with document.hidden true, requestAnimationFrame stops, and SDL reports the window hidden.
// The connection is the same pipe Playwright uses (--remote-debugging-pipe: JSON messages ended
// by a NUL byte, written to fd 3 and read from fd 4), so that nothing listens on a port.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { CHROMIUM_ARGS, chromiumPath, tempDir } from './lib.mjs';

export async function launchRaw({ profile = tempDir('railmine-raw-'), width = 450, height = 800 } = {}) {
  const child = spawn(chromiumPath(), [
    ...CHROMIUM_ARGS, '--headless', '--no-sandbox', '--remote-debugging-pipe',
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`, '--hide-scrollbars', '--mute-audio',
    'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  const toChrome = child.stdio[3], fromChrome = child.stdio[4];
  let stderr = '';
  child.stderr.on('data', (d) => { stderr = (stderr + d).slice(-4000); });

  let nextId = 0;
  const pending = new Map();
  const listeners = [];
  let buffered = '';
  fromChrome.on('data', (chunk) => {
    buffered += chunk.toString('utf8');
    for (let end = buffered.indexOf('\0'); end >= 0; end = buffered.indexOf('\0')) {
      const message = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (message.id !== undefined && pending.has(message.id)) {
        const { resolve, reject, method } = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const l of listeners) if (l.method === message.method && (!l.sessionId || l.sessionId === message.sessionId)) l.callback(message.params);
      }
    }
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  exited.then(() => {
    for (const { reject, method } of pending.values()) reject(new Error(`${method}: Chromium exited (${stderr.trim().split('\n').pop()})`));
    pending.clear();
  });

  function send(method, params = {}, sessionId) {
    return new Promise((resolve, reject) => {
      const id = ++nextId;
      pending.set(id, { resolve, reject, method });
      toChrome.write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + '\0');
    });
  }

  const browser = {
    send,
    on(method, callback, sessionId) { listeners.push({ method, callback, sessionId }); },
    // A new tab in the browser's window (brought to the front), with a session on it.
    async openTab(url = 'about:blank') {
      const { targetId } = await send('Target.createTarget', { url, newWindow: false });
      const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
      await send('Runtime.enable', {}, sessionId);
      return tabOf(targetId, sessionId);
    },
    async close() {
      try {
        await Promise.race([send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
      } catch (e) { /* gone already */ }
      if (child.exitCode === null) child.kill('SIGKILL');
      await exited;
      try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch (e) { /* left */ }
    },
  };

  function tabOf(targetId, sessionId) {
    return {
      targetId,
      sessionId,
      send: (method, params) => send(method, params, sessionId),
      async evaluate(expression) {
        const { result, exceptionDetails } = await send('Runtime.evaluate',
          { expression, awaitPromise: true, returnByValue: true }, sessionId);
        if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
        return result.value;
      },
      async navigate(url) {
        await send('Page.enable', {}, sessionId);
        const loaded = new Promise((resolve) => browser.on('Page.loadEventFired', resolve, sessionId));
        await send('Page.navigate', { url }, sessionId);
        await loaded;
      },
      bringToFront: () => send('Target.activateTarget', { targetId }),
      // A press and release of the mouse at a point of the page.
      async click(x, y) {
        for (const type of ['mousePressed', 'mouseReleased'])
          await send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 }, sessionId);
      },
    };
  }

  // The first tab, as Chromium opened it.
  const { targetInfos } = await send('Target.getTargets');
  const first = targetInfos.find((t) => t.type === 'page');
  const { sessionId } = await send('Target.attachToTarget', { targetId: first.targetId, flatten: true });
  await send('Runtime.enable', {}, sessionId);
  browser.firstTab = tabOf(first.targetId, sessionId);
  return browser;
}

// Polls `expression` in the tab until it is truthy; resolves to its value.
export async function waitFor(tab, expression, what, timeout = 60000) {
  const until = Date.now() + timeout;
  let value;
  for (;;) {
    value = await tab.evaluate(expression);
    if (value) return value;
    if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${what}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}
