// Playing the game from its state: the cannon stands still and each shot
// waits until the letter it needs will be above the cannon when the bullet
// gets there (all letters of a round move together, 4 pixels a frame in the
// first rounds, and wrap around the screen).
import { PATIENCE, gameState, pageState, waitForState } from './harness.mjs';

const SET = -1;
const CANNON_Y = 369;
const BULLET_STEP = 20;
// Frames between the state a decision is made on and the frame that
// handles the key: a shot is fired only when it hits for any of them.
const LATENCIES = [1, 2, 3, 4, 5, 6];

const scrolling = (letter) => letter.Active === SET && letter.Caught === 0;
const flying = (letter) => letter.Active === SET && letter.Caught === SET && (letter.DX !== 0 || letter.DY !== 0);
const chars = (text) => Array.from(text);

// Where a scrolling letter stands after `moves` moves, wrapping as the game does.
function xAfter(letter, moves) {
  let x = letter.X;
  for (let m = 0; m < moves; ++m) {
    x += letter.DX;
    if (letter.DX > 0 && x > 640) x = -80;
    if (letter.DX <= 0 && x < -50) x = 660;
  }
  return x;
}

// The first scrolling letter a bullet at x `xb` would hit, fired after the
// letters moved `delay` times: its k-th test is at y 369 - 20k, against
// letters that moved k - 1 times more.
function firstLetterHit(state, xb, delay) {
  for (let k = 1; CANNON_Y - BULLET_STEP * (k - 1) >= 0; ++k) {
    const yb = CANNON_Y - BULLET_STEP * k;
    for (let i = 0; i < state.Letters.length; ++i) {
      const letter = state.Letters[i];
      if (!scrolling(letter)) continue;
      const x = xAfter(letter, delay + k - 1);
      if (xb >= x - 10 && xb <= x + 50 && yb >= letter.Y - 10 && yb <= letter.Y + 30) return i;
    }
  }
  return -1;
}

const hitsSurely = (state, target) =>
  LATENCIES.every((delay) => firstLetterHit(state, state.Cannon.X + 20, delay) === target);

const busy = (state) => state.Bullets.some((b) => b.Active === SET) || state.Letters.some(flying);

// The row being put together, with the letters on their way to it.
function rowSoFar(state) {
  let row = state.Answers[state.WordCount] || '';
  state.Letters.forEach((letter, i) => {
    if (flying(letter)) row += state.LetterText[i];
  });
  return chars(row);
}

const scrollingWith = (state, text) =>
  state.Letters.some((letter, i) => scrolling(letter) && state.LetterText[i] === text);

// What to do now to solve an idiom: fire, throw the row away, or wait.
export function nextMove(state) {
  if (busy(state)) return 'wait';
  const row = rowSoFar(state);
  const idioms = state.Candidates.map((c) => chars(state.Idiom[c]))
    .filter((idiom) => row.every((letter, i) => idiom[i] === letter));
  if (idioms.length === 0) return 'throw';
  let finishable = false;
  for (const idiom of idioms) {
    const needed = idiom.slice(row.length);
    if (!needed.every((letter) => scrollingWith(state, letter))) continue;
    finishable = true;
    const target = state.Letters.findIndex((l, i) => scrolling(l) && state.LetterText[i] === needed[0] &&
      hitsSurely(state, i));
    if (target >= 0) return 'fire';
  }
  if (finishable) return 'wait';
  // None can be finished: throw the row away, or skip the round (which
  // needs three letters used up: use up any).
  const left = state.Letters.filter(scrolling).length;
  if (row.length > 0 || left <= 9) return 'throw';
  return state.Letters.some((l, i) => scrolling(l) && hitsSurely(state, i)) ? 'fire' : 'wait';
}

// Plays until one more idiom is solved; `act(move)` fires or throws away
// ('fire' or 'throw'). Returns the state with it solved.
export async function solveOneIdiom(page, act, { patience = 4 * PATIENCE } = {}) {
  const first = await gameState(page);
  const until = Date.now() + patience;
  let state = first;
  while (state.WordCount === first.WordCount) {
    if (Date.now() > until) throw new Error('no idiom solved in time');
    if (state.TitleShown === SET || state.Dying === SET || state.GameOverShown === SET) {
      throw new Error('the game left play while an idiom was being solved');
    }
    const move = nextMove(state);
    if (move === 'wait') {
      state = await gameState(page);
      continue;
    }
    await act(move);
    // The next decision waits until the shot or the throw has shown.
    const before = state;
    state = await waitForState(page, (s) => busy(s) || s.WordCount !== before.WordCount ||
      rowSoFar(s).join('') !== rowSoFar(before).join('') || s.Letters.filter(scrolling).length !==
      before.Letters.filter(scrolling).length || s.Display.frames > before.Display.frames + 40, 'the shot');
  }
  return state;
}

// Fires until one more letter stands in the answer row (any letter). A
// saved game may hold a letter that flies for ever (its DY is not saved):
// only bullets in flight are waited for.
export async function catchOneLetter(page, act) {
  const first = await gameState(page);
  const placed = chars(first.Answers[first.WordCount] || '').length;
  const until = Date.now() + 2 * PATIENCE;
  let state = first;
  while (chars(state.Answers[state.WordCount] || '').length === placed) {
    if (Date.now() > until) throw new Error('no letter caught in time');
    const shooting = state.Bullets.some((b) => b.Active === SET);
    if (!shooting && state.Letters.some((l, i) => scrolling(l) && hitsSurely(state, i))) await act('fire');
    state = await gameState(page);
  }
  return state;
}

// Keys alone: Up fires, Down throws away.
export const byKeys = (page) => (move) => page.keyboard.press(move === 'fire' ? 'ArrowUp' : 'ArrowDown');

// From the title without a saved game: Y (hints), Enter starts.
export async function startNewGame(page) {
  await page.keyboard.press('y');
  await waitForState(page, (s) => s.ModeChosen === SET, 'the hint mode chosen');
  await page.keyboard.press('Enter');
  return waitForState(page, (s) => s.TitleShown === 0, 'the game started');
}

export async function waitForPageState(page, holds, what) {
  const until = Date.now() + PATIENCE;
  for (;;) {
    const shown = await pageState(page);
    if (holds(shown)) return shown;
    if (Date.now() > until) throw new Error(`${what} did not come (page state ${shown})`);
    await page.waitForTimeout(20);
  }
}

export { SET };
