// Touch alone: the on-screen keys answer the title, a finger moves the
// cannon and lifting it fires.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as h from './harness.mjs';
import { SET } from './play.mjs';

const site = h.siteForTests();

// The browser rounds a touch to whole page pixels: a game pixel either way.
const near = (x, wanted) => Math.abs(x - wanted) <= 1;

const keyLabels = (page) => page.locator('#keys button').allTextContents();

// A finger on the game's picture, in game pixels, through the browser's
// own touch input.
function finger(page, cdp) {
  const at = async (x, y) => {
    const box = await h.canvasBox(page);
    return [{ x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480, id: 1 }];
  };
  return {
    down: async (x, y) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: await at(x, y) }),
    move: async (x, y) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: await at(x, y) }),
    lift: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  };
}

test('touch alone answers the title with the on-screen keys, aims and fires', async (t) => {
  const { context, page } = await h.gameInFreshProfile(t, site.url, { touch: true });
  await h.waitForTitle(page);
  assert.deepEqual(await keyLabels(page), [], 'keys shown before any touch');

  const start = await page.locator('#start').boundingBox();
  await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
  await page.waitForSelector('#start', { state: 'hidden' });
  await page.locator('#keys button').first().waitFor();
  const titleKeys = await keyLabels(page);
  assert.ok(titleKeys.includes('Y') && titleKeys.includes('N'), `the title's keys: ${titleKeys}`);
  assert.equal((await h.gameState(page)).ModeChosen, 0, 'the tap on the start overlay reached the game');

  await h.tapKey(page, 'Y');
  const chosen = await h.waitForState(page, (s) => s.ModeChosen === SET, 'the Y key answering the hint question');
  assert.equal(chosen.HintMode, 1);
  await h.tapKey(page, 'Enter');
  await h.waitForState(page, (s) => s.TitleShown === 0, 'the Enter key starting the game');
  await page.waitForFunction(() => !document.querySelector('#keys button[data-key="Y"]'));

  const cdp = await context.newCDPSession(page);
  const hand = finger(page, cdp);
  await hand.down(100, 400);
  await h.waitForState(page, (s) => near(s.Cannon.X, 100), 'the cannon under the finger put down');
  for (const x of [420, 250]) {
    await hand.move(x, 400);
    await h.waitForState(page, (s) => near(s.Cannon.X, x), `the cannon following the finger to ${x}`);
  }
  const touching = await h.gameState(page);
  assert.ok(touching.Bullets.every((b) => b.Active === 0), 'a finger put down fired');
  await h.screenshot(page, 'touch-aiming', { clip: await h.canvasBox(page) });
  await hand.lift();
  const fired = await h.waitForState(page, (s) => s.Bullets.some((b) => b.Active === SET), 'a shot as the finger lifts');
  const shot = fired.Bullets.find((b) => b.Active === SET);
  assert.ok(near(shot.X, 250 + 20), `the shot left from x ${shot.X}`);
  assert.equal(fired.TitleShown, 0);
  assert.deepEqual(page.problems, []);
});
