// The browser killed while the game saves on the way out: after a restart
// the saved game is the old pair of files or the new one, never one of each.
//
// The game saves as on a disk: each file beside its place (.new), then each
// moved over the old one, the first move being the commit; every fsync
// stores the whole save folder in IndexedDB (IDBFS), in one transaction.
// A save so makes four writes to IndexedDB: record2.dat.new, kiroku.txt.new,
// record2.dat, kiroku.txt. Each write can be held open, so that a kill lands
// inside its transaction, or the kill can follow its commit.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import * as h from './harness.mjs';
import { byKeys, catchOneLetter } from './play.mjs';

const FIXTURES = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../fixtures');
const OLD = {
  'record2.dat': Array.from(fs.readFileSync(path.join(FIXTURES, 'save_record2.dat'))),
  'kiroku.txt': Array.from(fs.readFileSync(path.join(FIXTURES, 'save_kiroku.txt'))),
};
const pairOf = (files) => ({ 'record2.dat': files['record2.dat'], 'kiroku.txt': files['kiroku.txt'] });
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// The kill: at the `write`-th write to IndexedDB of the save, `after` ms
// after it was asked (`inside`: its transaction held open `hold` ms) or
// after its transaction committed (`committed`, the next one held open).
// What the restarted game must find.
const KILLS = [
  { name: 'inside the write of record2.dat.new', write: 1, at: 'inside', hold: 1500, after: 300, finds: 'old' },
  { name: 'once record2.dat.new is stored', write: 1, at: 'committed', hold: 1500, after: 0, finds: 'old' },
  { name: 'once kiroku.txt.new is stored', write: 2, at: 'committed', hold: 1500, after: 0, finds: 'old' },
  { name: 'inside the move of record2.dat', write: 3, at: 'inside', hold: 1500, after: 300, finds: 'old' },
  { name: 'once record2.dat is moved', write: 3, at: 'committed', hold: 1500, after: 0, finds: 'new' },
  { name: 'once kiroku.txt is moved', write: 4, at: 'committed', hold: 1500, after: 0, finds: 'new' },
  // At full speed, the kill lands wherever it falls.
  { name: 'as kiroku.txt.new is asked', write: 2, at: 'inside', hold: 0, after: 0, finds: 'either' },
  { name: '10 ms after kiroku.txt.new is asked', write: 2, at: 'inside', hold: 0, after: 10, finds: 'either' },
];

const site = h.siteForTests();

// Tells the test of each write of IDBFS to IndexedDB and each commit
// (yojishotStoreStep), holding each write's transaction open `hold` ms:
// reads of the file just written keep it busy, and it commits only when no
// request is left.
function watchStores(hold) {
  const put = IDBFS.storeRemoteEntry;
  IDBFS.storeRemoteEntry = (objects, where, entry, done) => {
    window.yojishotStoreStep('write', where, Array.from(new Uint8Array(entry.contents || [])));
    put(objects, where, entry, (err) => {
      if (err) return done(err);
      const until = Date.now() + hold;
      const keepBusy = () => {
        if (Date.now() >= until) return done(null);
        const reading = objects.get(where);
        reading.onsuccess = keepBusy;
        reading.onerror = () => done(reading.error);
      };
      keepBusy();
    });
  };
  const sync = IDBFS.syncfs;
  IDBFS.syncfs = (mount, populate, done) => sync(mount, populate, (err) => {
    if (!populate) window.yojishotStoreStep('committed', null, null);
    done(err);
  });
}

async function gameOnTitle(dir, saves) {
  const context = await h.openProfile(dir);
  const page = context.pages()[0] || await context.newPage();
  if (saves) await h.storeBeforeStart(page, site.url, saves);
  await h.openGame(context, site.url, { page });
  return { context, page, title: await h.waitForTitle(page) };
}

for (const kill of KILLS) {
  test(`killed ${kill.name}, the restarted game finds the ${kill.finds} saved game whole`, async (t) => {
    const dir = h.freshProfileDir();
    let { context, page, title } = await gameOnTitle(dir, OLD);
    t.after(() => context.close().catch(() => {}));
    assert.equal(title.SaveGrid[0][0], 650, 'the saved game of the fixtures is not offered');

    // The saved game continued, one more letter in its row: both files change.
    await h.dismissStart(page);
    await page.keyboard.press('y');
    await h.waitForState(page, (s) => s.TitleShown === 0, 'Y continuing the saved game');
    await catchOneLetter(page, byKeys(page));

    const fresh = {};
    let writes = 0;
    let writesAsked = 0;
    let killing = false;
    let done;
    const killed = new Promise((resolve) => {
      done = resolve;
    });
    // Once: later steps (an fsync that stores nothing new) come too.
    const killSoon = () => !killing && (killing = true) && setTimeout(() => {
      writesAsked = writes;
      h.killBrowser(context);
      done();
    }, kill.after);
    await page.exposeFunction('yojishotStoreStep', (step, where, bytes) => {
      if (step === 'write') {
        ++writes;
        const name = path.basename(where).replace(/\.new$/, '');
        if (name in OLD && !(name in fresh)) fresh[name] = bytes;
        if (kill.at === 'inside' && writes === kill.write) killSoon();
      } else if (kill.at === 'committed' && writes === kill.write) {
        killSoon();
      }
    });
    await page.evaluate(watchStores, kill.hold);
    await page.keyboard.press('Escape');
    await page.keyboard.press('y');
    await killed;
    await context.close().catch(() => {});

    let restarted;
    ({ context, page, title: restarted } = await gameOnTitle(dir));
    const found = pairOf(await h.savedFiles(page));
    const stored = await h.storedFiles(page);
    assert.deepEqual(pairOf(stored), found, 'the game found other files than the browser stored');
    assert.deepEqual(Object.keys(stored).filter((name) => name.endsWith('.new')), [],
      'files of the cut save are left in the browser');
    const which = same(found, OLD) ? 'old' : same(found, pairOf(fresh)) ? 'new' : 'mixed';
    t.diagnostic(`killed with ${writesAsked} writes to IndexedDB asked; found the ${which} saved game`);
    if (kill.finds === 'either') assert.notEqual(which, 'mixed');
    else assert.equal(which, kill.finds);
    assert.ok(restarted.SaveGrid[0][0] > 0, 'the restarted title offers no saved game');
    assert.deepEqual(page.problems, []);
  });
}
