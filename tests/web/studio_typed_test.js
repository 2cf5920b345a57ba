// Two examples made from nothing in the studio page, as an author makes them: a new quiz, every
// field typed, questions added and removed with their buttons, pictures given through each
// question's file input and dropped onto it in turn. The downloads must be byte for byte what
// `zibel build` and `zibel html` write from the examples' own sources.
//
// Environment: ZIBEL (the tool), ZIBEL_EMULATOR (what runs it, in the windows build), ZIBEL_PLAYER,
// ZIBEL_EXAMPLES, ZIBEL_WORK (a scratch folder; the exported quizzes stay there).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const studioPage = require('./studio_page.js');
const { zibel } = studioPage;

const examples = process.env.ZIBEL_EXAMPLES;
const work = process.env.ZIBEL_WORK;
const player = process.env.ZIBEL_PLAYER;
const studio = studioPage.session(test);

// The example's source as data, read by python's own TOML reader rather than by the tool.
function source(name) {
  const json = execFileSync('python3', ['-c',
    'import json, sys, tomllib; print(json.dumps(tomllib.load(open(sys.argv[1], "rb"))))',
    path.join(examples, name, 'quiz.toml')]);
  return JSON.parse(json);
}

const refreshes = () => studio.page.$eval('html', (e) => Number(e.dataset.refreshes || 0));
// Waits until the page has drawn the draft again after what `act` did.
async function settled(act) {
  const before = await refreshes();
  await act();
  await studio.page.waitForFunction((n) => Number(document.documentElement.dataset.refreshes || 0) > n, {}, before);
}

// Clicks into a field, selects what it holds and types the text over it, as a user does.
async function type(id, text) {
  await studio.page.click('#' + id, { count: 3 });
  await studio.page.keyboard.down('Control');
  await studio.page.keyboard.press('a');
  await studio.page.keyboard.up('Control');
  await studio.page.keyboard.press('Backspace');
  if (text) await studio.page.keyboard.type(text);
  assert.equal(await studio.page.$eval('#' + id, (e) => e.value), text, id);
}

async function choose(id, value) {
  if (await studio.page.$eval('#' + id, (e) => e.value) === String(value)) return;
  await settled(() => studio.page.select('#' + id, String(value)));
}

async function tick(id, want) {
  if (await studio.page.$eval('#' + id, (e) => e.checked) !== want) await studio.page.click('#' + id);
}

const questionCount = () => studio.page.$$eval('.studio-question', (all) => all.length);

async function questions(want) {
  for (let n = await questionCount(); n > want; --n)
    await settled(() => studio.page.click(`#studio-q${n}-remove`));
  for (let n = await questionCount(); n < want; ++n) await settled(() => studio.page.click('#studio-add-question'));
  assert.equal(await questionCount(), want);
}

// Question j's picture: through its file input for odd j, dropped onto its row for even j.
async function picture(j, key, file) {
  const id = `studio-q${j}-${key}`;
  const name = path.basename(file);
  if (j % 2) await (await studio.page.$('#' + id)).uploadFile(file);
  else await studioPage.drop(studio.page, id, name, fs.readFileSync(file));
  await studio.page.waitForFunction((box, n) => {
    const img = document.getElementById(box).parentElement.querySelector('.studio-thumbnail');
    return img && img.alt === n && img.complete && img.naturalWidth > 0;
  }, { timeout: 10000 }, id, name);
}

async function make(name, quiz) {
  const kinds = ['text', 'picture', 'audio', 'video'];
  await settled(async () => {
    await studio.page.select('#studio-new-kind', String(kinds.indexOf(quiz.kind)));
    await studio.page.click('#studio-new');
  });
  await type('studio-name', name);
  await type('studio-title', quiz.title);
  await type('studio-author', quiz.author || '');
  await type('studio-explanation', quiz.explanation || '');
  await choose('studio-slots', quiz.slots || 1);
  if (quiz.slot_labels) {
    await type('studio-slot-label-1', quiz.slot_labels[0]);
    await type('studio-slot-label-2', quiz.slot_labels[1]);
  }
  await choose('studio-hint-mode', quiz.hint_mode);
  // A colour picker is the system's own dialog: what it gives back is an input event.
  await studio.page.$eval('#studio-colour', (e, c) => {
    e.value = c.toLowerCase();
    e.dispatchEvent(new Event('input', { bubbles: true }));
  }, quiz.colour);
  if (quiz.enciphered !== undefined) await tick('studio-enciphered', quiz.enciphered);
  if (quiz.remember !== undefined) await tick('studio-remember', quiz.remember);

  await questions(quiz.question.length);
  for (const [i, q] of quiz.question.entries()) {
    const j = i + 1;
    if (quiz.kind === 'text') await type(`studio-q${j}-text`, q.text);
    if (q.picture) await picture(j, 'picture', path.join(examples, name, q.picture));
    if (q.answer_picture) await picture(j, 'answer_picture', path.join(examples, name, q.answer_picture));
    // An answer picture that the starter gave and the example has not is taken away.
    else if (await studio.page.$(`#studio-q${j}-answer_picture-remove`)) await settled(() => studio.page.click(`#studio-q${j}-answer_picture-remove`));
    await type(`studio-q${j}-answer`, q.answer);
    if (quiz.slots === 2) await type(`studio-q${j}-second-answer`, q.second_answer || '');
    if (await studio.page.$(`#studio-q${j}-hint`)) await type(`studio-q${j}-hint`, q.hint || '');
    if (await studio.page.$(`#studio-q${j}-second-hint`)) await type(`studio-q${j}-second-hint`, q.second_hint || '');
  }
  // The starter's reward codes go, last first, then each score's code is typed in turn: typing
  // the last field shown brings the next one.
  for (let k = await studio.page.$$eval('[id^="studio-reward-"]', (all) => all.length); k >= 1; --k)
    await type('studio-reward-' + k, '');
  for (const [i, code] of (quiz.rewards || []).entries()) await type('studio-reward-' + (i + 1), code);
}

for (const name of ['capitales', 'nature']) {
  test(`${name}, typed from nothing, exports what the command line writes`, async () => {
    const quizSource = path.join(examples, name, 'quiz.toml');
    zibel('build', quizSource, '-o', path.join(work, name + '.exe'), '--player', player);
    zibel('html', quizSource, '-o', path.join(work, name + '.html'), '--keep-unplayable');

    await make(name, source(name));
    // The warnings follow the last key after a short pause.
    await studio.page.waitForFunction(() => document.getElementById('studio-blocked').hidden, { timeout: 5000 }).catch(() => {});
    assert.equal(await studioPage.shown(studio.page, 'studio-blocked'), '',
      await studio.page.$eval('#studio-warnings', (e) => e.innerText));
    await studio.page.screenshot({ path: path.join(work, 'studio-' + name + '.png') });
    for (const ext of ['exe', 'html']) {
      studio.saved.forget(name + '.' + ext);
      await studio.page.click('#studio-export-' + ext);
      const bytes = await studio.saved.bytes(name + '.' + ext);
      fs.writeFileSync(path.join(work, 'typed-' + name + '.' + ext), bytes);
      assert.ok(bytes.equals(fs.readFileSync(path.join(work, name + '.' + ext))), `${name}.${ext} differs`);
    }
  });
}

test('the typed quizzes made no request and no error', () => {
  assert.deepEqual(studio.foreign, []);
  assert.deepEqual(studio.errors, []);
});
