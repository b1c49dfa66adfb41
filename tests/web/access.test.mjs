// The screen-reader layer: the controls on the screen are buttons in the page's accessibility
// tree, named with their state, and activating one taps its control as a finger would.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { boot, dump, firstPage, launch, serveSiteForFile, waitForDump } from './lib.mjs';

const server = serveSiteForFile();

test('"Buy Car" is a button with its price, and pressing it buys a car', async () => {
  const context = await launch();
  try {
    const page = await firstPage(context);
    await boot(page, server.url);
    const start = await waitForDump(page, (d) => d.state === 'Main' && d.cars !== null && d.panel !== null, 'the main screen');
    assert.deepEqual(start.cars.owned, [0]);
    assert.equal(start.money, 65);

    // What a screen reader is given: the tree, not the canvas.
    const buyCar = page.getByRole('button', { name: /^Buy Car, price 20\b/ });
    await buyCar.waitFor({ state: 'attached' });
    const tree = await page.locator('body').ariaSnapshot();
    assert.match(tree, /button "Buy Car, price 20[^"]*"/, tree);
    assert.doesNotMatch(tree, /button "Buy Car[^"]*not affordable/, 'the price is in reach');

    // Keys on the button: focus it and press Enter, as a keyboard or screen-reader user does.
    await buyCar.focus();
    await page.keyboard.press('Enter');
    const after = await waitForDump(page, (d) => d.cars.owned.length > start.cars.owned.length, 'the car bought through the layer');
    assert.deepEqual(after.cars.owned, [0, 0], 'one car, bought once');
    assert.equal(after.money, 45, 'the car cost 20');

    // The purchase is announced in the polite live region.
    const said = page.locator('[aria-live="polite"]#access-said');
    await said.getByText(/Bought a car/).waitFor({ state: 'attached' });
    // The button stayed the same element, so the focus did not leave it.
    assert.equal(await page.evaluate(() => document.activeElement?.textContent?.startsWith('Buy Car')), true);
    assert.equal((await dump(page)).cars.owned.length, 2);
  } finally {
    await context.close();
  }
});
