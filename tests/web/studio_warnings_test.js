// The studio page's warnings against `zibel check` and `zibel html`: for every example and for the fixtures of bad
// input (tests/web/fixtures: texts too wide, characters that cannot be typed or stored, a picture
// far larger than shown, a damaged one, a missing answer), the page lists the same findings, each
// also beside its own field; and a finding that would make `zibel build` fail disables the
// exports, with the reason shown.
//
// Environment: ZIBEL (the tool), ZIBEL_EMULATOR (what runs it, in the windows build), ZIBEL_PLAYER,
// ZIBEL_EXAMPLES, ZIBEL_WORK (a scratch folder).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const studioPage = require('./studio_page.js');
const { zipFolder } = studioPage;

const examples = process.env.ZIBEL_EXAMPLES;
const work = process.env.ZIBEL_WORK;
const studio = studioPage.session(test);

// What the command line reports, run in the quiz's folder so that its paths are the draft's:
// [error?, text] for each "quiz.toml[:LINE]: warning|error: TEXT" line of `zibel check` and of
// `zibel html` (which adds the clips that browsers cannot play), each finding once.
function reported(folder, ...args) {
  const runner = process.env.ZIBEL_EMULATOR ? process.env.ZIBEL_EMULATOR.split(';').filter(Boolean) : [];
  const [program, ...rest] = [...runner, process.env.ZIBEL, ...args];
  const run = spawnSync(program, rest, { cwd: folder, encoding: 'utf8' });
  return (run.stdout + run.stderr).split(/\r?\n/)
    .map((line) => /^quiz\.toml(?::\d+)?: (warning|error): (.*)$/.exec(line))
    .filter(Boolean)
    .map((m) => [m[1] === 'error', m[2]]);
}
function checked(folder) {
  const pageFile = path.join(work, path.basename(folder) + '.html');
  const all = [...reported(folder, 'check', 'quiz.toml'), ...reported(folder, 'html', 'quiz.toml', '-o', pageFile, '--keep-unplayable')];
  const seen = new Set();
  return all.filter(([error, text]) => !seen.has(error + text) && seen.add(error + text));
}

const folders = [
  ...fs.readdirSync(examples).map((n) => path.join(examples, n)),
  ...['studio_pictures', 'studio_texts'].map((n) => path.join(__dirname, 'fixtures', n)),
].filter((f) => fs.existsSync(path.join(f, 'quiz.toml')));

for (const folder of folders) {
  const name = path.basename(folder);
  test(`${name}: the page's warnings are zibel check's, each beside its field`, async () => {
    const want = checked(folder);
    const zip = path.join(work, name + '.zip');
    zipFolder(folder, zip);
    await studioPage.open(studio.page, zip);
    assert.equal(await studioPage.shown(studio.page, 'studio-message'), '', name);

    const listed = await studio.page.$$eval('#studio-warnings li:not(.studio-none)', (all) => all.map((li) => li.textContent));
    const said = want.map(([error, text]) => (error ? 'Erreur : ' : 'Avertissement : ') + text);
    assert.deepEqual([...listed].sort(), [...said].sort(), name);

    // Beside its field: "question J, FIELD: ..." in question J's row for FIELD, "FIELD: ..." in
    // the quiz's row for FIELD.
    for (const [error, text] of want) {
      const m = /^(?:question (\d+), )?([a-z_]+): /.exec(text);
      assert.ok(m, text);
      const beside = await studio.page.$$eval(
        `.studio-field-warnings[data-key="${m[2]}"][data-index="${m[1] || 0}"] li`,
        (all) => all.map((li) => [li.classList.contains('studio-error'), li.textContent]));
      assert.ok(beside.some(([e, t]) => e === error && t === text), `${name}: not beside its field: ${text}`);
    }

    const errorCount = want.filter(([error]) => error).length;
    const disabled = await studio.page.$$eval('#studio-export-exe, #studio-export-html', (all) => all.map((b) => b.disabled));
    assert.deepEqual(disabled, [errorCount > 0, errorCount > 0], name);
    const blocked = await studioPage.shown(studio.page, 'studio-blocked');
    if (errorCount) assert.match(blocked, new RegExp(`${errorCount} erreurs?`), name);
    else assert.equal(blocked, '', name);
  });
}
