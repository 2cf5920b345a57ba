// The studio page in headless Chromium: each example's source, zipped by another archiver, opens
// through the file input, and the studio's downloads are byte for byte what `zibel build` and
// `zibel html` write; the saved source builds the same quiz; bad archives and executables get
// their French message and leave the draft as it was; and the page makes no request at all.
//
// Environment: ZIBEL (the tool), ZIBEL_EMULATOR (what runs it, in the windows build), ZIBEL_PLAYER,
// ZIBEL_EXAMPLES, ZIBEL_WORK (a scratch folder; the screenshots stay there).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launch, openPage } = require('./browser.js');
const studioPage = require('./studio_page.js');
const { zibel, python, zipFolder } = studioPage;

const examples = process.env.ZIBEL_EXAMPLES;
const work = process.env.ZIBEL_WORK;
const player = process.env.ZIBEL_PLAYER;
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });
const UNZIP = 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])';

let browser, page, foreign, errors, saved;
const studio = path.join(work, 'zibel-studio.html');
test.before(async () => {
  zibel('studio', '-o', studio, '--player', player);
  browser = await launch();
  ({ page, foreign, errors } = await openPage(browser, 'file://' + studio, 1400, 1000));
  saved = studioPage.downloads(page, path.join(work, 'downloads'));
  await saved.allow();
});
test.after(async () => { if (browser) await browser.close(); });

const downloaded = (name) => saved.bytes(name);
const forget = (name) => saved.forget(name);
const open = (file, input) => studioPage.open(page, file, input);
const message = () => studioPage.shown(page, 'studio-message');

const names = fs.readdirSync(examples).filter((n) => fs.existsSync(path.join(examples, n, 'quiz.toml')));

test('each example opens as a .zip and exports what the command line writes', async () => {
  for (const name of names) {
    const source = path.join(examples, name, 'quiz.toml');
    zibel('build', source, '-o', path.join(work, name + '.exe'), '--player', player);
    // The studio runs no ffmpeg: its pages keep the clips as they are.
    zibel('html', source, '-o', path.join(work, name + '.html'), '--keep-unplayable');
    const zip = path.join(work, name + '.zip');
    zipFolder(path.join(examples, name), zip);

    await open(zip);
    assert.equal(await message(), '', name);
    assert.equal(await page.$eval('#studio-name', (e) => e.value), name);
    assert.equal(await page.$eval('#studio-export-exe', (e) => e.disabled), false, name);
    // The preview shows every picture, from the files the page was given.
    if (/kind = "picture"/.test(fs.readFileSync(source, 'utf8')))
      await page.waitForFunction(() => {
        const pictures = [...document.querySelectorAll('#studio-preview img.picture')];
        return pictures.length > 0 && pictures.every((p) => p.src.startsWith('blob:') && p.complete && p.naturalWidth > 0);
      }, { timeout: 10000 });
    await page.screenshot({ path: path.join(work, 'studio-' + name + '.png') });

    for (const ext of ['exe', 'html']) {
      forget(name + '.' + ext);
      await page.click('#studio-export-' + ext);
      const bytes = await downloaded(name + '.' + ext);
      assert.ok(bytes.equals(fs.readFileSync(path.join(work, name + '.' + ext))), name + '.' + ext + ' differs');
    }
  }
});

test('the saved source, unpacked, builds the same quiz', async () => {
  await open(path.join(work, 'nature.zip'));
  forget('nature.zip');
  await page.click('#studio-save-zip');
  const saved = path.join(work, 'saved');
  fs.mkdirSync(saved);
  fs.writeFileSync(path.join(saved, 'nature.zip'), await downloaded('nature.zip'));
  python(UNZIP, path.join(saved, 'nature.zip'), path.join(saved, 'nature'));
  zibel('build', path.join(saved, 'nature', 'quiz.toml'), '-o', path.join(saved, 'nature.exe'), '--player', player);
  assert.ok(fs.readFileSync(path.join(saved, 'nature.exe')).equals(fs.readFileSync(path.join(work, 'nature.exe'))));
});

test('a built quiz opens through the player\'s reader', async () => {
  await open(path.join(work, 'drapeaux.exe'));
  assert.equal(await message(), '');
  assert.equal(await page.$eval('#studio-name', (e) => e.value), 'drapeaux');
  forget('drapeaux.exe');
  await page.click('#studio-export-exe');
  assert.ok((await downloaded('drapeaux.exe')).equals(fs.readFileSync(path.join(work, 'drapeaux.exe'))));
});

