// A driver script run inside the page (?script=) prints what the native driver prints for it,
// line for line, and ends with the same status.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { BOOT_TIMEOUT, ROOT, SITE, assertSite, firstPage, launch, nativeProgram, runNative, serve, tempDir } from './lib.mjs';

const SESSION = path.join(ROOT, 'tests', 'web', 'fixtures', 'session.txt');
const BAD = 'boot\nrun 1\ndance 3\ndump\n';
const native = nativeProgram();

let copy, server;
before(async () => {
  assertSite();
  // The scripts must come from the site itself: a copy of it with them beside the game.
  copy = tempDir('railmine-site-');
  fs.cpSync(SITE, copy, { recursive: true });
  fs.mkdirSync(path.join(copy, 'scripts'));
  fs.copyFileSync(SESSION, path.join(copy, 'scripts', 'session.txt'));
  fs.writeFileSync(path.join(copy, 'scripts', 'bad.txt'), BAD);
  server = await serve(copy);
});
after(async () => {
  if (server) await server.stop();
  if (copy) fs.rmSync(copy, { recursive: true, force: true });
});

async function runInPage(script) {
  const context = await launch();
  try {
    const page = await firstPage(context);
    await page.goto(server.url + '?script=' + encodeURIComponent(script));
    await page.waitForFunction(() => window.railmine && (window.railmine.exitCode !== null || window.railmine.error !== null),
      null, { timeout: BOOT_TIMEOUT, polling: 100 });
    return await page.evaluate(() => ({
      exitCode: window.railmine.exitCode,
      error: window.railmine.error,
      output: window.railmine.output.slice(),
      errors: window.railmine.errors.slice(),
      status: window.railmine.status,
    }));
  } finally {
    await context.close();
  }
}

function lines(text) {
  const list = text.split('\n');
  if (list[list.length - 1] === '') list.pop();
  return list;
}

describe('driver scripts in the page', () => {
  test('a session prints exactly what the native driver prints', async () => {
    const page = await runInPage('scripts/session.txt');
    assert.equal(page.error, null);
    assert.equal(page.exitCode, 0, `the script ended with ${page.exitCode}: ${page.errors.join('\n')}`);
    assert.ok(page.output.length >= 5, `only ${page.output.length} lines`);
    for (const line of page.output) JSON.parse(line);
    assert.match(page.status, /finished with status 0/);
    if (!native) {
      console.log('no native build (build/release/railmine): the output is not compared');
      return;
    }
    const run = runNative(native, SESSION);
    assert.equal(run.status, 0, `the native driver ended with ${run.status ?? run.signal}: ${run.stderr}`);
    assert.deepEqual(page.output, lines(run.stdout));
  });

  test('a script error ends with the native status and message', async () => {
    const page = await runInPage('scripts/bad.txt');
    assert.equal(page.exitCode, 3);
    const message = page.errors.find((l) => /unknown command/.test(l));
    assert.ok(message, `no error line in ${JSON.stringify(page.errors)}`);
    assert.match(message, /^\/script\.txt:3: unknown command 'dance'$/);
    if (!native) return;
    const file = path.join(copy, 'scripts', 'bad.txt');
    const run = runNative(native, file);
    assert.equal(run.status, 3);
    assert.equal(message.replace('/script.txt', file), lines(run.stderr).find((l) => /unknown command/.test(l)));
    assert.deepEqual(page.output, lines(run.stdout), 'what ran before the error');
  });
});
