// A round by the keyboard alone: the arrows move the cannon, Up shoots,
// Down throws a wrong row away, until one idiom is solved.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as h from './harness.mjs';
import { SET, byKeys, solveOneIdiom, startNewGame, waitForPageState } from './play.mjs';

const site = h.siteForTests();

// Holds an arrow until the cannon has moved `far` pixels that way.
async function holdUntilMoved(page, key, far) {
  const from = (await h.gameState(page)).Cannon.X;
  await page.keyboard.down(key);
  const moved = await h.waitForState(page, (s) => Math.abs(s.Cannon.X - from) >= far, `${key} moving the cannon`);
  await page.keyboard.up(key);
  return { from, to: moved.Cannon.X };
}

test('keys alone move the cannon and solve an idiom', async (t) => {
  const { page } = await h.gameInFreshProfile(t, site.url);
  await h.waitForTitle(page);
  await page.keyboard.press('Enter'); // only starts the page
  await startNewGame(page);

  const right = await holdUntilMoved(page, 'ArrowRight', 150);
  assert.ok(right.to > right.from, `Right moved the cannon from ${right.from} to ${right.to}`);
  const left = await holdUntilMoved(page, 'ArrowLeft', 60);
  assert.ok(left.to < left.from, `Left moved the cannon from ${left.from} to ${left.to}`);
  // Let go, the cannon stands.
  const standing = (await h.gameState(page)).Cannon.X;
  await page.waitForTimeout(300);
  assert.equal((await h.gameState(page)).Cannon.X, standing);

  const solved = await solveOneIdiom(page, byKeys(page));
  assert.equal(solved.WordCount, 1);
  const idiom = solved.Idiom[solved.AnswerIdiom[0]];
  assert.equal(solved.Answers[0], idiom, 'the answer row holds another idiom than the one it counts');
  assert.ok(solved.Candidates.includes(solved.AnswerIdiom[0]), 'the solved idiom is not one of the round');
  // 50 points with hints, 500 with the gold letter.
  assert.ok([50, 500].includes(solved.Score), `score ${solved.Score}`);
  assert.equal(solved.LastDevice, 'keyboard');
  await waitForPageState(page, (shown) => shown === 2, 'the page state of a game with a solved idiom');
  await h.screenshot(page, 'keyboard-solved', { clip: await h.canvasBox(page) });
  assert.deepEqual(page.problems, []);
});
