// Playing in the page: a tap buys a car, the save outlives a reload, and a phone gets the whole
// screen at its own resolution and plays by touch.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  BUY_CAR, boot, click, controlPoint, distinctColours, dump, firstPage, launch, screenshot,
  serveSiteForFile, waitForDump, waitForFirstFrame,
} from './lib.mjs';

const server = serveSiteForFile();

// The start of a fresh save: 65 coins and the one car, a new car costing 20.
async function freshGame(page) {
  const game = await waitForDump(page, (d) => d.state === 'Main' && d.cars !== null && d.panel !== null, 'the main screen');
  assert.equal(game.money, 65, 'a fresh save starts with 65');
  assert.deepEqual(game.cars.owned, [0]);
  return game;
}

async function bought(page, before) {
  const game = await waitForDump(page, (d) => d.cars.owned.length > before.cars.owned.length, 'the car bought');
  assert.deepEqual(game.cars.owned, [0, 0], 'one car, bought once');
  assert.equal(game.money, 45, 'the car cost 20');
  return game;
}

describe('the save', () => {
  test('a click on the buy-car button buys a car, and a reload keeps it', async () => {
    const context = await launch();
    try {
      const page = await firstPage(context);
      await boot(page, server.url);
      const start = await freshGame(page);
      await click(page, BUY_CAR);
      const after = await bought(page, start);

      await page.reload();
      await waitForFirstFrame(page);
      const reloaded = await dump(page);
      assert.equal(reloaded.money, after.money, 'the money after the reload');
      assert.deepEqual(reloaded.cars.owned, after.cars.owned, 'the cars after the reload');
    } finally {
      await context.close();
    }
  });

  test('the save outlives the browser: a new start on the same profile goes on from it', async () => {
    const first = await launch({ keepProfile: true });
    let money;
    try {
      const page = await firstPage(first);
      await boot(page, server.url);
      const start = await freshGame(page);
      await click(page, BUY_CAR);
      money = (await bought(page, start)).money;
    } finally {
      await first.close();
    }
    const second = await launch({ profile: first.profile });
    try {
      const page = await firstPage(second);
      await boot(page, server.url);
      const game = await dump(page);
      assert.equal(game.money, money);
      assert.deepEqual(game.cars.owned, [0, 0]);
    } finally {
      await second.close();
    }
  });
});

describe('a phone', () => {
  test('390x844 at 3x: the canvas fills the screen in device pixels and a touch buys a car', async () => {
    const context = await launch({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    try {
      const page = await firstPage(context);
      await boot(page, server.url);
      const start = await freshGame(page);
      const size = await page.evaluate(() => ({
        buffer: [canvas.width, canvas.height],
        css: [canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height],
        zoomable: document.querySelector('meta[name=viewport]').content.includes('user-scalable=no'),
      }));
      assert.deepEqual(size.buffer, [1170, 2532], 'the drawing buffer is the screen in device pixels');
      assert.deepEqual(size.css, [390, 844]);
      assert.equal(size.zoomable, true);
      const file = await screenshot(page, 'phone-390x844');
      assert.ok(await distinctColours(page, file) > 1, `${file} is a single colour`);

      const p = await controlPoint(page, BUY_CAR);
      // One pointer, as a mouse has: a second finger on the button while the first rests on the
      // grass buys nothing.
      const cdp = await context.newCDPSession(page);
      const grass = { x: 195, y: 420 };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...grass, id: 1 }] });
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchStart', touchPoints: [{ ...grass, id: 1 }, { x: p.x, y: p.y, id: 2 }],
      });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ ...grass, id: 1 }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await new Promise((r) => setTimeout(r, 1000));
      assert.deepEqual((await dump(page)).cars.owned, start.cars.owned, 'a second finger bought a car');

      await page.touchscreen.tap(p.x, p.y);
      await bought(page, start);
      // Sound may start only after a tap, and it has.
      const audio = await page.evaluate(() => (window.Module && Module.SDL2 && Module.SDL2.audioContext
        ? Module.SDL2.audioContext.state : 'no audio context'));
      assert.equal(audio, 'running', 'the sound did not start with the first tap');
      // The browser follows a tap with mouse events of its own; they must not buy a second car.
      await new Promise((r) => setTimeout(r, 1500));
      assert.deepEqual((await dump(page)).cars.owned, [0, 0], 'one tap, one car');
      await screenshot(page, 'phone-390x844-bought');
    } finally {
      await context.close();
    }
  });
});
