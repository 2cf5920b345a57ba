// Damaged pictures given to a question of the studio, through its file input: each gets the
// French message beside its field, the exports are disabled with the reason, and nothing else of
// the draft changes; another picture given in its place makes the quiz exportable again.
//
// Environment: ZIBEL (the tool), ZIBEL_EMULATOR (what runs it, in the windows build), ZIBEL_PLAYER,
// ZIBEL_EXAMPLES, ZIBEL_WORK (a scratch folder).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const studioPage = require('./studio_page.js');
const { zipFolder } = studioPage;

const examples = process.env.ZIBEL_EXAMPLES;
const work = process.env.ZIBEL_WORK;
const pngsuite = path.join(__dirname, '..', 'fixtures', 'pngsuite');
const studio = studioPage.session(test);

const good = fs.readFileSync(path.join(examples, 'nature', 'images', 'goutte.png'));
const cases = [
  ['no image data', 'vide.png', fs.readFileSync(path.join(pngsuite, 'xd0n2c08.png'))],
  ['a bad signature', 'signature.png', fs.readFileSync(path.join(pngsuite, 'xs1n0g01.png'))],
  ['cut in the middle', 'coupee.png', good.subarray(0, good.length >> 1)],
  ['an empty file', 'rien.jpg', Buffer.alloc(0)],
  ['text named .gif', 'texte.gif', Buffer.from('pas une image\n')],
];

// The draft's state that a bad picture must leave alone.
const state = () => studio.page.evaluate(() => ({
  title: document.getElementById('studio-title').value,
  answers: [...document.querySelectorAll('[id$="-answer"]')].map((e) => e.value),
  second: document.querySelector('#studio-q2-picture').parentElement.querySelector('.studio-media-name').textContent,
}));

test('damaged pictures: a French message beside the field, the draft kept', async () => {
  const zip = path.join(work, 'nature.zip');
  zipFolder(path.join(examples, 'nature'), zip);
  await studioPage.open(studio.page, zip);
  const before = await state();
  for (const [what, name, bytes] of cases) {
    const file = path.join(work, name);
    fs.writeFileSync(file, bytes);
    await (await studio.page.$('#studio-q1-picture')).uploadFile(file);
    await studio.page.waitForFunction((n) => {
      const row = document.getElementById('studio-q1-picture').parentElement;
      const shown = row.querySelector('.studio-media-name');
      return shown && shown.textContent === n && row.querySelector('.studio-french');
    }, { timeout: 5000 }, name).catch(() => assert.fail(`${what}: no French message beside the picture`));
    assert.match(await studio.page.$eval('#studio-q1-picture', (e) => e.parentElement.querySelector('.studio-french').textContent),
      /Cette image ne peut pas être montrée/, what);
    assert.deepEqual(await studio.page.$$eval('#studio-export-exe, #studio-export-html', (all) => all.map((b) => b.disabled)), [true, true], what);
    assert.match(await studioPage.shown(studio.page, 'studio-blocked'), /1 erreur/, what);
    assert.deepEqual(await state(), before, what);

    // The example's own picture again: exportable.
    await (await studio.page.$('#studio-q1-picture')).uploadFile(path.join(examples, 'nature', 'images', 'goutte.png'));
    await studio.page.waitForFunction(() => !document.getElementById('studio-export-html').disabled, { timeout: 5000 });
  }
  assert.deepEqual(studio.foreign, []);
  assert.deepEqual(studio.errors, []);
});
