// The save's storage: once the game plays, the page asks the browser to keep its storage
// (navigator.storage.persist) and records the answer; where it was not granted, it reads the
// day it last reminded the player to export, and reminds at most once that day.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { boot, firstPage, launch, poll, serveSiteForFile, waitForDump, waitForFirstFrame } from './lib.mjs';
import fs from 'node:fs';

const server = serveSiteForFile();

describe('storage', () => {
  test('the page asks for persistent storage as the game plays, and reads the day of its last reminder', async () => {
    const today = new Date().toISOString().slice(0, 10);
    for (const stored of [null, today, 'not a day']) {
      const context = await launch();
      try {
        if (stored !== null)
          await context.addInitScript((day) => localStorage.setItem('railmine.export-reminder', day), stored);
        const page = await firstPage(context);
        await boot(page, server.url);
        await poll(page, () => window.railmine.storagePersisted !== 'not asked', undefined, 'the answer to persist()');
        const { persisted, reminder } = await page.evaluate(() => ({
          persisted: window.railmine.storagePersisted, reminder: window.railmine.exportReminder,
        }));
        assert.match(persisted, /^(granted|not granted|none)$/, String(stored));
        // A granted storage needs no reminder; otherwise the page has read what it keeps.
        assert.equal(reminder, persisted === 'granted' ? null : stored, String(stored));
      } finally {
        await context.close();
      }
    }
  });

  test('the save downloads as a file and imports from one; a file that is no save of this game is refused and changes nothing', async () => {
    const context = await launch();
    try {
      const page = await firstPage(context);
      await boot(page, server.url);
      // The file buttons come with the settings panel, opened from its gear.
      assert.equal(await page.locator('#save-tools').isVisible(), false, 'the save buttons over the game');
      const gear = page.getByRole('button', { name: /^Settings/ });
      await gear.focus();
      await page.keyboard.press('Enter');
      await page.locator('#save-tools').waitFor({ state: 'visible' });
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-export')]);
      assert.match(download.suggestedFilename(), /^railmine-save-\d{4}-\d{2}-\d{2}\.json$/);
      const exported = JSON.parse(fs.readFileSync(await download.path(), 'utf8'));
      assert.equal(exported['railmine-prefs'], 1);

      const file = (name, doc) => ({ name, mimeType: 'application/json', buffer: Buffer.from(typeof doc === 'string' ? doc : JSON.stringify(doc)) });
      const saved = () => localStorage.getItem('railmine.prefs');
      const refusals = [
        [file('notes.txt', 'MONEY=99999'), /not a saved game of this game/],
        [file('newer.json', { 'railmine-prefs': 2, values: { MONEY: '99999' } }), /newer version of the game \(save format 2/],
        [file('map.json', { 'railmine-prefs': 1, values: { ...exported.values, LEVEL: 7 } }), /"LEVEL" holds 7, which is not from 0 to 2/],
      ];
      for (const [picked, reason] of refusals) {
        const before = await page.evaluate(saved);
        await page.setInputFiles('#save-file', picked);
        // Each refusal is a banner of its own, shown in turn.
        const shown = await poll(page, (source) => {
          const text = document.getElementById('notice').textContent;
          return new RegExp(source).test(text) && text;
        }, reason.source, `the refusal of ${picked.name}`);
        assert.match(shown, /^That file was not imported: .*\. Nothing was changed\.$/);
        // The game plays on and saves its earnings; nothing of the file came in, and no backup
        // was made, as an import makes one before it replaces the save.
        const after = JSON.parse(await page.evaluate(saved)).values;
        assert.notEqual(after.MONEY, '99999', picked.name);
        assert.equal(after.LEVEL, JSON.parse(before).values.LEVEL, picked.name);
        assert.equal(await page.evaluate(() => localStorage.getItem('railmine.prefs.backup-1')), null, picked.name);
      }

      // The export again, richer: the page starts again on it, the save it replaced kept as a backup.
      const before = await page.evaluate(saved);
      await Promise.all([
        page.waitForEvent('load'),
        page.setInputFiles('#save-file', file('mine.json', { ...exported, values: { ...exported.values, MONEY: '98765' } })),
      ]);
      await waitForFirstFrame(page);
      await waitForDump(page, (d) => d.money >= 98765, 'the imported money');
      // The replaced save is the newest backup, until the new run's first write keeps the imported
      // one as it found it in front of it.
      await poll(page, () => localStorage.getItem('railmine.prefs.backup-2'), undefined, 'the backups after the import');
      const backup = (n) => JSON.parse(localStorage.getItem('railmine.prefs.backup-' + n)).values;
      assert.equal((await page.evaluate(backup, 1)).MONEY, '98765');
      const replaced = await page.evaluate(backup, 2);
      assert.deepEqual(Object.keys(replaced).sort(), Object.keys(JSON.parse(before).values).sort());
      assert.notEqual(replaced.MONEY, '98765');
    } finally {
      await context.close();
    }
  });
});
