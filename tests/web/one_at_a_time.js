#!/usr/bin/env node
// one_at_a_time.js WEB_SIM NATIVE_SIM
// Talks to both sims as a driver does that waits for each answer before it
// sends the next command, so each sim often finds its input empty and has
// to wait for more; some lines even come in two pieces. The web's sim runs
// twice: on a pipe that blocks, and on one that does not, where a read
// finds nothing yet instead of waiting. Every run must answer as the native
// sim does, line for line, and end with the same status and message.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');

const [webSim, nativeSim] = process.argv.slice(2);

const hint = Buffer.from('set HintText 男女の縁を 取り持つ人');

// A line given as several pieces is sent a piece at a time, with a pause
// between, so that the sim may see the first piece alone.
const conversations = [
  {
    name: 'a game',
    lines: [
      'seed 7',
      'start',
      'dump TitleShown Score',
      'frame 90',
      'events',
      'click left',
      'frame 5',
      'dump ModeChosen TitleShown',
      'autoplay 600',
      'dump Score Lives Solved',
      ['dump Sc', 'ore'],
      'key Esc',
      'frame 30',
      'draws',
      // Cut inside a letter's bytes: the sim must join the line before it
      // reads it.
      [hint.subarray(0, 14), hint.subarray(14)],
      'dump HintText',
      '',
      '# a comment',
      'dump Lives\r',  // a line ended as on Windows
      'events',
      'dump',
    ],
    // The last line without its end, then the input closes: the sim still
    // runs it.
    last: 'dump Lives',
    ends: {status: 0, errors: ''},
  },
  {
    name: 'a bad line while the input stays open',
    lines: ['start', 'dump TitleShown', 'frame 10', 'frame -1'],
    ends: {status: 2, errors: 'yojishot-sim: line 4: bad frame count\n'},
  },
];

const answers = (line) => /^\s*(dump|events|draws)\b/.test(line);
const pause = () => new Promise((resolve) => setTimeout(resolve, 50));

// Splits a table line into what is written at each step and the text that
// decides whether an answer is due.
function pieces(entry) {
  const parts = Array.isArray(entry) ? entry : [entry];
  const bytes = parts.map((part) => Buffer.from(part));
  const last = parts.length - 1;
  bytes[last] = Buffer.concat([bytes[last], Buffer.from('\n')]);
  return {bytes, text: Buffer.concat(bytes).toString()};
}

async function talk(name, program, args, conversation, appDir) {
  const child = spawn(program, [...args, '--app-dir', appDir], {stdio: ['pipe', 'pipe', 'pipe']});
  const exited = new Promise((resolve) => child.on('close', (status) => resolve(status)));
  let errors = '';
  child.stderr.on('data', (chunk) => (errors += chunk));
  child.stdin.on('error', () => {});  // a sim that ended early is told below
  const lines = readline.createInterface({input: child.stdout, crlfDelay: Infinity})[Symbol.asyncIterator]();
  const transcript = [];
  const answer = async (line) => {
    const next = await lines.next();
    if (next.done) throw new Error(`${name}: the sim ended before it answered "${line.trim()}"`);
    transcript.push(next.value);
  };
  for (const entry of conversation.lines) {
    const {bytes, text} = pieces(entry);
    for (let i = 0; i < bytes.length; ++i) {
      if (i > 0) await pause();
      child.stdin.write(bytes[i]);
    }
    if (answers(text)) await answer(text);
  }
  if (conversation.last !== undefined) {
    child.stdin.end(conversation.last);
    if (answers(conversation.last)) await answer(conversation.last);
  }
  const status = await exited;
  for (let rest = await lines.next(); !rest.done; rest = await lines.next()) transcript.push(rest.value);
  child.stdin.destroy();
  // Each sim plays in a folder of its own.
  const text = (s) => s.split(appDir).join('APP/');
  return {status, answers: transcript.map(text), errors: text(errors)};
}

const webRuns = [
  {name: 'web', args: [webSim]},
  {name: 'web, input not blocking', args: ['--require', path.join(__dirname, 'nonblocking_stdin.js'), webSim]},
];

async function allRuns(conversation) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'one-at-a-time-'));
  const folder = (name) => path.join(scratch, name.replace(/\W+/g, '-')) + '/';
  try {
    const native = await talk('native', nativeSim, [], conversation, folder('native'));
    const web = [];
    for (const run of webRuns) web.push(await talk(run.name, process.execPath, run.args, conversation, folder(run.name)));
    return {native, web};
  } finally {
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

// What the native sim must do by itself, lest both sims fail alike.
function nativeFault(conversation, native) {
  const due = [...conversation.lines, conversation.last].filter((entry) => entry !== undefined)
                  .filter((entry) => answers(pieces(entry).text)).length;
  if (native.answers.length !== due) return `the native sim gave ${native.answers.length} answers for ${due}`;
  const {status, errors} = conversation.ends;
  if (native.status !== status || native.errors !== errors)
    return `the native sim ended with status ${native.status} and "${native.errors}"`;
  return null;
}

function firstDifference(web, native) {
  if (web.status !== native.status) return `status: web ${web.status}, native ${native.status}`;
  if (web.errors !== native.errors) return `errors: web "${web.errors}", native "${native.errors}"`;
  const count = Math.max(web.answers.length, native.answers.length);
  for (let i = 0; i < count; ++i) {
    if (web.answers[i] !== native.answers[i]) {
      const cut = (s) => (s === undefined ? '(none)' : s.slice(0, 200));
      return `answer ${i + 1}:\n  web:    ${cut(web.answers[i])}\n  native: ${cut(native.answers[i])}`;
    }
  }
  return null;
}

async function main() {
  let failed = 0;
  for (const conversation of conversations) {
    const verdicts = [];
    try {
      const {native, web} = await allRuns(conversation);
      console.log(`${conversation.name}: status ${native.status}, ${native.answers.length} answers` +
                  (native.errors ? `, ${native.errors.trim()}` : ''));
      verdicts.push(nativeFault(conversation, native));
      webRuns.forEach((run, i) => {
        const difference = firstDifference(web[i], native);
        verdicts.push(difference && `${run.name}: ${difference}`);
      });
    } catch (e) {
      verdicts.push(e.message);
    }
    for (const verdict of verdicts.filter(Boolean)) {
      console.error(`FAIL: ${conversation.name}: ${verdict}`);
      ++failed;
    }
  }
  console.log(failed ? `${failed} failures` : 'same');
  process.exit(failed ? 1 : 0);
}

main();
