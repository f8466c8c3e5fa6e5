// What the browser tests share: the site served on this machine, Debian's
// Chromium with a profile of its own, the game's state read through its
// state probe, the saved files read through the page's FS and IndexedDB,
// and screenshots kept for a person to look at.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const SITE = process.env.YOJISHOT_SITE;
export const CHROMIUM = process.env.YOJISHOT_CHROMIUM || '/usr/bin/chromium';
export const ARTEFACTS = process.env.YOJISHOT_ARTEFACTS || path.join(os.tmpdir(), 'yojishot-browser-artefacts');
export const SAVES = '/home/web_user/.local/share/yojishot';
const STATE_FILE = '/tmp/yojishot-state.json';

// Software GL, no network of its own, sound allowed without a gesture.
const FLAGS = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--autoplay-policy=no-user-gesture-required'];

// Long enough for a busy machine; a wait that runs out fails its test.
export const PATIENCE = 30000;

// --- The site ---

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.gz': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves the built site on a free port of 127.0.0.1 (a secure origin, as the
// page's lock, storage and offline copy want), or on `port`, where a site was
// served before.
export async function serveSite(root = SITE, { port = 0 } = {}) {
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) throw new Error(`no site in ${root}`);
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://here').pathname);
    const file = path.join(root, wanted.endsWith('/') ? wanted + 'index.html' : wanted);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  // Closed, it answers nothing more, as a network cut: kept-alive
  // connections end too.
  const close = () => new Promise((r) => {
    server.close(r);
    server.closeAllConnections();
  });
  return { url: `http://127.0.0.1:${server.address().port}/`, port: server.address().port, close };
}

// The site served for the tests of one file: its url once they run.
export function siteForTests() {
  const served = {};
  before(async () => Object.assign(served, await serveSite()));
  after(() => served.close());
  return served;
}

// --- Browsers ---

// A profile folder of its own, removed when the tests end.
export function freshProfileDir() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'yojishot-profile-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// Chromium on a profile folder, which outlives the browser: a restart on
// the same folder finds the same IndexedDB.
export async function openProfile(dir, { touch = false, offlineCopy = false } = {}) {
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: CHROMIUM, args: FLAGS, viewport: { width: 1024, height: 768 }, hasTouch: touch,
    // The offline copy would answer reloads itself: only its own tests want it.
    serviceWorkers: offlineCopy ? 'allow' : 'block', acceptDownloads: true,
  });
  context.profileDir = dir;
  return context;
}

// The browser's own process of a profile (the one without --type), found by
// its unique profile folder.
function browserProcessOf(dir) {
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let args;
    try {
      args = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
    } catch {
      continue;
    }
    if (args.includes(`--user-data-dir=${dir}`) && !args.some((a) => a.startsWith('--type='))) return Number(pid);
  }
  throw new Error(`no browser runs on ${dir}`);
}

// The browser dies at once, as in a power cut for the page: SIGKILL to the
// browser and every process of its group.
export function killBrowser(context) {
  const pid = browserProcessOf(context.profileDir);
  const group = Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[2]);
  process.kill(group === pid ? -pid : pid, 'SIGKILL');
}

// Makes the game tell its state to tests (its state probe, a file in the
// page's memory), through the environment the page gives the game.
function offerStateProbe(stateFile) {
  window.yojishotEnvironment = { ...window.yojishotEnvironment, YOJISHOT_STATE_FILE: stateFile };
}

// A page of the game in the profile, its errors collected in page.problems.
export async function openGame(context, url, { page } = {}) {
  page = page || context.pages()[0] || await context.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') page.problems.push(m.text());
  });
  if (!context.offersStateProbe) await context.addInitScript(offerStateProbe, STATE_FILE);
  context.offersStateProbe = true;
  await page.goto(url);
  return page;
}

// A page of the game in a fresh profile, closed when the test `t` ends.
export async function gameInFreshProfile(t, url, options = {}) {
  const context = await openProfile(freshProfileDir(), options);
  t.after(() => context.close());
  return { context, page: await openGame(context, url) };
}

