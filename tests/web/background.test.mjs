// A tab put in the background: the game stops, and the time away is paid by the offline rules,
// once, when the player comes back. Driven over the DevTools protocol directly (cdp.mjs says why).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { launchRaw, waitFor } from './cdp.mjs';
import { BOOT_TIMEOUT, CANVAS_GEOMETRY, OFFLINE_GET, designToPage, serveSiteForFile } from './lib.mjs';

// The game offers offline pay only after 30 s or more away.
const AWAY_MS = 34000;

const server = serveSiteForFile();

const dumpOf = (tab) => tab.evaluate('window.railmine.dump()');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitForDump(tab, test, what, timeout = 30000) {
  const until = Date.now() + timeout;
  for (;;) {
    const d = await dumpOf(tab);
    if (test(d)) return d;
    if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${what}: ${JSON.stringify({ money: d.money, windows: d.windows, offline: d.offline, time: d.time })}`);
    await sleep(200);
  }
}

describe('a tab in the background', () => {
  test('pauses the game, and on return the time away is offered and paid once', async () => {
    const browser = await launchRaw();
    try {
      const game = browser.firstTab;
      await game.navigate(server.url);
      await waitFor(game, 'window.railmine && (railmine.firstFrame || railmine.error !== null)', 'the first frame', BOOT_TIMEOUT);
      assert.equal(await game.evaluate('railmine.error'), null);
      const start = await waitForDump(game, (d) => d.state === 'Main' && d.cars !== null, 'the main screen');
      assert.equal(await game.evaluate('document.hidden'), false);
      assert.deepEqual(start.windows.Modal, []);

      // Another tab to the front, as a player switches tabs: the game's tab is hidden.
      await browser.openTab('about:blank');
      await waitFor(game, 'document.hidden', 'the game tab hidden', 10000);
      const hidden = await dumpOf(game);
      await sleep(AWAY_MS);
      const away = await dumpOf(game);
      console.log(`hidden for ${AWAY_MS} ms: game time ${hidden.time.toFixed(2)} -> ${away.time.toFixed(2)} s, frames ${hidden.frame} -> ${away.frame}`);
      assert.ok(away.time - hidden.time < 1, `the game played on in the background (${hidden.time} -> ${away.time} s)`);
      assert.equal(away.money, hidden.money, 'money was earned in the background');

      await game.bringToFront();
      await waitFor(game, '!document.hidden', 'the game tab shown again', 10000);
      const back = await waitForDump(game, (d) => d.windows.Modal.includes('OfflineWindow'), 'the offline offer');
      console.log(`back: offline ${JSON.stringify(back.offline)}, game time ${back.time.toFixed(2)} s, money ${back.money}`);
      assert.ok(back.time - away.time < 5, `the time away was played as game time (${away.time} -> ${back.time} s)`);
      assert.ok(back.money - away.money <= 2, 'the time away was paid before it was offered');

      // The offer's button takes the pay once, and nothing is offered again for the same time.
      await sleep(1500); // the window's opening show
      const p = designToPage(await game.evaluate(CANVAS_GEOMETRY), OFFLINE_GET);
      await game.click(p.x, p.y);
      const paid = await waitForDump(game, (d) => !d.windows.Modal.includes('OfflineWindow'), 'the offer taken');
      assert.ok(paid.money > back.money, `the offer paid nothing (${back.money} -> ${paid.money})`);
      await sleep(3000);
      const later = await dumpOf(game);
      assert.deepEqual(later.windows.Modal, [], 'the offer came again');
      assert.ok(later.money - paid.money <= 2, `paid again (${paid.money} -> ${later.money})`);
    } finally {
      await browser.close();
    }
  });
});