test('a folder opens as the quiz folder it holds, and only its files', async () => {
  const folders = path.join(work, 'folders');
  const make = (files) => {
    for (const [name, text] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(folders, name)), { recursive: true });
      fs.writeFileSync(path.join(folders, name), text);
    }
  };
  // The quiz's own folder, and a folder above it with a file beside the quiz.
  fs.cpSync(path.join(examples, 'nature'), path.join(folders, 'classe', 'nature'), { recursive: true });
  make({ 'classe/notes.txt': 'pas du quiz' });
  for (const folder of [path.join(examples, 'nature'), path.join(folders, 'classe')]) {
    await open(folder, 'studio-open-folder');
    assert.equal(await message(), '', folder);
    assert.equal(await page.$eval('#studio-name', (e) => e.value), 'nature', folder);
    const names = await page.evaluate(() => { window.zibelStudio.core.call('files'); return window.zibelStudio.core.json().map((f) => f.name); });
    assert.ok(names.includes('quiz.toml') && !names.some((n) => /notes\.txt|nature\//.test(n)), names.join(' '));
    forget('nature.exe');
    await page.click('#studio-export-exe');
    assert.ok((await downloaded('nature.exe')).equals(fs.readFileSync(path.join(work, 'nature.exe'))), folder);
  }

  make({ 'deux/a/quiz.toml': 'title = "a"\n', 'deux/b/quiz.toml': 'title = "b"\n', 'vide/notes.txt': 'x' });
  const title = await page.$eval('#studio-title', (e) => e.value);
  for (const [folder, want] of [['deux', /plusieurs quiz\.toml/], ['vide', /ne contient pas de fichier quiz\.toml/]]) {
    await open(path.join(folders, folder), 'studio-open-folder');
    assert.match(await message(), want, folder);
    assert.equal(await page.$eval('#studio-title', (e) => e.value), title, folder);
  }
});

