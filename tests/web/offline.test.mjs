// Offline and updates: after one visit the game starts and plays with no network; a new version
// of the site installs in the background, takes over at the next start and leaves the save alone.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  BUY_CAR, ROOT, SITE, assertSite, boot, click, dump, firstPage, launch, poll, serve, tempDir, waitForDump,
} from './lib.mjs';

before(() => assertSite());

// The version the site was assembled as, from its sw.js.
function versionOf(site) {
  const m = /"version":\s*"([0-9a-f]+)"/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'));
  assert.ok(m, `${site}/sw.js has no version`);
  return m[1];
}

// Waits until the service worker of this version is active and controls the page.
async function waitForWorker(page) {
  await poll(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && registration.active.state === 'activated' && navigator.serviceWorker.controller);
  }, null, 'the service worker to take over', 120000);
}

async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

async function buy(page) {
  const before = await waitForDump(page, (d) => d.state === 'Main' && d.cars !== null && d.money >= 20, 'money for a car');
  await click(page, BUY_CAR);
  return waitForDump(page, (d) => d.cars.owned.length > before.cars.owned.length, 'the car bought');
}

describe('offline', () => {
  test('after the first visit the app can be installed, and a reload starts and plays with the network cut and the server gone', async () => {
    const server = await serve();
    const context = await launch();
    try {
      const page = await firstPage(context);
      await boot(page, server.url);
      await waitForWorker(page);
      // What Chromium asks of an app before it offers to install it: a manifest that parses, its
      // icons, a service worker that answers fetches.
      const cdp = await context.newCDPSession(page);
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
      const version = versionOf(SITE);
      assert.deepEqual(await cacheNames(page), ['railmine-' + version]);
      // Every file the site lists is in the cache.
      const cached = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)), 'railmine-' + version);
      const listed = fs.readdirSync(SITE).filter((f) => f !== 'sw.js' && !f.startsWith('.') && fs.statSync(path.join(SITE, f)).isFile());
      assert.deepEqual(cached.sort(), listed.sort());

      await context.setOffline(true);
      await server.stop();
      await page.reload();
      await page.waitForFunction(() => window.railmine.firstFrame || window.railmine.error !== null, null, { timeout: 120000 });
      assert.equal(await page.evaluate(() => window.railmine.error), null);
      assert.equal(await page.evaluate(() => window.railmine.version), version, 'the page came from the cache');
      await buy(page);
    } finally {
      await context.close();
      await server.stop();
    }
  });
});

describe('updates', () => {
  let copy;
  after(() => copy && fs.rmSync(copy, { recursive: true, force: true }));

  test('a new version installs while the old one plays, takes over at the next start and keeps the save', async () => {
    copy = tempDir('railmine-site-');
    fs.cpSync(SITE, copy, { recursive: true });
    const server = await serve(copy);
    const context = await launch();
    try {
      const page = await firstPage(context);
      await boot(page, server.url);
      await waitForWorker(page);
      const oldVersion = versionOf(copy);
      const played = await buy(page);
      await page.evaluate(() => localStorage.setItem('railmine-test-sentinel', 'kept'));
      const keys = await page.evaluate(() => Object.keys(localStorage).sort());

      // A new version: one more file, assembled again.
      fs.writeFileSync(path.join(copy, 'notes.txt'), 'a file of the next version\n');
      const assemble = spawnSync(path.join(ROOT, 'web', 'assemble-site'), [copy], { encoding: 'utf8' });
      assert.equal(assemble.status, 0, assemble.stderr);
      const newVersion = versionOf(copy);
      assert.notEqual(newVersion, oldVersion);

      // The next visit plays the old version while the new one fills its cache and takes over.
      await page.reload();
      await page.waitForFunction(() => window.railmine.firstFrame, null, { timeout: 120000 });
      await poll(page, async (v) => {
        const registration = await navigator.serviceWorker.getRegistration();
        const active = registration && registration.active;
        if (!active || active.state !== 'activated') return false;
        const channel = new MessageChannel();
        const version = new Promise((resolve) => { channel.port1.onmessage = (e) => resolve(e.data.version); });
        active.postMessage({ type: 'version' }, [channel.port2]);
        return (await version) === v;
      }, newVersion, 'the new version to take over', 120000);
      assert.deepEqual(await cacheNames(page), ['railmine-' + newVersion], 'the old cache is gone');
      const restarted = await page.evaluate(() => sessionStorage.getItem('railmine-version-reload') !== null);
      // Unless the new version came while the page was still loading (it starts again then),
      // the game that was running goes on as it was.
      if (!restarted) assert.equal(await page.evaluate(() => window.railmine.version), oldVersion);
      assert.equal(await page.evaluate(() => window.railmine.error), null);
      assert.equal((await dump(page)).money, played.money, 'the old version plays on the save');

      // The next start is the new version.
      await page.reload();
      await page.waitForFunction(() => window.railmine.firstFrame, null, { timeout: 120000, polling: 250 });
      assert.equal(await page.evaluate(() => window.railmine.version), newVersion);
      assert.equal(await page.evaluate(() => localStorage.getItem('railmine-test-sentinel')), 'kept');
      const game = await dump(page);
      assert.equal(game.money, played.money, 'the money after the update');
      assert.deepEqual(game.cars.owned, played.cars.owned, 'the cars after the update');
      assert.deepEqual(game.tracks, played.tracks, 'the upgrades after the update');
      // The game moves its own stamps as it plays, and each start keeps a backup of the save
      // (docs/web.md); what the update could do is lose a key.
      const ours = (list) => list.filter((key) => !/^railmine\.prefs\.backup-\d$/.test(key));
      assert.deepEqual(ours(await page.evaluate(() => Object.keys(localStorage).sort())), ours(keys), 'the stored keys after the update');
    } finally {
      await context.close();
      await server.stop();
    }
  });
});
