// One tab plays the save: a second tab of the game loads nothing and writes nothing while the
// first plays, says so, and starts from the first one's save once that one is closed.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  BUY_CAR, boot, click, describe as describePage, firstPage, launch, poll, serveSiteForFile, waitForDump, waitForFirstFrame,
} from './lib.mjs';

const server = serveSiteForFile();

async function buy(page) {
  const before = await waitForDump(page, (d) => d.state === 'Main' && d.cars !== null && d.money >= d.tracks.MineCar.price,
    'money for a car', 120000);
  await click(page, BUY_CAR);
  return waitForDump(page, (d) => d.cars.owned.length > before.cars.owned.length, 'the car bought');
}

describe('tabs', () => {
  test('a second tab waits, loading and writing nothing, while the first plays, then starts from its save', async () => {
    const context = await launch();
    try {
      const first = await firstPage(context);
      await boot(first, server.url);
      assert.equal(await first.evaluate(() => window.railmine.saveLock), 'held');
      const bought = await buy(first);

      const second = await context.newPage();
      const fetched = [];
      second.on('request', (r) => fetched.push(new URL(r.url()).pathname));
      await second.goto(server.url);
      await second.waitForFunction(() => window.railmine && window.railmine.saveLock === 'elsewhere', null, { timeout: 30000 });
      await second.locator('#elsewhere').waitFor({ state: 'visible' });
      assert.match(await second.locator('#elsewhere').textContent(), /open in another tab/);

      // The first tab goes on playing and saving (its earnings, once a second), and the second never
      // loads the game at all.
      const item = () => localStorage.getItem('railmine.prefs');
      const before = await first.evaluate(item);
      await poll(first, (old) => localStorage.getItem('railmine.prefs') !== old, before, 'the first tab to save again');
      assert.equal(await second.evaluate(() => window.railmine.firstFrame), false);
      assert.equal(await second.evaluate(() => typeof window.Module.ccall), 'undefined');
      assert.deepEqual(fetched.filter((p) => /railmine\.(js|wasm|data)$/.test(p)), [], 'what the second tab fetched');
      assert.equal(JSON.parse(await first.evaluate(item)).values.MinecarInfo_0_mineCarIndex,
        JSON.stringify({ target: bought.cars.owned }), 'the first tab saved its cars');

      // Closed, the first tab lets go; the second starts and plays what it left.
      await first.close();
      try {
        await waitForFirstFrame(second);
      } catch (e) {
        throw new Error(`${e.message}; ${await describePage(second)}`);
      }
      assert.equal(await second.evaluate(() => window.railmine.saveLock), 'held');
      assert.equal(await second.locator('#elsewhere').isVisible(), false);
      const resumed = await waitForDump(second, (d) => d.cars !== null, 'the cars loaded');
      assert.deepEqual(resumed.cars.owned, bought.cars.owned);
    } finally {
      await context.close();
    }
  });
});
