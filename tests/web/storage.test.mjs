// The save's storage: once the game plays, the page asks the browser to keep its storage
// (navigator.storage.persist) and records the answer; where it was not granted, it reads the
// day it last reminded the player to export, and reminds at most once that day.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { boot, firstPage, launch, poll, serveSiteForFile } from './lib.mjs';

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
});
