// The studio's draft over time, in headless Chromium: undo and redo give back the exact files of
// every earlier step, down to a source written by hand; the draft, media included, survives a
// reload through the browser's storage; the browser asks before closing only when there is work
// not downloaded since; and when the storage refuses the draft, the page says so and still exports.
//
// Environment: ZIBEL, ZIBEL_EMULATOR, ZIBEL_PLAYER, ZIBEL_EXAMPLES, ZIBEL_WORK.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launch, openPage } = require('./browser.js');
const { zibel, zipFolder, downloads, open, shown, drop } = require('./studio_page.js');

const examples = process.env.ZIBEL_EXAMPLES;
const work = process.env.ZIBEL_WORK;
const player = process.env.ZIBEL_PLAYER;
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });

const studio = path.join(work, 'zibel-studio.html');
const zips = {};
for (const name of ['nature', 'capitales']) {
  zips[name] = path.join(work, name + '.zip');
  zipFolder(path.join(examples, name), zips[name]);
}
const picture = (quiz, name) => path.join(examples, quiz, 'images', name);

let browser, page, foreign, errors, saved;
test.before(async () => {
  zibel('studio', '-o', studio, '--player', player);
  browser = await launch();
  ({ page, foreign, errors } = await openPage(browser, 'file://' + studio, 1400, 1000));
  saved = downloads(page, path.join(work, 'downloads'));
  await saved.allow();
});
test.after(async () => { if (browser) await browser.close(); });

