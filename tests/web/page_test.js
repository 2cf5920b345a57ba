// The quiz page in headless Chromium, played with real key presses and clicks: verdicts and their
// colours, counter and reward codes, hints by mode, answer pictures, hiding solved cells, clips,
// answers kept over a reload, the progress file saved and loaded, text shown as text, and no
// request beyond the page itself.
//
// Environment: ZIBEL (the tool), ZIBEL_EXAMPLES (examples/), ZIBEL_WORK (a scratch folder; the
// screenshots stay there).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');
const { launch, openPage } = require('./browser.js');

const { zibel, examples, work } = require('./environment.js');

function html(source, name) {
  const out = path.join(work, name);
  execFileSync(zibel, ['html', source, '-o', out], { stdio: ['ignore', 'ignore', 'inherit'] });
  return out;
}

function writeQuiz(name, text) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir, { recursive: true });
  const file = path.join(dir, 'quiz.toml');
  fs.writeFileSync(file, text);
  return file;
}

let browser;
test.before(async () => { browser = await launch(); });
test.after(async () => { if (browser) await browser.close(); });

const status = (page, n) => page.$eval('#status-' + n, (e) => [e.textContent, getComputedStyle(e).backgroundColor]);
const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const value = (page, selector) => page.$eval(selector, (e) => e.value);