// --- The game's state ---

// Module._yojishot_page_state(): 1 the title, 2 a game with solved idioms;
// -1 before the game runs (runtimeInitialized is the game's script's own).
export function pageState(page) {
  return page.evaluate(() => (window.runtimeInitialized ? Module._yojishot_page_state() : -1));
}

// Every variable of the game, as the game tells it at its next frame.
export async function gameState(page) {
  const text = await page.evaluate(async ({ file, patience }) => {
    try {
      FS.unlink(file);
    } catch (e) { /* none yet */ }
    FS.writeFile(file + '.ask', '');
    const until = Date.now() + patience;
    while (Date.now() < until) {
      try {
        return FS.readFile(file, { encoding: 'utf8' });
      } catch (e) {
        await new Promise((r) => setTimeout(r, 5));
      }
    }
    return null;
  }, { file: STATE_FILE, patience: PATIENCE });
  if (text === null) throw new Error('the game did not tell its state');
  return JSON.parse(text);
}

// Asks for the state until `holds(state)` is true; fails after PATIENCE.
export async function waitForState(page, holds, what) {
  const until = Date.now() + PATIENCE;
  let state;
  while (Date.now() < until) {
    state = await gameState(page);
    if (holds(state)) return state;
    await page.waitForTimeout(20);
  }
  throw new Error(`${what} did not come`);
}

// The title; with `settled`, once its pictures have moved in (over its
// first frames), as a screenshot wants it.
export async function waitForTitle(page, { settled = false } = {}) {
  await page.waitForFunction(() => window.runtimeInitialized && Module._yojishot_page_state() === 1, null,
    { timeout: PATIENCE * 2 });
  return waitForState(page, (s) => !settled || s.TitleLetters[0].Y === 100, 'the settled title');
}

// The first click or key only starts the page (browsers play sound only
// after one); the game never sees it.
export async function dismissStart(page) {
  await page.click('#start');
  await page.waitForSelector('#start', { state: 'hidden' });
}

// --- Saved files ---

// The files of the save folder in the page's memory, by their path inside it.
export function savedFiles(page) {
  return page.evaluate((saves) => {
    const files = {};
    const walk = (folder, prefix) => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const where = folder + '/' + name;
        if (FS.isDir(FS.stat(where).mode)) walk(where, prefix + name + '/');
        else files[prefix + name] = Array.from(FS.readFile(where));
      }
    };
    walk(saves, '');
    return files;
  }, SAVES);
}

// The files the browser keeps in IndexedDB for the save folder: IDBFS keeps
// each file's bytes under its whole path in the store FILE_DATA of the
// database named after the folder.
export function storedFiles(page) {
  return page.evaluate((saves) => new Promise((resolve, reject) => {
    // A database that is not there yet is not made by looking.
    let missing = false;
    const opening = indexedDB.open(saves);
    opening.onerror = () => (missing ? resolve({}) : reject(opening.error));
    opening.onupgradeneeded = () => {
      missing = true;
      opening.transaction.abort();
    };
    opening.onsuccess = () => {
      const db = opening.result;
      const files = {};
      const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const walking = store.openCursor();
      walking.onerror = () => reject(walking.error);
      walking.onsuccess = () => {
        const cursor = walking.result;
        if (!cursor) {
          db.close();
          resolve(files);
          return;
        }
        // The bytes as the page's memory held them: a signed array when
        // the game wrote them.
        const bytes = cursor.value.contents;
        if (bytes && cursor.key.startsWith(saves + '/')) {
          files[cursor.key.slice(saves.length + 1)] = Array.from(new Uint8Array(bytes.buffer, bytes.byteOffset,
            bytes.byteLength));
        }
        cursor.continue();
      };
    };
  }), SAVES);
}