// The draft as the core holds it: quiz.toml's text, each other file's size and SHA-256, and the
// page's file name.
function draftFiles(p = page) {
  return p.evaluate(async () => {
    const core = window.zibelStudio.core;
    core.call('files');
    const all = { '(name)': document.getElementById('studio-name').value };
    for (const { name } of core.json()) {
      core.call('file_get', name);
      const bytes = core.output();
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      all[name] = name === 'quiz.toml' ? new TextDecoder().decode(bytes)
        : bytes.length + ' ' + Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return all;
  });
}

async function chord(...keys) {
  for (const k of keys) await page.keyboard.down(k);
  for (const k of keys.reverse()) await page.keyboard.up(k);
}
const UNDO = {
  keys: [() => chord('Control', 'z'), () => chord('Control', 'y')],
  shift: [() => chord('Control', 'z'), () => chord('Control', 'Shift', 'Z')],
  buttons: [() => page.click('#studio-undo'), () => page.click('#studio-redo')],
};

const autosaved = (p = page) => p.waitForFunction(() => document.documentElement.dataset.autosaved !== 'pending');
const thumbnail = (j, name) => page.waitForFunction((q, n) => {
  const img = document.querySelector('#studio-q' + q + ' .studio-thumbnail');
  return img && img.alt === n;
}, {}, j, name);

// Reloads the page; returns how many times the browser asked first (each time it is told yes).
async function reload(p = page) {
  let asked = 0;
  const answer = (d) => { if (d.type() === 'beforeunload') ++asked; d.accept(); };
  p.on('dialog', answer);
  await p.reload();
  await p.waitForSelector('html[data-ready="true"]');
  p.off('dialog', answer);
  return asked;
}

test('the browser asks before closing only when work is unsaved since the last download', async () => {
  const cases = [
    ['the page as it opens', async () => {}, 0],
    ['an edit', () => page.type('#studio-title', ' un'), 1],
    ['the restored edit, not yet downloaded', async () => {}, 1],
    ['the source saved', async () => {
      saved.forget('quiz.zip');
      await page.click('#studio-save-zip');
      await saved.bytes('quiz.zip');
    }, 0],
    ['an edit, then the web page exported', async () => {
      await page.type('#studio-title', ' deux');
      saved.forget('quiz.html');
      await page.click('#studio-export-html');
      await saved.bytes('quiz.html');
    }, 0],
    ['an edit undone', async () => { await page.type('#studio-author', 'x'); await chord('Control', 'z'); }, 1],
  ];
  for (const [what, act, asks] of cases) {
    await act();
    await autosaved();
    await page.click('#studio-form-title');  // the browser asks only on a page that was used
    assert.equal(await reload(), asks, what);
  }
});

test('undo and redo give back the exact files of each edit, down to the hand-written source', async () => {
  const first = await draftFiles();
  await open(page, zips.nature);
  const opened = await draftFiles();
  assert.equal(opened['quiz.toml'], fs.readFileSync(path.join(examples, 'nature', 'quiz.toml'), 'utf8'));
  const click = (selector) => () => page.click(selector);
  const edits = [
    ['a text typed', () => page.type('#studio-title', ' bis'), 'keys'],
    ['an answer typed', () => page.type('#studio-q2-answer', 'x'), 'buttons'],
    ['a hint mode without hints chosen', () => page.select('#studio-hint-mode', 'none'), 'shift'],
    ['the colour picked', () => page.$eval('#studio-colour', (e) => {
      e.value = '#123456';
      e.dispatchEvent(new Event('input', { bubbles: true }));
    }), 'keys'],
    ['a box ticked', click('#studio-enciphered'), 'buttons'],
    ['a reward code typed', () => page.type('#studio-reward-1', '9'), 'keys'],
    ['a question added', click('#studio-add-question'), 'shift'],
    ['a question duplicated', click('[aria-label="Dupliquer la question 2"]'), 'keys'],
    ['a question moved', click('[aria-label="Descendre la question 1"]'), 'buttons'],
    ['a question moved from the keyboard', async () => {
      await page.focus('#studio-q2-answer');
      await chord('Alt', 'ArrowDown');
    }, 'keys'],
    ['a question removed', click('[aria-label="Supprimer la question 3"]'), 'keys'],
    ['a picture replaced by a drop', async () => {
      await drop(page, 'studio-q1-picture', 'goutte.png', fs.readFileSync(picture('nature', 'goutte.png')));
      await thumbnail(1, 'goutte.png');
    }, 'shift'],
    ['a picture given through its field', async () => {
      await (await page.$('#studio-q2-picture')).uploadFile(picture('drapeaux', 'autriche.png'));
      await thumbnail(2, 'autriche.png');
    }, 'buttons'],
    ['the file name typed', () => page.type('#studio-name', '-2'), 'keys'],
    ['another quiz opened', () => open(page, zips.capitales), 'keys'],
    ['a new quiz made', async () => {
      await page.select('#studio-new-kind', '2');
      await page.click('#studio-new');
    }, 'buttons'],
  ];
  const steps = [first, opened];
  const title = () => page.$eval('#studio-title', (e) => e.value);
  for (const [what, act, how] of edits) {
    const [undo, redo] = UNDO[how];
    const before = await draftFiles();
    const beforeTitle = await title();
    await act();
    const after = await draftFiles();
    assert.notDeepEqual(after, before, what + ' changed nothing');
    await undo();
    assert.deepEqual(await draftFiles(), before, what + ', undone');
    assert.equal(await title(), beforeTitle, what + ', undone: the form');
    await redo();
    assert.deepEqual(await draftFiles(), after, what + ', redone');
    steps.push(after);
  }
  assert.equal(await page.$eval('#studio-redo', (e) => e.disabled), true);
  for (let i = steps.length - 2; i >= 0; --i) {
    await chord('Control', 'z');
    assert.deepEqual(await draftFiles(), steps[i], 'back to the step before: ' + (edits[i - 1] ? edits[i - 1][0] : 'the opening'));
  }
  assert.equal(await page.$eval('#studio-undo', (e) => e.disabled), true);
  await chord('Control', 'z');
  assert.deepEqual(await draftFiles(), first, 'nothing before the page opened');

  // An edit after undoing ends what could be redone.
  await chord('Control', 'y');
  await chord('Control', 'y');
  assert.equal(await page.$eval('#studio-redo', (e) => e.disabled), false);
  await page.type('#studio-author', '!');
  assert.equal(await page.$eval('#studio-redo', (e) => e.disabled), true);
  await chord('Control', 'y');
  assert.match(await page.$eval('#studio-author', (e) => e.value), /!$/);

  // In "Essayer", which is no part of the draft, Ctrl+Z is the browser's own.
  const kept = await draftFiles();
  await page.type('#studio-q1-try', 'abc');
  await chord('Control', 'z');
  assert.deepEqual(await draftFiles(), kept);
});

// The files that the browser's storage holds for the studio, by key.
const storedFiles = () => page.evaluate(() => new Promise((resolve, reject) => {
  const r = indexedDB.open('zibel-studio');
  r.onerror = () => reject(r.error);
  r.onsuccess = () => {
    const keys = r.result.transaction('files').objectStore('files').getAllKeys();
    keys.onsuccess = () => { r.result.close(); resolve(keys.result.length); };
  };
}));

test('a reload in the middle of editing restores the draft, media included', async () => {
  const edits = [
    ['a picture dropped and an answer typed', async () => {
      await open(page, zips.nature);
      await drop(page, 'studio-q3-picture', 'autriche.png', fs.readFileSync(picture('drapeaux', 'autriche.png')));
      await thumbnail(3, 'autriche.png');
      await page.type('#studio-q1-answer', ' encore');
    }],
    ['a question removed and the file name typed', async () => {
      await page.click('[aria-label="Supprimer la question 1"]');
      await page.type('#studio-name', '-copie');
    }],
    ['another quiz opened', () => open(page, zips.capitales)],
  ];
  for (const [what, act] of edits) {
    await act();
    await autosaved();
    const before = await draftFiles();
    await reload();
    assert.deepEqual(await draftFiles(), before, what);
    assert.match(await shown(page, 'studio-autosave-note'), /brouillon de votre dernière visite a été restauré/, what);
    assert.equal(await page.$eval('#studio-undo', (e) => e.disabled), true, what);
    // Files of steps gone are gone from the storage too.
    assert.equal(await storedFiles(), Object.keys(before).length - 1, what);
  }
  assert.equal(await shown(page, 'studio-autosave-warning'), '');

  // A new tab starts from the draft written last; then each tab keeps its own across reloads.
  const first = await draftFiles();
  const other = (await openPage(browser, 'file://' + studio, 1400, 1000)).page;
  assert.deepEqual(await draftFiles(other), first, 'a new tab');
  await open(other, zips.nature);
  await autosaved(other);
  const second = await draftFiles(other);
  await page.bringToFront();
  await page.click('#studio-form-title');
  await reload();
  assert.deepEqual(await draftFiles(), first, 'the first tab, reloaded');
  await other.bringToFront();
  await reload(other);
  assert.deepEqual(await draftFiles(other), second, 'the second tab, reloaded');
  await other.close();
});

test('when the storage refuses the draft, a warning says autosave stopped and exports still work', async () => {
  zibel('build', path.join(examples, 'capitales', 'quiz.toml'), '-o', path.join(work, 'capitales.exe'), '--player', player);
  zibel('html', path.join(examples, 'capitales', 'quiz.toml'), '-o', path.join(work, 'capitales.html'));
  const cases = [
    ['no storage at all', () => {
      Object.defineProperty(window, 'indexedDB', { value: { open() { throw new DOMException('refused', 'SecurityError'); } } });
    }, /ne laisse pas le studio garder le brouillon/],
    ['a database that does not open', () => {
      IDBFactory.prototype.open = function () {
        const r = { error: new DOMException('broken', 'UnknownError') };
        setTimeout(() => r.onerror && r.onerror(), 0);
        return r;
      };
    }, /ne laisse pas le studio garder le brouillon/],
    ['a database that never answers', () => {
      IDBFactory.prototype.open = () => ({});
    }, /ne laisse pas le studio garder le brouillon/],
    ['a full storage', () => {
      IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };
    }, /n'a plus de place/],
  ];
  for (const [what, breakStorage, want] of cases) {
    const broken = await browser.newPage();
    await broken.evaluateOnNewDocument(breakStorage);
    const pageErrors = [];
    broken.on('pageerror', (e) => pageErrors.push(String(e)));
    await broken.goto('file://' + studio);
    await broken.waitForSelector('html[data-ready="true"]');
    await open(broken, zips.capitales);
    await broken.waitForFunction(() => !document.getElementById('studio-autosave-warning').hidden);
    assert.match(await shown(broken, 'studio-autosave-warning'), want, what);
    assert.match(await shown(broken, 'studio-autosave-warning'), /Votre travail reste dans cette page/, what);
    for (const ext of ['exe', 'html']) {
      saved.forget('capitales.' + ext);
      await broken.click('#studio-export-' + ext);
      assert.ok((await saved.bytes('capitales.' + ext)).equals(fs.readFileSync(path.join(work, 'capitales.' + ext))), what + ': ' + ext);
    }
    assert.deepEqual(pageErrors, [], what);
    await broken.close();
  }
});

test('the studio makes no request and reports no error', () => {
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
});
