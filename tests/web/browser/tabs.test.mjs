// One tab at a time plays: a second tab of the same profile is refused and
// writes nothing.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as h from './harness.mjs';

const site = h.siteForTests();

test('a second tab of the same profile is refused and writes nothing', async (t) => {
  const { context, page: first } = await h.gameInFreshProfile(t, site.url);
  await h.waitForTitle(first);
  await h.putSavedFiles(first, { 'kiroku.txt': Buffer.from('kept\r\n') });
  const before = await h.storedFiles(first);

  const second = await h.openGame(context, site.url, { page: await context.newPage() });
  await second.locator('#busy').waitFor({ state: 'visible' });
  assert.ok(await second.locator('#start').isHidden());
  assert.ok(await second.locator('#loading').isHidden());
  assert.equal(await second.evaluate(() => typeof window.Module), 'undefined', 'the second tab loaded the game');

  // What would write is refused, and said so.
  second.on('dialog', (dialog) => dialog.accept());
  await second.setInputFiles('#list-file', { name: 'other.tsv', mimeType: 'text/plain',
    buffer: Buffer.from('一期一会\tいちごいちえ\t一度きりの出会い\n') });
  await second.locator('#status', { hasText: '別のタブで遊んでいるので' }).waitFor();
  await second.evaluate(() => {
    document.getElementById('status').textContent = '';
  });
  const exported = JSON.stringify({ kind: 'yojishot-data', version: 1, files: { 'record2.dat': '' } });
  await second.setInputFiles('#import-file', { name: 'data.json', mimeType: 'application/json',
    buffer: Buffer.from(exported) });
  await second.locator('#status', { hasText: '別のタブで遊んでいるので' }).waitFor();
  await second.waitForTimeout(500);
  assert.deepEqual(await h.storedFiles(first), before, 'the second tab changed the stored files');

  // Once the first tab is closed, the second one plays after a reload.
  await first.close();
  await second.waitForFunction(async () => !(await navigator.locks.query()).held
    .some((lock) => lock.name === 'yojishot-game'), null, { timeout: h.PATIENCE });
  await second.reload();
  // The page either starts the game or says the other tab plays: which one
  // is told at once, rather than waited out as a missing title.
  await second.waitForFunction(() => window.runtimeInitialized || !document.getElementById('busy').hidden, null,
    { timeout: h.PATIENCE * 2 });
  assert.ok(await second.locator('#busy').isHidden(), 'still refused once the first tab was closed');
  await h.waitForTitle(second);
  assert.ok(await second.locator('#busy').isHidden());
  assert.deepEqual(second.problems, []);
});
