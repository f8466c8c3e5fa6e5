// The page up to the title and the start of a game.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as h from './harness.mjs';
import { SET, startNewGame, waitForPageState } from './play.mjs';

const site = h.siteForTests();

const onTitleQuestion = (s) => s.TitleShown === SET && s.ModeChosen === 0 && s.AskHint === 0;

test('the title is drawn under the start overlay, whose click reaches nothing in the game', async (t) => {
  const { page } = await h.gameInFreshProfile(t, site.url);
  await h.waitForTitle(page, { settled: true });
  assert.equal(await page.locator('#start').textContent(), 'クリック（タップ）で開始');
  assert.ok(await page.locator('#start').isVisible());
  assert.ok(await page.locator('#loading').isHidden());

  await h.dismissStart(page);
  const box = await h.canvasBox(page);
  const shot = await h.screenshot(page, 'title', { clip: box });
  const facts = h.colourFacts(shot);
  assert.ok(facts.colours > 200 && facts.litShare > 0.05, `the title looks blank: ${JSON.stringify(facts)}`);
  const state = await h.gameState(page);
  assert.ok(onTitleQuestion(state), 'the click on the start overlay changed the title');
  assert.equal(await h.pageState(page), 1);

  // After Y the title waits for a double click. The overlay as a fresh page
  // shows it, double-clicked: had its first click reached the game, the
  // second would make a double click and start the game.
  await page.keyboard.press('y');
  await h.waitForState(page, (s) => s.ModeChosen === SET, 'Y on the hint question');
  await page.evaluate(() => {
    document.getElementById('start').hidden = false;
  });
  await page.dblclick('#start');
  await page.waitForTimeout(500);
  assert.equal((await h.gameState(page)).TitleShown, SET, 'the start overlay passed a click to the game');
  // A double click of the canvas itself does start it.
  await page.dblclick('#canvas');
  await h.waitForState(page, (s) => s.TitleShown === 0, 'the game started by a double click');
  assert.deepEqual(page.problems, []);
});

test('a key as the first thing done only starts the page', async (t) => {
  const { page } = await h.gameInFreshProfile(t, site.url);
  await h.waitForTitle(page);
  await page.keyboard.press('y');
  await page.waitForSelector('#start', { state: 'hidden' });
  await page.waitForTimeout(500);
  const state = await h.gameState(page);
  assert.ok(onTitleQuestion(state), 'the key that started the page reached the game');
  assert.equal(state.LastDevice, 'mouse');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
});

test('a click, then Y and Enter start a game', async (t) => {
  const { page } = await h.gameInFreshProfile(t, site.url);
  await h.waitForTitle(page);
  await h.dismissStart(page);
  const started = await startNewGame(page);
  assert.equal(started.HintMode, 1);
  assert.equal(started.Cannon.Active, SET);
  assert.equal(started.LastDevice, 'keyboard');
  await waitForPageState(page, (shown) => shown === 0, 'the page state of a game without solved idioms');
  await page.waitForTimeout(300);
  const shot = await h.screenshot(page, 'game-started', { clip: await h.canvasBox(page) });
  assert.ok(h.colourFacts(shot).colours > 200, 'the game looks blank');
  assert.deepEqual(page.problems, []);
});
