// A quiz of three questions made and exported with the keyboard alone: the focus moves with Tab,
// buttons are pressed with Enter, questions are removed and added with Alt+Delete and
// Alt+Insert, and nothing is clicked. The saved source, unpacked, builds to the exported quiz.
//
// Environment: ZIBEL (the tool), ZIBEL_EMULATOR (what runs it, in the windows build), ZIBEL_PLAYER,
// ZIBEL_EXAMPLES, ZIBEL_WORK (a scratch folder).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const studioPage = require('./studio_page.js');
const { zibel, python } = studioPage;

const work = process.env.ZIBEL_WORK;
const player = process.env.ZIBEL_PLAYER;
const studio = studioPage.session(test);

const focused = () => studio.page.evaluate(() => document.activeElement && document.activeElement.id);

// Tab until the element is focused: it must be reachable from the keyboard, in fewer presses
// than the page has elements.
async function tabTo(id) {
  for (let i = 0; i < 600; ++i) {
    if (await focused() === id) return;
    await studio.page.keyboard.press('Tab');
  }
  assert.fail(`Tab never reaches #${id}`);
}

async function chord(modifier, key) {
  await studio.page.keyboard.down(modifier);
  await studio.page.keyboard.press(key);
  await studio.page.keyboard.up(modifier);
}

async function typeInto(id, text) {
  await tabTo(id);
  await chord('Control', 'a');
  await studio.page.keyboard.press('Backspace');
  await studio.page.keyboard.type(text);
}

const questions = [
  ['Quelle est la capitale de la France ?', 'Paris'],
  ['Combien font trois fois quatre ? (en lettres)', 'douze'],
  ['Quel fleuve traverse Lyon ?', 'Rhône'],
];

test('a quiz of three questions, made and exported without the mouse', async () => {
  await tabTo('studio-new');
  await studio.page.keyboard.press('Enter');
  await studio.page.waitForSelector('#studio-q1');
  // The starter's questions go, Alt+Delete from each one's first field.
  for (let n = await studio.page.$$eval('.studio-question', (all) => all.length); n > 0; --n) {
    await tabTo('studio-q1-text');
    await chord('Alt', 'Delete');
    await studio.page.waitForFunction((left) => document.querySelectorAll('.studio-question').length === left, {}, n - 1);
  }
  assert.equal(await focused(), 'studio-add-question');
  await studio.page.keyboard.press('Enter');
  await studio.page.waitForSelector('#studio-q1');

  await typeInto('studio-name', 'clavier');
  await typeInto('studio-title', 'Au clavier');
  for (const [i, [text, answer]] of questions.entries()) {
    const j = i + 1;
    await typeInto(`studio-q${j}-text`, text);
    await typeInto(`studio-q${j}-answer`, answer);
    if (j < questions.length) {
      await chord('Alt', 'Insert');
      await studio.page.waitForSelector(`#studio-q${j + 1}`);
    }
  }
  for (let k = 1; k <= 3; ++k) await typeInto('studio-reward-' + k, 'CODE-' + k);

  for (const [id, file] of [['studio-export-exe', 'clavier.exe'], ['studio-export-html', 'clavier.html'], ['studio-save-zip', 'clavier.zip']]) {
    studio.saved.forget(file);
    await tabTo(id);
    await studio.page.keyboard.press('Enter');
    fs.writeFileSync(path.join(work, file), await studio.saved.bytes(file));
  }

  python('import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])', path.join(work, 'clavier.zip'), path.join(work, 'source'));
  const source = JSON.parse(execFileSync('python3', ['-c',
    'import json, sys, tomllib; print(json.dumps(tomllib.load(open(sys.argv[1], "rb"))))',
    path.join(work, 'source', 'quiz.toml')]));
  assert.equal(source.title, 'Au clavier');
  assert.deepEqual(source.question.map((q) => [q.text, q.answer]), questions);
  assert.deepEqual(source.rewards, ['CODE-1', 'CODE-2', 'CODE-3']);
  zibel('build', path.join(work, 'source', 'quiz.toml'), '-o', path.join(work, 'built.exe'), '--player', player);
  assert.ok(fs.readFileSync(path.join(work, 'built.exe')).equals(fs.readFileSync(path.join(work, 'clavier.exe'))));
  assert.deepEqual(studio.foreign, []);
  assert.deepEqual(studio.errors, []);
});
