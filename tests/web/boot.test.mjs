// The page starts the game, and says clearly why when it cannot.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  CHROMIUM_ARGS, boot, distinctColours, firstPage, launch, screenshot, serveSiteForFile,
} from './lib.mjs';

const server = serveSiteForFile();

describe('start', () => {
  test('the page boots, hides the loading screen and draws a first frame that is a picture', async () => {
    const context = await launch();
    try {
      const page = await firstPage(context);
      const ms = await boot(page, server.url);
      console.log(`first frame ${ms} ms after navigation start`);
      const shown = await page.evaluate(() => ({
        firstFrame: window.railmine.firstFrame,
        canvas: [canvas.width, canvas.height],
        css: [canvas.clientWidth, canvas.clientHeight],
        viewport: [innerWidth, innerHeight],
        scrollable: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
        touchAction: getComputedStyle(canvas).touchAction,
      }));
      assert.equal(shown.firstFrame, true);
      assert.deepEqual(shown.css, shown.viewport, 'the canvas fills the page');
      assert.equal(shown.scrollable, false);
      assert.equal(shown.touchAction, 'none');
      await page.waitForSelector('#loading', { state: 'hidden' });
      const file = await screenshot(page, 'boot-450x800');
      assert.ok(await distinctColours(page, file) > 1, `${file} is a single colour`);
      // A long press must not open the browser's menu over the game.
      const menu = await page.evaluate(() => {
        const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        return canvas.dispatchEvent(e);
      });
      assert.equal(menu, false, 'the context menu was not prevented');
    } finally {
      await context.close();
    }
  });

  test('a message from the game shows as a banner, then goes', async () => {
    const context = await launch();
    try {
      const page = await firstPage(context);
      await boot(page, server.url);
      await page.evaluate(() => Module.railmineNotice('Storage is full: progress is not being saved.'));
      const banner = page.locator('#notice');
      await banner.waitFor({ state: 'visible' });
      assert.equal(await banner.textContent(), 'Storage is full: progress is not being saved.');
      // Readable: light text on a dark box, large enough for a phone.
      const style = await banner.evaluate((e) => ({ size: parseFloat(getComputedStyle(e).fontSize), color: getComputedStyle(e).color }));
      assert.ok(style.size >= 14, `the banner's text is ${style.size}px`);
      assert.equal(style.color, 'rgb(255, 255, 255)');
      // A long message takes the width of the screen rather than a narrow column.
      const long = 'Your progress cannot be saved: the storage for this page is full or switched off. The game goes on.';
      await page.evaluate((text) => Module.railmineNotice(text), long);
      await page.waitForFunction((text) => document.getElementById('notice').textContent === text, long, { timeout: 20000 });
      const width = await banner.evaluate((e) => e.getBoundingClientRect().width / innerWidth);
      assert.ok(width > 0.6, `the long message is ${Math.round(width * 100)} % of the width`);
      await banner.waitFor({ state: 'hidden', timeout: 30000 });
      // Text, never markup.
      await page.evaluate(() => Module.railmineNotice('<img src=x onerror="window.injected=1">'));
      await banner.waitFor({ state: 'visible' });
      assert.equal(await page.evaluate(() => document.querySelectorAll('#notice *').length), 0);
    } finally {
      await context.close();
    }
  });
});

describe('errors', () => {
  async function errorOf(page) {
    await page.waitForFunction(() => window.railmine && window.railmine.error !== null, null, { timeout: 60000 });
    assert.equal(await page.locator('#error').isVisible(), true, 'the error screen is shown');
    return page.evaluate(() => window.railmine.error);
  }

  test('a browser without WebGL 2 is told so', async () => {
    const context = await launch({ args: [...CHROMIUM_ARGS, '--disable-webgl2'] });
    try {
      const page = await firstPage(context);
      await page.goto(server.url);
      assert.match(await errorOf(page), /WebGL 2/);
      assert.equal(await page.evaluate(() => !!document.createElement('canvas').getContext('webgl')), true,
        'WebGL 1 is still there: only the missing version is refused');
      assert.equal(await page.evaluate(() => !!document.querySelector('script[src="railmine.js"]')), false, 'the game was not loaded');
    } finally {
      await context.close();
    }
  });

  test('a wasm that does not arrive gives the error screen, not a stuck loading bar', async () => {
    const context = await launch();
    try {
      await context.route('**/railmine.wasm', (route) => route.fulfill({ status: 404, body: 'gone' }));
      const page = await firstPage(context);
      await page.goto(server.url);
      assert.match(await errorOf(page), /could not be loaded|stopped/);
    } finally {
      await context.close();
    }
  });

  test('a driver script from another site is refused with a message, and nothing runs', async () => {
    const context = await launch();
    try {
      const page = await firstPage(context);
      await page.goto(server.url + '?script=' + encodeURIComponent('http://example.invalid/evil.txt'));
      const message = await errorOf(page);
      assert.match(message, /must come from this site/);
      assert.match(message, /example\.invalid/);
      assert.equal(await page.evaluate(() => !!document.querySelector('script[src="railmine.js"]')), false);
      await page.goto(server.url + '?script=' + encodeURIComponent('/no-such-script.txt'));
      assert.match(await errorOf(page), /404/);
      await page.goto(server.url + '?script=');
      assert.match(await errorOf(page), /needs the address/);
    } finally {
      await context.close();
    }
  });
});
