// The page judges exactly as the tool does: 20000 generated pairs through the page's core and
// through `zibel judge --batch` give the same verdicts, every verdict among them. Part of them go
// through the slots of a two-slot quiz, as typed answers do.
//
// Environment: ZIBEL (the tool), ZIBEL_WORK (a scratch folder).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { launch, openPage } = require('./browser.js');
const { makePairs } = require('./judge_pairs.js');

const zibel = process.env.ZIBEL;
const work = process.env.ZIBEL_WORK;
const VERDICTS = ['?', 'BRAVO', 'FAUX', 'Anagramme', 'Quasiment', 'Presque', 'Trop court', 'Trop long',
  'Pas loin', "y a de l'idée"];

function batch(pairs) {
  const input = pairs.map(([a, t]) => a + '\t' + t).join('\n') + '\n';
  const out = execFileSync(zibel, ['judge', '--batch'], { input, encoding: 'utf8', maxBuffer: 1 << 26 });
  return out.split('\n').slice(0, pairs.length);
}

test('20000 pairs: the page and zibel judge --batch agree on every one', async () => {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  const pairs = makePairs(20000);

  // 48 two-slot questions take the accepted answers of the first 96 pairs whose answers a source
  // can hold; their typed texts, and those of 4000 more pairs, are judged through the quiz's slots.
  const usable = [];
  for (const [accepted] of pairs)
    if (accepted.trim() === accepted && accepted !== '' && accepted !== '-' && usable.length < 96 &&
        !usable.includes(accepted)) usable.push(accepted);
  const toml = ['kind = "picture"', 'slots = 2', 'enciphered = true'];
  for (let q = 0; q < 48; ++q)
    toml.push('[[question]]', `answer = "${usable[2 * q]}"`, `second_answer = "${usable[2 * q + 1]}"`);
  const source = path.join(work, 'slots.toml');
  fs.writeFileSync(source, toml.join('\n') + '\n');
  const pageFile = path.join(work, 'slots.html');
  execFileSync(zibel, ['html', source, '-o', pageFile], { stdio: ['ignore', 'ignore', 'ignore'] });
  const slotted = pairs.slice(0, 4000).map(([, typed], i) => [1 + (i % 48), 1 + ((i >> 1) % 2), typed]);
  const slotPairs = slotted.map(([j, s, typed]) => [usable[2 * (j - 1) + s - 1], typed]);

  const expected = batch(pairs);
  const expectedSlots = batch(slotPairs);
  const browser = await launch();
  try {
    const { page, errors, foreign } = await openPage(browser, 'file://' + pageFile);
    const judged = [];
    for (let i = 0; i < pairs.length; i += 2000)
      judged.push(...await page.evaluate((chunk) => window.zibelJudgePairs(chunk), pairs.slice(i, i + 2000)));
    const judgedSlots = await page.evaluate((answers) => window.zibelJudgeAnswers(answers), slotted);
    const differ = (a, b, list) => a.map((v, i) => (v === b[i] ? null : [list[i], v, b[i]])).filter(Boolean);
    assert.deepEqual(differ(judged, expected, pairs).slice(0, 5), []);
    assert.deepEqual(differ(judgedSlots, expectedSlots, slotPairs).slice(0, 5), []);
    const seen = new Set(expected);
    assert.deepEqual(VERDICTS.filter((v) => !seen.has(v)), [], 'every verdict occurs');
    assert.ok(pairs.some(([a, t]) => [...a].length === 259 && [...t].length === 259));
    assert.deepEqual(errors, []);
    assert.deepEqual(foreign, []);
  } finally {
    await browser.close();
  }
});