async function typeInto(page, n, typed, key = 'Enter') {
  await page.click('#answer-' + n, { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.keyboard.type(typed);
  await page.keyboard.press(key);
}

test('the page holds no accepted answer in clear text, not even in its stored blocks', () => {
  const file = html(path.join(examples, 'capitales/quiz.toml'), 'clear.html');
  const page = fs.readFileSync(file, 'latin1');
  const data = JSON.parse(page.match(/<script type="application\/json" id="zibel-quiz">([^<]*)<\/script>/)[1]);
  const stored = Buffer.from(data.package, 'base64').toString('latin1') + Buffer.from(data.codes, 'base64').toString('latin1');
  for (const answer of ['Vienne', 'Bruxelles', 'Copenhague', 'Budapest', 'Dublin', 'Lisbonne', 'Stockholm', 'Prague', 'VN-417']) {
    assert.equal(page.toLowerCase().includes(answer.toLowerCase()), false, answer);
    assert.equal(stored.toLowerCase().includes(answer.slice(0, 4).toLowerCase()), false, answer);
  }
});

test('a text quiz plays from the keyboard: verdicts, colours, counter and reward codes', async () => {
  const url = 'file://' + html(path.join(examples, 'capitales/quiz.toml'), 'capitales.html');
  const { page, foreign, errors } = await openPage(browser, url);
  assert.equal(await text(page, '#counter'), ' 0 / 10');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'answer-1');
  // The field is labelled with its question.
  assert.match(await page.$eval('#answer-1', (e) => e.getAttribute('aria-label')), /Autriche/);

  // Enter judges; so does Tab, which leaves the field.
  await page.keyboard.type('vienne');
  await page.keyboard.press('Enter');
  assert.deepEqual(await status(page, 1), ['BRAVO', 'rgb(0, 255, 0)']);
  assert.equal(await text(page, '#counter'), ' 1 / 10');
  assert.equal(await value(page, '#code'), 'VN-417');
  assert.equal(await text(page, '#announce'), 'Question 1 : BRAVO');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Bruxelle');
  await page.keyboard.press('Tab');
  assert.deepEqual(await status(page, 2), ['Quasiment', 'rgb(255, 203, 38)']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'answer-3');

  const rows = [
    [3, '  copenhaguE  ', 'BRAVO', 'rgb(0, 255, 0)'],
    [4, 'Athenes', 'Quasiment', 'rgb(255, 203, 38)'],
    [5, 'Pestbuda', 'Anagramme', 'rgb(255, 100, 0)'],
    [6, 'xyz', 'FAUX', 'rgb(255, 0, 0)'],
    [4, 'ATHÈNES', 'BRAVO', 'rgb(0, 255, 0)'],
    [8, 'Lisbon', 'Presque', 'rgb(255, 203, 38)'],
    [9, 'Stock', 'FAUX', 'rgb(255, 0, 0)'],
    [10, 'Prague, République tchèque', 'Pas loin', 'rgb(255, 203, 38)'],
    [10, 'Prague!', 'Quasiment', 'rgb(255, 203, 38)'],
  ];
  for (const [n, typed, verdict, colour] of rows) {
    await typeInto(page, n, typed);
    assert.deepEqual(await status(page, n), [verdict, colour], typed);
  }
  assert.equal(await text(page, '#counter'), ' 3 / 10');
  assert.equal(await value(page, '#code'), 'CP-309');
  // Emptied again: "?" on the default colours, and the count goes down.
  await typeInto(page, 3, '   ');
  assert.equal((await status(page, 3))[0], '?');
  assert.equal(await text(page, '#counter'), ' 2 / 10');
  assert.equal(await value(page, '#code'), 'BX-582');

  // A character that code page 1252 cannot hold reaches the judge as "?".
  assert.deepEqual(await page.evaluate(() => window.zibelJudgePairs([['?', 'ā'], ['?', '€'], ['Œuvre', 'œuvre']])),
    ['BRAVO', 'FAUX', 'Quasiment']);

  // A reload gives back the answers and their verdicts, also a text typed but not yet judged.
  await page.click('#answer-7');
  await page.keyboard.type('Osl');
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  assert.equal(await value(page, '#answer-4'), 'ATHÈNES');
  assert.equal(await value(page, '#answer-7'), 'Osl');
  assert.deepEqual(await status(page, 4), ['BRAVO', 'rgb(0, 255, 0)']);
  assert.deepEqual(await status(page, 5), ['Anagramme', 'rgb(255, 100, 0)']);
  assert.equal(await text(page, '#counter'), ' 2 / 10');

  // F1 copies a field's text into every field not yet right.
  await page.click('#answer-6');
  await page.keyboard.press('F1');
  assert.equal(await value(page, '#answer-1'), 'vienne');
  assert.equal(await value(page, '#answer-5'), 'xyz');
  assert.equal(await value(page, '#answer-10'), 'xyz');
  assert.equal((await status(page, 10))[0], 'FAUX');

  await page.screenshot({ path: path.join(work, 'capitales-desktop.png'), fullPage: true });
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
  await page.close();
});

test('Sauver writes the progress file; Charger takes LF and UTF-8 files, and says why it refuses one', async () => {
  const url = 'file://' + html(path.join(examples, 'capitales/quiz.toml'), 'progress.html');
  // A storage of its own: the first test's answers are kept under this quiz's identity too.
  const context = await browser.createBrowserContext();
  const { page, foreign } = await openPage(context, url);
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
  await typeInto(page, 1, 'Vienne');
  await typeInto(page, 4, 'Athènes');
  await page.click('#save');
  const saved = path.join(downloads, 'progress.txt');
  for (let i = 0; i < 100 && !fs.existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 50));
  const lines = ['Vienne', '', '', 'Ath\xE8nes', '', '', '', '', '', ''];
  assert.deepEqual(fs.readFileSync(saved), Buffer.from(lines.map((l) => l + '\r\n').join(''), 'latin1'));

  const file = (name, bytes) => { const p = path.join(work, name); fs.writeFileSync(p, bytes); return p; };
  const load = async (p) => { const input = await page.$('#load'); await input.uploadFile(p); await new Promise((r) => setTimeout(r, 200)); };
  // Each refusal says why, and where; the answers on screen stay.
  const damaged = 'Ce fichier de réponses est abîmé, ligne ';
  const unchanged = ' Les réponses n\'ont pas changé.';
  const refused = [
    ['zero.txt', Buffer.from('Vienne\r\n\0\r\n' + '\r\n'.repeat(8), 'latin1'), damaged + '2 : un caractère nul.'],
    ['unended.txt', Buffer.from('Vienne\r\n'.repeat(9) + 'Prague', 'latin1'),
      damaged + '10 : la dernière ligne n\'a pas de fin de ligne.'],
    ['long.txt', Buffer.from('\r\n\r\n' + 'x'.repeat(81) + '\r\n' + '\r\n'.repeat(7), 'latin1'),
      damaged + '3 : plus de 80 caractères.'],
    ['long-utf8.txt', Buffer.from('é'.repeat(81) + '\n' + '\n'.repeat(9), 'utf8'), damaged + '1 : plus de 80 caractères.'],
    ['bare-cr.txt', Buffer.from('Vienne\r'.repeat(10), 'latin1'), damaged + '1 : un retour chariot sans saut de ligne.'],
    ['other.txt', Buffer.from('Vienne\r\nBruxelles\r\n', 'latin1'),
      'Ce fichier de réponses est celui d\'un autre quiz : il a 2 lignes pour 10 réponses.'],
  ];
  for (const [name, bytes, message] of refused) {
    await load(file(name, bytes));
    assert.equal(await text(page, '#message'), message + unchanged, name);
    assert.equal(await value(page, '#answer-1'), 'Vienne', name);
    assert.equal(await value(page, '#answer-4'), 'Athènes', name);
  }
  // Lines ended by LF alone, or by both kinds, and UTF-8 files (with or without their mark) load;
  // a UTF-8 line of 80 characters in more than 80 bytes is whole.
  const lines10 = (first, fourth, end) => [first, '', '', fourth, '', '', '', '', '', ''].map((l) => l + end).join('');
  const accepted = [
    ['lf.txt', Buffer.from(lines10('Vienne', 'Ath\xE8nes', '\n'), 'latin1'), 'Vienne', 'Athènes'],
    ['mixed.txt', Buffer.from(lines10('Vienne', 'Ath\xE8nes', '\n').replace('\n', '\r\n'), 'latin1'), 'Vienne', 'Athènes'],
    ['utf8.txt', Buffer.from(lines10('Œuvre', 'Athènes', '\r\n'), 'utf8'), 'Œuvre', 'Athènes'],
    ['utf8-bom.txt', Buffer.from('\uFEFF' + lines10('Vienne', 'Athènes', '\n'), 'utf8'), 'Vienne', 'Athènes'],
    ['utf8-80.txt', Buffer.from(lines10('é'.repeat(80), 'Athènes', '\n'), 'utf8'), 'é'.repeat(80), 'Athènes'],
  ];
  for (const [name, bytes, first, fourth] of accepted) {
    await load(file(name, bytes));
    assert.equal(await page.$eval('#message', (e) => e.hidden), true, name);
    assert.equal(await value(page, '#answer-1'), first, name);
    assert.equal(await value(page, '#answer-4'), fourth, name);
    assert.deepEqual(await status(page, 4), ['BRAVO', 'rgb(0, 255, 0)'], name);
  }
  const good = ['', 'Bruxelles', 'Copenhague', 'Ath\xE8nes', '', '', '', '', '', 'Prag'];
  await load(file('good.txt', Buffer.from(good.map((l) => l + '\r\n').join(''), 'latin1')));
  assert.equal(await page.$eval('#message', (e) => e.hidden), true);
  assert.equal(await value(page, '#answer-1'), '');
  assert.deepEqual(await status(page, 10), ['Presque', 'rgb(255, 203, 38)']);
  assert.equal(await text(page, '#counter'), ' 3 / 10');
  assert.deepEqual(foreign, []);
  await context.close();
});

