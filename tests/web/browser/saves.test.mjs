// The saves in the browser: a game saved on the way out is there after a
// reload, in IndexedDB; an export restored into another profile brings back
// the same files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import * as h from './harness.mjs';
import { SET, byKeys, solveOneIdiom, startNewGame, waitForPageState } from './play.mjs';

const FIXTURES = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../fixtures');
const PAIR = ['record2.dat', 'kiroku.txt'];

const site = h.siteForTests();

async function gameInFreshProfile(t) {
  const { context, page } = await h.gameInFreshProfile(t, site.url);
  await h.waitForTitle(page);
  await h.dismissStart(page);
  return { context, page };
}

const pick = (files, names) => Object.fromEntries(names.map((n) => [n, files[n]]));
const savedScore = (bytes) => Buffer.from(bytes).readInt16LE(0);

test('a game saved on the way out is offered again after a reload, from IndexedDB', async (t) => {
  const { page } = await gameInFreshProfile(t);
  await startNewGame(page);
  const solved = await solveOneIdiom(page, byKeys(page));
  await page.keyboard.press('Escape');
  await h.waitForState(page, (s) => s.SavePrompt === SET, 'the save question');
  await page.keyboard.press('y');
  await page.waitForSelector('#ended', { state: 'visible', timeout: h.PATIENCE });
  assert.equal(await page.locator('#status').textContent(), '', 'the page reported an error at the end');

  const inMemory = await h.savedFiles(page);
  const stored = await h.storedFiles(page);
  for (const name of PAIR) {
    assert.ok(stored[name], `${name} is not in IndexedDB`);
    assert.deepEqual(stored[name], inMemory[name], `${name} in IndexedDB differs from the one written`);
  }
  assert.equal(stored['record2.dat'].length, 7752);
  assert.equal(savedScore(stored['record2.dat']), solved.Score);

  await page.reload();
  const title = await h.waitForTitle(page);
  assert.equal(title.SaveGrid[0][0], solved.Score, 'the title does not offer the saved game');
  await h.dismissStart(page);
  await page.keyboard.press('y');
  const resumed = await h.waitForState(page, (s) => s.TitleShown === 0, 'Y resuming the saved game');
  assert.equal(resumed.WordCount, 1);
  assert.equal(resumed.Score, solved.Score);
  assert.equal(resumed.Answers[0], solved.Answers[0]);
  assert.deepEqual(resumed.LetterText, solved.LetterText);
  await waitForPageState(page, (shown) => shown === 2, 'the page state of the resumed game');
  assert.deepEqual(page.problems, []);
});

test('an export restored into a fresh profile gives the same saved files', async (t) => {
  const source = await gameInFreshProfile(t);
  const fixtures = {
    'record2.dat': fs.readFileSync(path.join(FIXTURES, 'save_record2.dat')),
    'kiroku.txt': fs.readFileSync(path.join(FIXTURES, 'save_kiroku.txt')),
    'lists/five.tsv': Buffer.from('#title: 五つの熟語\n一期一会\tいちごいちえ\t一生に一度の出会い\n'),
  };
  await h.putSavedFiles(source.page, fixtures);
  const kept = await h.savedFiles(source.page);

  const downloading = source.page.waitForEvent('download');
  await source.page.click('#export');
  const download = await downloading;
  assert.match(download.suggestedFilename(), /^yojishot-data-\d{4}-\d\d-\d\d\.json$/);
  const file = path.join(h.ARTEFACTS, 'export.json');
  fs.mkdirSync(h.ARTEFACTS, { recursive: true });
  await download.saveAs(file);
  const exported = JSON.parse(fs.readFileSync(file, 'utf8'));
  assert.equal(exported.kind, 'yojishot-data');
  assert.deepEqual(Object.keys(exported.files).sort(), Object.keys(kept).sort());

  const target = await gameInFreshProfile(t);
  assert.deepEqual(await h.storedFiles(target.page), {}, 'the fresh profile has saved files');
  target.page.on('dialog', (dialog) => dialog.accept());
  const reloading = target.page.waitForEvent('load');
  await target.page.setInputFiles('#import-file', file);
  await reloading;
  const title = await h.waitForTitle(target.page);
  assert.deepEqual(await h.savedFiles(target.page), kept);
  assert.deepEqual(pick(await h.storedFiles(target.page), Object.keys(kept)), kept);
  assert.equal(title.SaveGrid[0][0], savedScore(fixtures['record2.dat']), 'the restored saved game is not offered');
  assert.deepEqual(target.page.problems, []);
});
