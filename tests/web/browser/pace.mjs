// Measures the web game in headless Chromium: the time from opening the page
// to the title, then a stretch of play, with the game's own frame log (the
// SDL back end's YOJISHOT_TIMING_LOG, written inside the page) and the CPU
// that all of Chromium's processes used meanwhile, read from /proc.
//   node pace.mjs SITE_DIR [SECONDS] [CHROMIUM]
// Prints one JSON line.
import { readFileSync, readdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const [site, secondsText = '60', executablePath = '/usr/bin/chromium'] = process.argv.slice(2);
const seconds = Number(secondsText);

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.gz': 'application/gzip' };

function serve(folder) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Clock ticks of every process whose command line names this profile.
function chromiumTicks(profile) {
  let ticks = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'latin1').includes(profile)) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, 'latin1').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // gone meanwhile
    }
  }
  return ticks;
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'yojishot-pace-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath,
  headless: true,
  viewport: { width: 1024, height: 800 },
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required'],
});
try {
  const page = context.pages()[0] || await context.newPage();
  await page.addInitScript(() => {
    window.yojishotEnvironment = { YOJISHOT_TIMING_LOG: '/timing.log' };
  });
  const opened = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._yojishot_page_state() & 1,
    null, { timeout: 120000 });
  const toTitle = Date.now() - opened;
  await page.click('#start');
  await page.keyboard.press('y');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module._yojishot_page_state() === 0 || Module._yojishot_page_state() === 2);

  const box = await page.locator('#canvas').boundingBox();
  const ticksBefore = chromiumTicks(profile);
  const started = Date.now();
  const logStart = await page.evaluate(() => FS.readFile('/timing.log', { encoding: 'utf8' }).length);
  let x = 100;
  while (Date.now() - started < seconds * 1000) {
    x = (x + 137) % 560 + 40;
    await page.mouse.move(box.x + box.width * x / 640, box.y + box.height * 0.8);
    await page.mouse.down();
    await page.mouse.up();
    await page.waitForTimeout(250);
  }
  const spent = (Date.now() - started) / 1000;
  const ticks = chromiumTicks(profile) - ticksBefore;
  const log = await page.evaluate((from) => FS.readFile('/timing.log', { encoding: 'utf8' }).slice(from), logStart);
  const frames = log.split('\n').filter((line) => line.startsWith('frame ')).map((line) => Number(line.split(' ')[1]));
  let worst = 0;
  for (let i = 1; i < frames.length; ++i) worst = Math.max(worst, frames[i] - frames[i - 1]);
  const span = (frames.at(-1) - frames[0]) / 1e9;
  const hz = 100;  // USER_HZ on Linux
  console.log(JSON.stringify({
    page_to_title_ms: toTitle,
    seconds: Number(spent.toFixed(1)),
    frames: frames.length,
    frames_per_second: Number(((frames.length - 1) / span).toFixed(2)),
    worst_gap_ms: Number((worst / 1e6).toFixed(1)),
    chromium_cpu_percent_of_one_core: Number((ticks / hz / spent * 100).toFixed(1)),
  }));
} finally {
  await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