// Puts files into the save folder and stores them in the browser, as a
// player's earlier session would have left them.
export function putSavedFiles(page, files) {
  return page.evaluate(({ saves, files }) => {
    for (const [name, bytes] of Object.entries(files)) {
      const slash = name.lastIndexOf('/');
      if (slash > 0) FS.mkdirTree(saves + '/' + name.slice(0, slash));
      FS.writeFile(saves + '/' + name, new Uint8Array(bytes));
    }
    return new Promise((resolve, reject) => FS.syncfs(false, (err) => (err ? reject(err) : resolve())));
  }, { saves: SAVES, files: Object.fromEntries(Object.entries(files).map(([k, v]) => [k, Array.from(v)])) });
}

// Stores files of the save folder in the browser before the game starts,
// as IDBFS keeps them (database and schema version 21 of Emscripten 3.1.6),
// from another page of the site: the game reads them as it starts.
export async function storeBeforeStart(page, url, files) {
  await page.goto(url + 'LICENSE.txt');
  await page.evaluate(({ saves, files }) => new Promise((resolve, reject) => {
    const opening = indexedDB.open(saves, 21);
    opening.onupgradeneeded = () => {
      opening.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    };
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const writing = opening.result.transaction('FILE_DATA', 'readwrite');
      const store = writing.objectStore('FILE_DATA');
      for (const [name, bytes] of Object.entries(files)) {
        store.put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(bytes) }, saves + '/' + name);
      }
      writing.oncomplete = () => {
        opening.result.close();
        resolve();
      };
      writing.onerror = () => reject(writing.error);
    };
  }), { saves: SAVES, files: Object.fromEntries(Object.entries(files).map(([k, v]) => [k, Array.from(v)])) });
}

// --- Pictures ---

export async function screenshot(page, name, options = {}) {
  fs.mkdirSync(ARTEFACTS, { recursive: true });
  const file = path.join(ARTEFACTS, name + '.png');
  const bytes = await page.screenshot({ path: file, ...options });
  return decodePng(bytes);
}

// An 8-bit RGB or RGBA PNG as { width, height, channels, pixels }: what
// Chromium's screenshots are.
export function decodePng(bytes) {
  let at = 8;
  let width, height, channels;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || ![2, 6].includes(body[9]) || body[12] !== 0) throw new Error('a PNG of another kind');
      channels = body[9] === 6 ? 4 : 3;
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// How many different colours a box of the picture shows, and the share of
// its pixels brighter than near-black.
export function colourFacts(picture, { left = 0, top = 0, right = picture.width, bottom = picture.height } = {}) {
  const colours = new Set();
  let lit = 0;
  for (let y = top; y < bottom; ++y) {
    for (let x = left; x < right; ++x) {
      const i = (y * picture.width + x) * picture.channels;
      const [r, g, b] = [picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]];
      colours.add((r << 16) | (g << 8) | b);
      if (r + g + b > 60) ++lit;
    }
  }
  return { colours: colours.size, litShare: lit / ((right - left) * (bottom - top)) };
}

// The share of pixels that differ between two pictures of the same size
// within a box.
export function differingShare(a, b, { left = 0, top = 0, right = a.width, bottom = a.height } = {}) {
  let differing = 0;
  for (let y = top; y < bottom; ++y) {
    for (let x = left; x < right; ++x) {
      const i = (y * a.width + x) * a.channels;
      const j = (y * b.width + x) * b.channels;
      if (Math.abs(a.pixels[i] - b.pixels[j]) + Math.abs(a.pixels[i + 1] - b.pixels[j + 1]) +
          Math.abs(a.pixels[i + 2] - b.pixels[j + 2]) > 30) ++differing;
    }
  }
  return differing / ((right - left) * (bottom - top));
}

// A finger's tap on the touch key labelled `label`, once it is shown.
export async function tapKey(page, label) {
  const key = page.locator(`#keys button[data-key="${label}"]`);
  await key.waitFor();
  const box = await key.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The canvas's box on the page, in page pixels.
export function canvasBox(page) {
  return page.locator('#canvas').boundingBox();
}