test('Recommencer clears answers, counter and code after a confirmation, and keeps nothing', async () => {
  const url = 'file://' + html(path.join(examples, 'drapeaux/quiz.toml'), 'restart.html');
  const context = await browser.createBrowserContext();
  const { page, errors, foreign } = await openPage(context, url);
  await typeInto(page, 1, 'France');
  await typeInto(page, 2, 'Itali');
  assert.equal(await text(page, '#counter'), ' 1 / 9');
  const hintShown = () => page.$eval('.cell .hint', (e) => getComputedStyle(e).visibility);
  assert.equal(await hintShown(), 'visible');
  const dialogs = [];
  for (const accept of [false, true]) {
    page.once('dialog', (d) => { dialogs.push(d.message()); return accept ? d.accept() : d.dismiss(); });
    await page.click('#restart');
    await new Promise((r) => setTimeout(r, 200));
    if (!accept) {
      // Cancelled: nothing changes.
      assert.equal(await value(page, '#answer-1'), 'France');
      assert.equal(await text(page, '#counter'), ' 1 / 9');
    }
  }
  assert.deepEqual(dialogs, ['Effacer toutes les réponses et recommencer ?', 'Effacer toutes les réponses et recommencer ?']);
  for (const n of [1, 2]) {
    assert.equal(await value(page, '#answer-' + n), '');
    assert.deepEqual(await status(page, n), ['?', 'rgb(240, 240, 240)']);
  }
  assert.equal(await text(page, '#counter'), ' 0 / 9');
  assert.equal((await value(page, '#code')).trim(), '');
  await page.waitForFunction(() => [...document.querySelectorAll('.cell img')].every((i) => i.complete && i.naturalWidth > 0));
  assert.equal(await hintShown(), 'hidden');
  assert.equal(await page.$$eval('.cell img', (l) => l.filter((i) => i.naturalWidth === 260).length), 9);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'answer-1');
  // The board plays on as before, and a reload brings back nothing of the first pupil.
  await typeInto(page, 3, 'Belgique');
  assert.equal(await text(page, '#counter'), ' 1 / 9');
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  assert.equal(await value(page, '#answer-1'), '');
  assert.equal(await value(page, '#answer-3'), 'Belgique');
  assert.equal(await text(page, '#counter'), ' 1 / 9');
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
  await context.close();
});