test('bad files get a French message and leave the draft as it was', async () => {
  await open(path.join(work, 'capitales.zip'));
  const title = await page.$eval('#studio-title', (e) => e.value);
  const bad = (name) => path.join(work, name);
  python(`import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('quiz.toml', 'title = "x"\\n')
    z.writestr('../../evil.txt', 'x')`, bad('climbs.zip'));
  python(`import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for i in range(100000):
        z.writestr('f%d' % i, '')`, bad('many.zip'));
  // An entry that claims 4,000,000,000 bytes behind a few stored ones.
  python(`import sys, zipfile, struct
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('quiz.toml', 'title = "x"\\n')
data = bytearray(open(sys.argv[1], 'rb').read())
at = data.rfind(b'PK\\x01\\x02')
data[at + 24:at + 28] = struct.pack('<I', 4000000000)
open(sys.argv[1], 'wb').write(data)`, bad('huge.zip'));
  fs.writeFileSync(bad('cut.exe'), fs.readFileSync(path.join(work, 'capitales.exe')).subarray(0, 4000));
  fs.writeFileSync(bad('notes.zip'), 'not an archive');
  const cases = [
    ['climbs.zip', /sortirait de son dossier/],
    ['many.zip', /beaucoup trop de fichiers/],
    ['huge.zip', /bien plus de données/],
    ['notes.zip', /pas une archive \.zip/],
    ['cut.exe', /n'est pas un quiz Zibel/],
    ['zibel-player.exe', /n'est pas un quiz Zibel/],
  ];
  fs.copyFileSync(player, bad('zibel-player.exe'));
  for (const [file, want] of cases) {
    await open(bad(file));
    assert.match(await message(), want, file);
    assert.equal(await page.$eval('#studio-title', (e) => e.value), title, file);
  }
});

test('a picture dropped onto its question takes its place; Alt+Down moves a question', async () => {
  await page.select('#studio-new-kind', '1');
  await page.click('#studio-new');
  await page.waitForSelector('#studio-q1-picture');
  const picture = fs.readdirSync(path.join(examples, 'nature', 'images')).find((f) => /\.(png|jpg)$/i.test(f));
  await studioPage.drop(page, 'studio-q1-picture', picture, fs.readFileSync(path.join(examples, 'nature', 'images', picture)));
  await page.waitForFunction((name) => {
    const img = document.querySelector('#studio-q1 .studio-thumbnail');
    return img && img.alt === name;
  }, {}, picture);

  const answers = () => page.$$eval('[id$="-answer"]', (all) => all.map((e) => e.value));
  const before = await answers();
  await page.focus('#studio-q1-answer');
  await page.keyboard.down('Alt');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.up('Alt');
  const after = await answers();
  assert.deepEqual(after.slice(0, 2), [before[1], before[0]]);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'studio-q2-answer');
  assert.equal(await page.$eval('#studio-q2 .studio-thumbnail', (e) => e.alt), picture);

  // Another picture of the same name, for question 1, keeps both under names of their own.
  const other = fs.readdirSync(path.join(examples, 'nature', 'images')).find((f) => /\.(png|jpg)$/i.test(f) && f !== picture);
  await studioPage.drop(page, 'studio-q1-picture', picture, fs.readFileSync(path.join(examples, 'nature', 'images', other)));
  const renamed = picture.replace(/(\.[^.]*)$/, '-2$1');
  await page.waitForFunction((name) => {
    const img = document.querySelector('#studio-q1 .studio-thumbnail');
    return img && img.alt === name;
  }, {}, renamed);
  assert.equal(await page.$eval('#studio-q2 .studio-thumbnail', (e) => e.alt), picture);
});

// Keys held down together, then let go in the other order.
async function chord(...keys) {
  for (const k of keys) await page.keyboard.down(k);
  for (const k of [...keys].reverse()) await page.keyboard.up(k);
}

test('questions are duplicated, added, removed and moved from the keyboard, the focus following', async () => {
  await page.select('#studio-new-kind', '0');
  await page.click('#studio-new');
  await page.waitForSelector('#studio-q3-answer');
  const answers = () => page.$$eval('.studio-question [id$="-answer"]', (all) => all.map((e) => e.value));
  const focused = () => page.evaluate(() => document.activeElement.id);
  const [a, b, c] = await answers();
  // From the field that has the focus, the keys; then the answers and where the focus is. The
  // button that does the same says the same keys.
  const cases = [
    ['studio-q2-answer', ['Alt', 'Shift', 'ArrowDown'], [a, b, b, c], 'studio-q3-answer', 'studio-q2-duplicate'],
    ['studio-q3-answer', ['Alt', 'Delete'], [a, b, c], 'studio-q3-answer', 'studio-q3-remove'],
    ['studio-q1-text', ['Alt', 'Insert'], [a, '', b, c], 'studio-q2-text', null],
    ['studio-q2-try', ['Alt', 'Delete'], [a, b, c], 'studio-q2-try', 'studio-q2-remove'],
    ['studio-q3-answer', ['Alt', 'Delete'], [a, b], 'studio-q2-answer', 'studio-q3-remove'],
    ['studio-q2-answer', ['Alt', 'ArrowUp'], [b, a], 'studio-q1-answer', 'studio-q2-up'],
    ['studio-q1-answer', ['Alt', 'ArrowUp'], [b, a], 'studio-q1-answer', null],  // already first
  ];
  for (const [from, keys, want, then, button] of cases) {
    const label = from + ' ' + keys.join('+');
    if (button) {
      const shown = await page.$eval('#' + button, (e) => e.getAttribute('aria-keyshortcuts'));
      assert.equal(shown, keys.join('+'), label);
    }
    await page.focus('#' + from);
    await chord(...keys);
    assert.deepEqual(await answers(), want, label);
    assert.equal(await focused(), then, label);
  }
  assert.match(await page.$eval('#studio-announce', (e) => e.textContent), /Question 2 déplacée/);

  // The buttons keep the focus on the same button; the last question gone, on "Ajouter".
  await page.click('#studio-q1-remove');
  assert.deepEqual(await answers(), [a]);
  assert.equal(await focused(), 'studio-q1-remove');
  await page.keyboard.press('Enter');
  assert.deepEqual(await answers(), []);
  assert.equal(await focused(), 'studio-add-question');
  await page.keyboard.press('Enter');
  assert.deepEqual(await answers(), ['']);
  assert.equal(await focused(), 'studio-q1-text');

  // Every step undoes, back to the starter quiz.
  await page.focus('#studio-q1-text');
  for (let i = 0; i < 9; ++i) await chord('Control', 'z');
  assert.deepEqual(await answers(), [a, b, c]);
});

test('each hint mode is told in plain French beside the guide\'s picture of it', async () => {
  await page.select('#studio-new-kind', '1');
  await page.click('#studio-new');
  await page.waitForSelector('#studio-q1-picture');
  const modes = await page.$$eval('#studio-hint-mode option', (all) => all.map((o) => o.value));
  const pictures = new Set();
  for (const mode of modes) {
    await page.select('#studio-hint-mode', mode);
    await page.waitForFunction((m) => {
      const img = document.getElementById('studio-hint-mode-picture');
      return document.getElementById('studio-hint-mode').value === m && img && img.complete && img.naturalWidth > 0;
    }, { timeout: 5000 }, mode);
    const shown = await page.evaluate(() => {
      const select = document.getElementById('studio-hint-mode');
      return { help: document.getElementById(select.getAttribute('aria-describedby')).textContent,
        name: select.selectedOptions[0].textContent, src: document.getElementById('studio-hint-mode-picture').src };
    });
    assert.match(shown.help, /joueur/, mode);
    assert.ok(!shown.help.includes(mode) && !shown.name.includes(mode), mode + ': ' + shown.name);
    assert.ok(shown.src.startsWith('data:image/png;base64,'), mode);
    pictures.add(shown.src);
  }
  assert.equal(pictures.size, modes.length);
});

test('the colour picker sets the quiz\'s colour, in the source and the preview', async () => {
  await page.$eval('#studio-colour', (e) => { e.value = '#c02040'; e.dispatchEvent(new Event('input', { bubbles: true })); });
  await page.waitForFunction(() => document.querySelector('#studio-preview').style.backgroundColor === 'rgb(192, 32, 64)');
  const source = await page.evaluate(() => { window.zibelStudio.core.call('file_get', 'quiz.toml'); return window.zibelStudio.core.text(); });
  assert.match(source, /^colour = "#C02040"$/m);
});

test('a click on a question of the preview selects it in the form', async () => {
  // The kind of quiz, what is clicked in the preview, and the field that takes the focus.
  const cases = [
    ['0', '#board .row:nth-child(2) .question', 'studio-q2-text'],
    ['0', '#board .row:nth-child(3) .number', 'studio-q3-text'],
    ['1', '#board .cell:nth-child(3) img.picture', 'studio-q3-answer'],
    ['1', '#board .cell:nth-child(2) input.answer', 'answer-2'],  // the preview's own field keeps it
  ];
  for (const [kind, target, want] of cases) {
    await page.select('#studio-new-kind', kind);
    await page.click('#studio-new');
    await page.waitForSelector('#studio-preview ' + target + ':not([src=""])');
    await page.click('#studio-preview ' + target);
    assert.equal(await page.evaluate(() => document.activeElement.id), want, target);
    const j = target.match(/nth-child\((\d)\)/)[1];
    const selected = await page.$$eval('.studio-selected', (all) => all.map((e) => e.id));
    assert.deepEqual(selected, ['studio-q' + j], target);
    // In view in the form's pane.
    const box = await page.$eval('#studio-q' + j, (e) => { const r = e.getBoundingClientRect(); return [r.top, r.bottom, innerHeight]; });
    assert.ok(box[0] < box[2] && box[1] > 0, target + ' ' + box);
  }
});

test('the preview follows each keystroke, the warnings once the keys pause', async () => {
  await page.select('#studio-new-kind', '0');
  await page.click('#studio-new');
  await page.waitForSelector('#studio-q2-text');
  const wide = 'Une question bien trop longue pour tenir dans la ligne que le lecteur lui donne, vraiment beaucoup trop';
  await page.click('#studio-q2-text', { count: 3 });
  await page.keyboard.type(wide);
  await page.waitForFunction((text) => document.querySelector('#studio-preview #board .row:nth-child(2) .question').textContent === text,
    { timeout: 5000 }, wide);
  await page.waitForFunction(() => document.querySelector('.studio-field-warnings[data-key="text"][data-index="2"]').children.length > 0,
    { timeout: 5000 });
  assert.match(await page.$eval('.studio-field-warnings[data-key="text"][data-index="2"]', (e) => e.textContent), /wide|width|pixels/i);
});

test('the studio makes no request and reports no error', () => {
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
});
