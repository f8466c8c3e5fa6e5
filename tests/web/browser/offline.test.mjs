// The offline copy: the first visit keeps the site in the service worker's
// cache; with the network cut a reload still plays from it; a new version
// of the site, served where the old one was, takes its place at the next
// visit.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import * as h from './harness.mjs';
import { startNewGame } from './play.mjs';

// The version key and the files the service worker keeps, as
// scripts/package web wrote them into sw.js.
function versionOf(root) {
  const worker = fs.readFileSync(path.join(root, 'sw.js'), 'utf8');
  const key = worker.match(/^const CACHE = 'yojishot-([0-9a-f]+)';$/m)?.[1];
  const files = worker.match(/^const FILES = \[(.*)\];$/m)?.[1].match(/'[^']*'/g).map((f) => f.slice(1, -1));
  if (!key || !files) throw new Error(`${root}/sw.js names no version key or no files`);
  return { key, cache: 'yojishot-' + key, files };
}

// A copy of the site as its next build would be: another key wherever the
// build writes it (the service worker's cache and file names, the page's
// ?v=), and nowhere the old one.
function nextVersionOf(root, key) {
  const next = key.replace(/./g, (digit) => ((parseInt(digit, 16) + 1) % 16).toString(16));
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'yojishot-next-site-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  fs.cpSync(root, dir, { recursive: true });
  for (const name of ['sw.js', 'index.html']) {
    const file = path.join(dir, name);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replaceAll(key, next));
  }
  for (const name of fs.readdirSync(dir).filter((n) => /\.(html|js|css|webmanifest)$/.test(n))) {
    assert.ok(!fs.readFileSync(path.join(dir, name), 'latin1').includes(key), `${name} still names the old key`);
  }
  return dir;
}

// The page's own view of the offline copy.
const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('yojishot-')));

function keptFiles(page, cache) {
  return page.evaluate(async (name) => {
    if (!(await caches.has(name))) return null;
    const kept = await (await caches.open(name)).keys();
    return kept.map((request) => new URL(request.url)).map((url) => url.pathname + url.search).sort();
  }, cache);
}

// The files of sw.js as the page asks for them, from the site's root.
const asAsked = (files) => files.map((f) => new URL(f, 'http://here/').pathname + new URL(f, 'http://here/').search)
  .sort();

// The key of the page shown: the ?v= of its script.
const pageKey = (page) => page.evaluate(() => document.querySelector('script[src^="page.js"]').src.split('v=')[1]);

async function waitInPage(page, holds, what) {
  const until = Date.now() + h.PATIENCE;
  while (!(await holds())) {
    if (Date.now() > until) throw new Error(`${what} did not come`);
    await page.waitForTimeout(100);
  }
}

// The network cut: the server gone, and the browser told it is offline.
async function cutNetwork(context, served) {
  await served.close();
  await assert.rejects(fetch(served.url), 'the server still answers');
  await context.setOffline(true);
}

test('the site plays without a network after one visit, and its next version replaces it', async (t) => {
  const old = versionOf(h.SITE);
  let served = await h.serveSite();
  t.after(() => served.close());
  const context = await h.openProfile(h.freshProfileDir(), { offlineCopy: true });
  t.after(() => context.close());

  // The first visit: the worker keeps every file of the site's list.
  const page = await h.openGame(context, served.url);
  await h.waitForTitle(page);
  await waitInPage(page, () => page.evaluate(() => navigator.serviceWorker.controller !== null),
    'the service worker taking the page');
  assert.deepEqual(await cacheNames(page), [old.cache]);
  assert.deepEqual(await keptFiles(page, old.cache), asAsked(old.files));

  // Without a network the page is there, and a game starts.
  await cutNetwork(context, served);
  await page.reload();
  await h.waitForTitle(page);
  await h.dismissStart(page);
  await startNewGame(page);
  assert.equal(await pageKey(page), old.key);

  // The next version where the old one was: the next visit fetches it and
  // drops the old copy.
  const nextSite = nextVersionOf(h.SITE, old.key);
  const next = versionOf(nextSite);
  served = await h.serveSite(nextSite, { port: served.port });
  await context.setOffline(false);
  await page.reload();
  await waitInPage(page, async () => JSON.stringify(await cacheNames(page)) === JSON.stringify([next.cache]),
    `the cache of the next version alone (${next.cache})`);
  assert.deepEqual(await keptFiles(page, next.cache), asAsked(next.files));
  assert.equal(await keptFiles(page, old.cache), null);

  // And the visit after plays the next version, from its copy alone.
  await cutNetwork(context, served);
  await page.reload();
  await h.waitForTitle(page);
  assert.equal(await pageKey(page), next.key);
  assert.deepEqual(page.problems, []);
});