test('remember = false keeps no answer in the browser; Sauver still works', async () => {
  const source = writeQuiz('shared', ['kind = "text"', 'rewards = ["UN", "DEUX"]', '[web]', 'remember = false',
    '[[question]]', 'text = "Capitale de la France"', 'answer = "Paris"',
    '[[question]]', 'text = "Capitale de l\'Italie"', 'answer = "Rome"', ''].join('\n'));
  const url = 'file://' + html(source, 'shared.html');
  const context = await browser.createBrowserContext();
  const { page, errors } = await openPage(context, url);
  // What an earlier edition of the quiz kept under the same identity is dropped too.
  const key = await page.evaluate(() => 'zibel:' + JSON.parse(document.getElementById('zibel-quiz').textContent).id);
  await page.evaluate((k) => localStorage.setItem(k, JSON.stringify(['', 'Paris', 'Rome'])), key);
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  assert.equal(await value(page, '#answer-1'), '');
  await typeInto(page, 1, 'Paris');
  await typeInto(page, 2, 'Rom');
  assert.equal(await text(page, '#counter'), ' 1 / 2');
  assert.equal(await page.evaluate(() => localStorage.length), 0);
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  assert.equal(await value(page, '#answer-1'), '');
  assert.equal(await text(page, '#counter'), ' 0 / 2');
  assert.equal(await page.evaluate(() => localStorage.length), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('typographic apostrophes and quotes that phones type are judged as plain ones', async () => {
  const source = writeQuiz('quotes', ['kind = "text"', 'rewards = ["A", "B"]',
    '[[question]]', 'text = "Fleur"', 'answer = "oeillet d\'Inde"',
    '[[question]]', 'text = "Pièce"', 'answer = "\\"Le Cid\\""', ''].join('\n'));
  const { page, errors } = await openPage(browser, 'file://' + html(source, 'quotes.html'));
  const rows = [
    [1, 'oeillet d’Inde', 'BRAVO'], [1, 'oeillet d‘Inde', 'BRAVO'], [1, 'oeillet d‚Inde', 'BRAVO'],
    [1, 'oeillet d\'Inde', 'BRAVO'], [1, 'oeillet d`Inde', 'Quasiment'],
    [2, '“Le Cid”', 'BRAVO'], [2, '„Le Cid“', 'BRAVO'], [2, '«Le Cid»', 'Presque'],
  ];
  for (const [n, typed, verdict] of rows) {
    await typeInto(page, n, typed);
    assert.equal((await status(page, n))[0], verdict, typed);
    // The field keeps what was typed.
    assert.equal(await value(page, '#answer-' + n), typed);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('quiz texts show as text, never as markup', async () => {
  const source = writeQuiz('markup', [
    'title = "<b>Titre</b> & co"', 'author = "<img src=x onerror=alert(1)>"',
    'explanation = "</script><script>alert(2)</script>"', 'kind = "text"', 'rewards = ["R"]',
    '[[question]]', 'text = "<script>alert(3)</script>"', 'answer = "<i>"', '',
  ].join('\n'));
  const { page, errors } = await openPage(browser, 'file://' + html(source, 'markup.html'));
  assert.equal(await text(page, '#title'), '<b>Titre</b> & co');
  assert.equal(await page.title(), '<b>Titre</b> & co');
  assert.equal(await text(page, '#author'), '<img src=x onerror=alert(1)>');
  assert.equal(await text(page, '.question'), '<script>alert(3)</script>');
  assert.equal(await page.evaluate(() => document.querySelectorAll('script, img, b, i').length), 2);
  await typeInto(page, 1, '<I>');
  assert.equal((await status(page, 1))[0], 'BRAVO');
  assert.deepEqual(errors, []);
  // The policy admits the page's own script and style by their hashes, and nothing else.
  const csp = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (e) => e.content);
  assert.match(csp, /^default-src 'none'; script-src 'sha256-[^']+' 'wasm-unsafe-eval'; style-src 'sha256-[^']+';/);
  await page.close();
});

// Hint labels and answer pictures by mode, for a picture quiz of three flags.
test('every hint mode shows its hints and answer pictures as the player does', async () => {
  const images = path.join(examples, 'drapeaux/images');
  const modes = [
    // mode, label at first (null: none), label once question 1 is solved, answer picture shown
    [0, null, null, false],
    [1, null, null, true],
    [2, '', 'Capitale : Paris', false],
    [3, '', 'Capitale : Paris', true],
    [4, '', '', false],
    [5, 'en 1 mot', 'en 1 mot', false],
    [6, '', '', false],
    [7, 'en 1 mot', 'Capitale : Paris', false],
  ];
  for (const [mode, before, after, reveals] of modes) {
    // Each mode carries the texts and pictures it uses, and no others.
    const question = (answer, picture, answerPicture, hint) => ['[[question]]', `answer = "${answer}"`,
      mode === 0 || mode === 5 ? '' : `hint = "${hint}"`, mode === 3 || mode === 6 ? 'second_hint = "x"' : '',
      `picture = "${path.join(images, picture)}"`,
      mode === 1 || mode === 3 ? `answer_picture = "${path.join(images, answerPicture)}"` : ''].join('\n');
    const source = writeQuiz('mode' + mode, [`kind = "picture"`, `hint_mode = ${mode}`, 'rewards = ["A", "B", "C"]',
      question('France', 'france.png', 'italie.gif', 'Capitale : Paris'),
      question('Italie', 'italie.gif', 'belgique.bmp', 'Capitale : Rome'),
      question('Hongrie', 'hongrie.jpg', 'france.png', 'Capitale : Budapest'), ''].join('\n'));
    const { page, errors, foreign } = await openPage(browser, 'file://' + html(source, 'mode' + mode + '.html'));
    const hint = () => page.evaluate(() => {
      const h = document.querySelector('.cell .hint');
      return h ? (getComputedStyle(h).visibility === 'hidden' ? '' : h.textContent) : null;
    });
    const picture = () => page.$eval('.cell img', (e) => e.alt);
    assert.equal(await hint(), before, 'mode ' + mode);
    await typeInto(page, 1, 'france');
    assert.equal((await status(page, 1))[0], 'BRAVO');
    assert.equal(await hint(), after, 'mode ' + mode);
    assert.equal(await picture(), reveals ? 'Réponse de la question 1' : 'Question 1', 'mode ' + mode);
    if (mode === 4) {
      await typeInto(page, 2, 'italie');
      await typeInto(page, 3, 'hongrie');
      assert.equal(await hint(), 'Capitale : Paris');
      assert.equal(await value(page, '#code'), 'C');
    }
    // A wrong answer hides the label again, except where the mode keeps it shown.
    await typeInto(page, 1, 'franc');
    assert.equal((await status(page, 1))[0], 'Quasiment');
    assert.equal(await hint(), mode === 5 || mode === 7 ? after : before === null ? null : '', 'mode ' + mode);
    assert.deepEqual(errors, []);
    assert.deepEqual(foreign, []);
    await page.close();
  }
});

test('a picture quiz shows its pictures, and Cacher hides solved cells and closes full rows', async () => {
  const url = 'file://' + html(path.join(examples, 'drapeaux/quiz.toml'), 'drapeaux.html');
  const { page, errors, foreign } = await openPage(browser, url);
  await page.waitForFunction(() => [...document.querySelectorAll('.cell img')].every((i) => i.complete && i.naturalWidth > 0));
  // Pictures of every stored format (PNG as it is, the others with exchanged nibbles) decode.
  assert.equal(await page.$$eval('.cell img', (l) => l.filter((i) => i.naturalWidth === 260).length), 9);
  const top = (n) => page.$eval('#answer-' + n, (e) => Math.round(e.getBoundingClientRect().top));
  const row2 = await top(4);
  await typeInto(page, 1, 'France');
  await typeInto(page, 2, 'Italie');
  await page.click('#hide');
  const shown = () => page.$$eval('.cell', (l) => l.map((c) => c.querySelector('.picture-box').offsetParent !== null));
  assert.deepEqual((await shown()).slice(0, 4), [false, false, true, true]);
  assert.equal(await top(4), row2);
  await typeInto(page, 3, 'Belgique');
  assert.deepEqual((await shown()).slice(0, 4), [false, false, false, true]);
  assert.ok(await top(4) < row2 - 150, 'the closed row gives up its pictures');
  await page.click('#hide');
  assert.deepEqual((await shown()).slice(0, 4), [true, true, true, true]);
  assert.equal(await top(4), row2);
  assert.equal(await text(page, '#counter'), ' 3 / 9');
  await page.screenshot({ path: path.join(work, 'drapeaux-desktop.png'), fullPage: true });
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
  await page.close();
});

test('audio cells play one clip at a time, and any stop button stops it', async () => {
  const url = 'file://' + html(path.join(examples, 'notes/quiz.toml'), 'notes.html');
  const { page, errors, foreign } = await openPage(browser, url);
  const playing = () => page.$$eval('audio', (l) => l.map((a) => !a.paused));
  const click = async (selector) => { await page.click(selector); await new Promise((r) => setTimeout(r, 300)); };
  await click('.cell:nth-child(5) .stop');
  assert.deepEqual(await playing(), [false, false, false, false, false, false]);
  await click('.cell:nth-child(5) .play');
  assert.deepEqual(await playing(), [false, false, false, false, true, false]);
  await click('.cell:nth-child(2) .play');
  assert.deepEqual(await playing(), [false, true, false, false, false, false]);
  await click('.cell:nth-child(3) .stop');
  assert.deepEqual(await playing(), [false, false, false, false, false, false]);
  await typeInto(page, 1, 'la');
  await typeInto(page, 5, 'RÉ');
  assert.equal((await status(page, 5))[0], 'BRAVO');
  assert.equal(await text(page, '#counter'), ' 2 / 6');
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
  await page.close();
});

test('the dictation plays its WAV and MP3 clips and judges accents as the player does', async () => {
  const url = 'file://' + html(path.join(examples, 'dictee/quiz.toml'), 'dictee.html');
  const { page, errors, foreign } = await openPage(browser, url);
  for (const cell of [1, 2]) {  // maison.wav, chateau.mp3
    await page.click(`.cell:nth-child(${cell}) .play`);
    await page.waitForFunction((c) => {
      const a = document.querySelectorAll('audio')[c - 1];
      return !a.paused && a.currentTime > 0;
    }, { timeout: 5000 }, cell);
  }
  const rows = [[1, 'maison', 'BRAVO'], [2, 'chateau', 'Quasiment'], [2, 'château', 'BRAVO'],
    [3, 'ÉCOLE', 'BRAVO'], [9, 'noel', 'Quasiment'], [9, 'Noël', 'BRAVO'], [5, 'fôret', 'Presque']];
  for (const [n, typed, verdict] of rows) {
    await typeInto(page, n, typed);
    assert.equal((await status(page, n))[0], verdict, typed);
  }
  assert.equal(await text(page, '#counter'), ' 4 / 9');
  assert.equal(await value(page, '#code'), 'DI-207');
  // Hint mode 2: a solved question shows its hint.
  assert.equal(await page.$eval('.cell:nth-child(1) .hint', (e) => getComputedStyle(e).visibility), 'visible');
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
  await page.close();
});

test('zibel html --keep-unplayable names every clip that browsers do not play; the video cells are there', async () => {
  const out = path.join(work, 'formes.html');
  const r = spawnSync(zibel, ['html', path.join(examples, 'formes/quiz.toml'), '-o', out, '--keep-unplayable'], { encoding: 'utf8' });
  assert.equal(r.status, 0);
  const warned = r.stderr.split('\n').filter((l) => / warning: question \d, clip: .* which browsers do not play/.test(l));
  assert.deepEqual(warned.map((l) => l.match(/clip: (\S+) is (\w+)/).slice(1).join(' ')),
    ['videos/cercle.avi AVI', 'videos/carre.mpg MPG', 'videos/triangle.wmv WMV', 'videos/losange.avi AVI',
      'videos/etoile.mpg MPG', 'videos/croix.wmv WMV']);
  const { page, errors, foreign } = await openPage(browser, 'file://' + out);
  // Each clip's 260 x 200 area shows whole.
  assert.equal(await page.$$eval('video', (l) => l.filter((v) => {
    const r = v.getBoundingClientRect(), box = v.parentElement.getBoundingClientRect();
    return r.width === 260 && r.height === 200 && box.top <= r.top && box.bottom >= r.bottom;
  }).length), 6);
  await typeInto(page, 2, 'carre');
  assert.equal((await status(page, 2))[0], 'Quasiment');
  await page.screenshot({ path: path.join(work, 'formes-desktop.png'), fullPage: true });
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
  await page.close();
});

test('at a phone width the cells stand in one column, without sideways scrolling', async () => {
  for (const [name, quiz] of [['capitales', 'capitales'], ['nature', 'nature']]) {
    const url = 'file://' + html(path.join(examples, quiz + '/quiz.toml'), name + '-phone.html');
    const { page, errors } = await openPage(browser, url, 360, 740);
    await new Promise((r) => setTimeout(r, 300));
    const lefts = await page.$$eval(name === 'capitales' ? '.row .answer' : '.cell', (l) =>
      l.map((e) => Math.round(e.getBoundingClientRect().left)));
    assert.equal(new Set(lefts).size, 1, name + ': one column');
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), name + ': no sideways scrolling');
    await page.screenshot({ path: path.join(work, name + '-phone.png'), fullPage: true });
    assert.deepEqual(errors, []);
    await page.close();
  }
});

// Every text on the page against the colour behind it, by the WCAG formula.
function lowContrast() {
  const parse = (c) => c.match(/[\d.]+/g).map(Number);
  const luminance = ([r, g, b]) => [r, g, b].map((v) => {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
  }).reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
  const background = (e) => {
    for (; e; e = e.parentElement) {
      const c = parse(getComputedStyle(e).backgroundColor);
      if (c.length < 4 || c[3] > 0) return c.slice(0, 3);
    }
    return [255, 255, 255];
  };
  const low = [];
  for (const e of document.querySelectorAll('body *')) {
    const own = [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim()) ||
      (e.tagName === 'INPUT' && e.value);
    if (!own || !e.getClientRects().length || getComputedStyle(e).visibility === 'hidden' ||
        e.closest('.sr-only')) continue;
    const a = luminance(parse(getComputedStyle(e).color)), b = luminance(background(e));
    const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    if (ratio < 4.5) low.push(e.tagName + '.' + e.className + ' "' + (e.value || e.textContent).slice(0, 20) + '" ' + ratio.toFixed(2));
  }
  return low;
}

test('every text stands at least 4.5:1 against its background', async () => {
  for (const quiz of ['capitales', 'drapeaux', 'nature', 'notes']) {
    const url = 'file://' + html(path.join(examples, quiz + '/quiz.toml'), quiz + '-contrast.html');
    const { page } = await openPage(browser, url);
    // Every verdict colour once.
    const typed = { capitales: ['Vienne', 'Bruxelle', 'Copenhaguz', 'xyz', 'Pestbuda'], drapeaux: ['France', 'Italy'],
      nature: ['goutte d\'eau', 'bleu'], notes: ['la', 'xy'] }[quiz];
    for (let n = 0; n < typed.length; ++n) await typeInto(page, n + 1, typed[n]);
    assert.deepEqual(await page.evaluate(lowContrast), [], quiz);
    await page.close();
  }
});

test('a damaged executable or source gets the clear errors of zibel build, and no page', () => {
  const bad = path.join(work, 'bad.exe');
  fs.writeFileSync(bad, 'MZ not a quiz');
  const rows = [
    [bad, /bad\.exe: error: /],
    [writeQuiz('broken', 'kind = "text"\n[[question]]\ntext = "sans réponse"\n'), /quiz\.toml:\d+: error: /],
  ];
  for (const [source, message] of rows) {
    const out = path.join(work, 'never.html');
    const r = spawnSync(zibel, ['html', source, '-o', out], { encoding: 'utf8' });
    assert.equal(r.status, 1, source);
    assert.match(r.stderr, message);
    assert.equal(fs.existsSync(out), false);
  }
});
