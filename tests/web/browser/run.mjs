// Runs browser tests for ctest:
//
//   node run.mjs install                        npm ci, unless node_modules has the locked versions
//   node run.mjs SITE CHROMIUM ARTEFACTS FILE...  node --test on FILE... against the site
//
// Skipped (exit 77) only when Chromium is absent; a missing site or module
// is a failure.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const SKIPPED = 77;

function modulesInstalled() {
  const lock = JSON.parse(fs.readFileSync(path.join(HERE, 'package-lock.json'), 'utf8'));
  return Object.entries(lock.packages).filter(([where]) => where).every(([where, locked]) => {
    try {
      return JSON.parse(fs.readFileSync(path.join(HERE, where, 'package.json'), 'utf8')).version === locked.version;
    } catch {
      return false;
    }
  });
}

function install() {
  if (modulesInstalled()) return 0;
  const npm = spawnSync('npm', ['ci', '--no-audit', '--no-fund'], { cwd: HERE, stdio: 'inherit' });
  if (npm.error) console.error(`run.mjs: npm: ${npm.error.message}`);
  return npm.status === 0 && modulesInstalled() ? 0 : 1;
}

function executable(file) {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

function runTests([site, chromium, artefacts, ...files]) {
  if (!executable(chromium)) {
    console.log(`run.mjs: no Chromium (${chromium}): skipped`);
    return SKIPPED;
  }
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`run.mjs: no site in ${site}: run scripts/package web first`);
    return 1;
  }
  if (!modulesInstalled()) {
    console.error('run.mjs: the test modules are not installed: node run.mjs install');
    return 1;
  }
  const env = { ...process.env, YOJISHOT_SITE: path.resolve(site), YOJISHOT_CHROMIUM: chromium,
    YOJISHOT_ARTEFACTS: path.resolve(artefacts) };
  const run = spawnSync(process.execPath, ['--test', '--test-concurrency=1',
    ...files.map((f) => path.resolve(HERE, f))], { cwd: HERE, env, stdio: 'inherit' });
  return run.status ?? 1;
}

const args = process.argv.slice(2);
process.exit(args[0] === 'install' ? install() : runTests(args));
