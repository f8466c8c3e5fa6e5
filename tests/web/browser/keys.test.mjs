// The keys a browser keeps for itself: in full screen a real browser's Esc
// leaves full screen before the page sees it, so the on-screen Esc key
// stands for it; Tab would move the focus off the picture; F11 is the
// browser's own full screen and must stay so. Headless Chromium has no
// window of its own: these tests see the page's side of each key.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { before, test } from 'node:test';
import * as h from './harness.mjs';
import { SET } from './play.mjs';

const site = h.siteForTests();

// A game saved in its last round with every letter used up, as
// tests/e2e/review.sh makes it, by the web build's sim beside the site:
// continued, it is cleared at once, and its end screen opens the review.
function clearedGameSave() {
  const build = path.dirname(h.SITE);
  const app = fs.mkdtempSync(path.join(os.tmpdir(), 'yojishot-sim-'));
  process.on('exit', () => fs.rmSync(app, { recursive: true, force: true }));
  const script = ['seed 1', 'start', 'key Y', 'dblclick', 'autoplay 2500', 'set CycleCount 2', 'set DrawCount 102'];
  for (let i = 0; i < 102; ++i) script.push(`set Drawn(${i}) 0`);
  for (let i = 0; i < 12; ++i) {
    script.push(`set Letters(${i}).X 420`, `set Letters(${i}).DX 0`, `set Letters(${i}).Caught -1`,
      `set Letters(${i}).Active 0`);
  }
  script.push('key Esc', 'key Y', 'events');
  const sim = spawnSync(process.execPath, [path.join(build, 'yojishot-sim.js'), '--app-dir', app],
    { cwd: build, input: script.join('\n') + '\n', encoding: 'utf8', timeout: 4 * h.PATIENCE });
  if (sim.status !== 0 || !sim.stdout.includes('"ended":true')) {
    throw new Error(`the sim saved no game (${sim.error?.message ?? sim.status}): ${sim.stderr}${sim.stdout}`);
  }
  return Object.fromEntries(['record2.dat', 'kiroku.txt'].map((n) => [n, fs.readFileSync(path.join(app, 'data', n))]));
}

let cleared;
before(() => {
  cleared = clearedGameSave();
});

// Every key pressed on the page, and whether anything on it took the key
// from the browser (default prevented), once the key has gone through the
// page: the first listener of all, reading the event when it is done.
function watchKeys() {
  window.keysLeft = [];
  window.addEventListener('keydown', (e) => {
    setTimeout(() => window.keysLeft.push({ key: e.key, taken: e.defaultPrevented }));
  }, true);
}

// The title of a fresh profile that holds the cleared game.
async function titleWithClearedGame(t, options) {
  const context = await h.openProfile(h.freshProfileDir(), options);
  t.after(() => context.close());
  await context.addInitScript(watchKeys);
  const page = context.pages()[0] || await context.newPage();
  await h.storeBeforeStart(page, site.url, cleared);
  await h.openGame(context, site.url, { page });
  const title = await h.waitForTitle(page);
  assert.notEqual(title.SaveGrid[0][0], 0, 'the title does not offer the saved game');
  return { context, page };
}

const focused = (page) => page.evaluate(() => document.activeElement?.id);
const fullScreenElement = (page) => page.evaluate(() => document.fullscreenElement?.id ?? null);

// The on-screen key is drawn where a finger finds it: inside the full
// screen, within the window, and on top at its middle.
function shownInFullScreen(page, label) {
  return page.locator(`#keys button[data-key="${label}"]`).evaluate((button) => {
    const box = button.getBoundingClientRect();
    const [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
    return Boolean(document.fullscreenElement?.contains(button)) && x > 0 && y > 0 && x < innerWidth &&
      y < innerHeight && document.elementFromPoint(x, y) === button;
  });
}

test('in full screen the on-screen Esc key is there and reaches the game', async (t) => {
  const { page } = await titleWithClearedGame(t, { touch: true });
  const start = await page.locator('#start').boundingBox();
  await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
  await page.waitForSelector('#start', { state: 'hidden' });
  await h.tapKey(page, 'Y');
  await h.waitForState(page, (s) => s.ClearShown === SET, 'the game cleared as it continues');

  const button = await page.locator('#fullscreen').boundingBox();
  await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage', null, { timeout: h.PATIENCE });
  await h.tapKey(page, 'R');
  await h.waitForState(page, (s) => s.ReviewShown === SET, 'the on-screen R opening the review');
  assert.ok(await shownInFullScreen(page, 'Esc'), 'the on-screen Esc is not to be seen in full screen');
  await h.screenshot(page, 'keys-full-screen-review');

  // On the review Esc goes back to the end screen, in full screen still.
  await h.tapKey(page, 'Esc');
  const back = await h.waitForState(page, (s) => s.ReviewShown === 0, 'the on-screen Esc closing the review');
  assert.equal(back.ClearShown, SET);
  assert.equal(await fullScreenElement(page), 'stage');
  // On the end screen it ends the game, and the page leaves full screen.
  assert.ok(await shownInFullScreen(page, 'Esc'), 'the on-screen Esc is not to be seen on the end screen');
  await h.tapKey(page, 'Esc');
  await page.waitForSelector('#ended', { state: 'visible', timeout: h.PATIENCE });
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: h.PATIENCE });
  assert.equal(await page.locator('#status').textContent(), '', 'the game ended with an error');
  assert.deepEqual(page.problems, []);
});

test('Tab reaches the review and keeps the focus on the picture; F11 is left to the browser', async (t) => {
  const { page } = await titleWithClearedGame(t);
  await h.dismissStart(page);
  await page.keyboard.press('y');
  await h.waitForState(page, (s) => s.ClearShown === SET, 'the game cleared as it continues');
  await page.keyboard.press('r');
  await h.waitForState(page, (s) => s.ReviewShown === SET, 'R opening the review');
  assert.equal(await focused(page), 'canvas');

  await page.evaluate(() => {
    window.keysLeft = [];
  });
  for (const missedOnly of [SET, 0]) {
    await page.keyboard.press('Tab');
    await h.waitForState(page, (s) => s.ReviewMissedOnly === missedOnly, `Tab switching the review to ${missedOnly}`);
    assert.equal(await focused(page), 'canvas', 'Tab moved the focus off the picture');
  }
  await page.keyboard.press('F11');
  await page.waitForFunction(() => window.keysLeft.length === 3, null, { timeout: h.PATIENCE });
  assert.deepEqual(await page.evaluate(() => window.keysLeft), [
    { key: 'Tab', taken: true }, { key: 'Tab', taken: true }, { key: 'F11', taken: false }]);
  assert.deepEqual(page.problems, []);
});
