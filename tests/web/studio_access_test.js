// The studio page for those who use only the keyboard or a screen reader: axe-core finds no
// serious or critical problem in the page, empty or holding an example of each kind.
//
// Environment: ZIBEL (the tool), ZIBEL_EMULATOR (what runs it, in the windows build), ZIBEL_PLAYER,
// ZIBEL_EXAMPLES, ZIBEL_WORK (a scratch folder).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const axe = require('axe-core');
const studioPage = require('./studio_page.js');
const { zipFolder } = studioPage;

const examples = process.env.ZIBEL_EXAMPLES;
const work = process.env.ZIBEL_WORK;
const studio = studioPage.session(test);

// axe-core's serious and critical findings, as "rule: target (help)" lines. Its script goes in
// through the debugger, which the page's Content-Security-Policy does not govern. The preview's
// contrast is the quiz's own: its colour is the author's choice, drawn as the player draws it
// (the nature example's light green under white text falls short), so there every rule runs but
// that one.
async function problems() {
  if (!await studio.page.evaluate(() => typeof window.axe === 'object')) await studio.page.evaluate(axe.source);
  return studio.page.evaluate(async () => {
    const runs = [
      await window.axe.run({ exclude: [['#studio-preview']] }, { resultTypes: ['violations'] }),
      await window.axe.run('#studio-preview', { resultTypes: ['violations'], rules: { 'color-contrast': { enabled: false } } }),
    ];
    return runs.flatMap((r) => r.violations)
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')} (${v.help})`));
  });
}

test('the studio as it opens', async () => {
  assert.deepEqual(await problems(), []);
});

for (const name of ['capitales', 'nature', 'dictee', 'formes']) {
  test(`the studio holding ${name}`, async () => {
    const zip = path.join(work, name + '.zip');
    zipFolder(path.join(examples, name), zip);
    await studioPage.open(studio.page, zip);
    assert.equal(await studioPage.shown(studio.page, 'studio-message'), '', name);
    assert.deepEqual(await problems(), [], name);
  });
}

test('no request and no error', () => {
  assert.deepEqual(studio.foreign, []);
  assert.deepEqual(studio.errors, []);
});
