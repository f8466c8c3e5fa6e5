// A word list added through the page stays in the browser and is offered
// on the title; L plays it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as h from './harness.mjs';

const LIST_TITLE = '試しの熟語';
const WORDS = [
  ['一期一会', 'いちごいちえ', '一生に一度きりの出会い'],
  ['十人十色', 'じゅうにんといろ', '考え方や好みは人それぞれ'],
  ['起死回生', 'きしかいせい', 'だめになりかけたものを立て直すこと'],
  ['試行錯誤', 'しこうさくご', '試しては失敗しながらよい方法を探すこと'],
  ['臨機応変', 'りんきおうへん', 'その場に合わせて対応すること'],
  ['半信半疑', 'はんしんはんぎ', '半分信じ、半分疑うこと'],
];
const LIST = Buffer.from(`#title: ${LIST_TITLE}\n${WORDS.map((w) => w.join('\t')).join('\n')}\n`);

const site = h.siteForTests();

const offered = (state) => state.ListOffer.choices.map((c) => c.title);

test('a list added through the file input is offered after a reload, and L plays it', async (t) => {
  const { page } = await h.gameInFreshProfile(t, site.url);
  const bare = await h.waitForTitle(page, { settled: true });
  assert.deepEqual(offered(bare), ['標準']);
  await h.dismissStart(page);
  const box = await h.canvasBox(page);
  const withoutList = await h.screenshot(page, 'title-without-list', { clip: box });

  // On the title the page starts again by itself, so that the game reads it.
  const reloading = page.waitForEvent('load');
  await page.setInputFiles('#list-file', { name: 'shiken.tsv', mimeType: 'text/tab-separated-values', buffer: LIST });
  await reloading;
  await page.reload(); // and once more: it is kept in the browser, not in the page
  const title = await h.waitForTitle(page, { settled: true });
  assert.deepEqual(offered(title), ['標準', LIST_TITLE]);
  assert.equal(title.ListTitle, '標準', 'an added list is offered, not chosen');
  assert.deepEqual((await h.storedFiles(page))['lists/shiken.tsv'], Array.from(LIST));
  assert.match(await page.locator('#lists').textContent(), /shiken\.tsv/);

  await h.dismissStart(page);
  const withList = await h.screenshot(page, 'title-with-list', { clip: box });
  assert.ok(h.differingShare(withoutList, withList) > 0.002, 'the title shows no line of what is played');

  await page.keyboard.press('l');
  const chosen = await h.waitForState(page, (s) => s.ListTitle === LIST_TITLE, 'L choosing the list');
  assert.deepEqual(chosen.Idiom, WORDS.map((w) => w[0]));
  const listChosen = await h.screenshot(page, 'title-list-chosen', { clip: box });
  assert.ok(h.differingShare(withList, listChosen) > 0.002, 'the title looks the same after L');
  assert.deepEqual(page.problems, []);
});
