// The page's layout at the widths of phones, tablets and desktops: never a sideways scroll, no
// label, verdict, code or counter cut, the grid in three, two or one columns as the width allows,
// text rows with their question above the field on phones, touch targets of at least 24 x 24
// pixels on touch screens, and the text shown when scripts are blocked. Screenshots at 390, 820
// and 1280 pixels stay in the work folder.
//
// Environment: ZIBEL (the tool), ZIBEL_EXAMPLES (examples/), ZIBEL_WORK (a scratch folder).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { launch, openPage } = require('./browser.js');

const { zibel, examples, work } = require('./environment.js');

const WIDTHS = [320, 390, 768, 820, 1024, 1280, 1920];
const SCREENSHOTS = [390, 820, 1280];
const VERDICTS = ['?', 'BRAVO', 'FAUX', 'Anagramme', 'Quasiment', 'Presque', 'Trop court', 'Trop long',
  'Pas loin', 'y a de l\'idée'];

// The starter text quiz of `zibel new`, whose first reward code is the long "BRAVO-1".
function starter() {
  const dir = path.join(work, 'starter');
  execFileSync(zibel, ['new', dir, '--kind', 'text'], { stdio: 'ignore' });
  return path.join(dir, 'quiz.toml');
}

// The accepted answers of a source, field by field as the board numbers them (a "-" second
// answer, or none in a two-slot quiz, leaves its field unused).
function answers(source) {
  const text = fs.readFileSync(source, 'utf8');
  const twoSlots = /^slots = 2/m.test(text) && !/^kind = "text"/m.test(text);
  const out = [];
  for (const q of text.split(/^\[\[question\]\]/m).slice(1)) {
    out.push(q.match(/^answer = "([^"]*)"/m)[1]);
    if (twoSlots) out.push((q.match(/^second_answer = "([^"]*)"/m) || [])[1] || '-');
  }
  return out;
}

function html(source, name) {
  const out = path.join(work, name + '.html');
  execFileSync(zibel, ['html', source, '-o', out], { stdio: 'ignore' });
  return out;
}

// What the page cuts or lets stick out: the document wider than the window, and each label,
// verdict, code, counter or control narrower than its text or reaching past the window's edge.
function cut() {
  const found = [];
  const root = document.documentElement;
  if (root.scrollWidth > root.clientWidth) found.push('page ' + root.scrollWidth + ' > ' + root.clientWidth);
  const labels = '.status, .slot-label, .question, .number, .counter, .code, .hint, .title, .explanation, ' +
    '.author, .link, button, .load, .hide-box, .footer, .message';
  for (const e of document.querySelectorAll(labels)) {
    const style = getComputedStyle(e);
    if (!e.getClientRects().length || style.visibility === 'hidden' || style.display === 'inline') continue;
    const r = e.getBoundingClientRect();
    const name = e.className + ' "' + e.textContent.slice(0, 20) + '"';
    if (e.scrollWidth > e.clientWidth) found.push(name + ' text ' + e.scrollWidth + ' > ' + e.clientWidth);
    if (e.scrollHeight > e.clientHeight + 1) found.push(name + ' height ' + e.scrollHeight + ' > ' + e.clientHeight);
    if (r.left < 0 || r.right > root.clientWidth) found.push(name + ' at ' + r.left + '-' + r.right);
  }
  return found;
}

let browser;
test.before(async () => { browser = await launch(); });
test.after(async () => { if (browser) await browser.close(); });

const quizzes = [
  ['capitales', path.join(examples, 'capitales/quiz.toml')],
  ['nature', path.join(examples, 'nature/quiz.toml')],
  ['dictee', path.join(examples, 'dictee/quiz.toml')],
  ['formes', path.join(examples, 'formes/quiz.toml')],
];

test('at every width nothing scrolls sideways and no label, verdict, code or counter is cut', async () => {
  quizzes.push(['starter', starter()]);
  for (const [name, source] of quizzes) {
    const url = 'file://' + html(source, name);
    const right = answers(source);
    for (const width of WIDTHS) {
      const { page, errors } = await openPage(browser, url, width, 800);
      await page.evaluate(() => document.fonts.ready.then(() => 0));
      // Every question answered right: the last code and the full counter.
      await page.evaluate((typed) => {
        typed.forEach((t, i) => {
          const field = document.getElementById('answer-' + (i + 1));
          if (field && !field.hidden) { field.value = t; field.focus(); field.blur(); }
        });
      }, right);
      const questions = fs.readFileSync(source, 'utf8').split(/^\[\[question\]\]/m).length - 1;
      assert.equal(await page.$eval('#counter', (e) => e.textContent), ' ' + questions + ' / ' + questions, name);
      assert.notEqual(await page.$eval('#code', (e) => e.value), '', name);
      for (const verdict of VERDICTS) {
        await page.$$eval('.status', (l, v) => l.forEach((e) => { e.textContent = v; }), verdict);
        assert.deepEqual(await page.evaluate(cut), [], name + ' at ' + width + ' with ' + verdict);
      }
      if (SCREENSHOTS.includes(width)) {
        await page.$$eval('.status', (l) => l.forEach((e, i) => { if (i % 3 === 1) e.textContent = 'Quasiment'; }));
        await page.screenshot({ path: path.join(work, name + '-' + width + '.png'), fullPage: true });
      }
      assert.deepEqual(errors, []);
      await page.close();
    }
  }
});

test('the grid shows three, two or one columns, and phones put the question above the field', async () => {
  const rows = [
    // quiz, width, columns (grid) or whether the question stands above its field (text rows)
    ['nature', 320, 1], ['nature', 390, 1], ['nature', 768, 2], ['nature', 820, 2], ['nature', 1024, 3],
    ['formes', 390, 1], ['formes', 820, 2], ['formes', 1280, 3],
    ['capitales', 320, true], ['capitales', 768, false], ['capitales', 1280, false],
  ];
  for (const [name, width, expected] of rows) {
    const { page } = await openPage(browser, 'file://' + path.join(work, name + '.html'), width, 800);
    // The page's own font, which the page measures by, is the one in use.
    assert.equal(await page.evaluate(() => document.fonts.ready.then(() => [...document.fonts]
      .filter((f) => f.family === 'Liberation Sans' && f.status === 'loaded').length)), 2);
    if (typeof expected === 'number') {
      const lefts = await page.$$eval('.cell', (l) => l.map((c) => Math.round(c.getBoundingClientRect().left)));
      assert.equal(new Set(lefts).size, expected, name + ' at ' + width);
    } else {
      const above = await page.$eval('.row', (row) => row.querySelector('.question').getBoundingClientRect().bottom <=
        row.querySelector('.answer').getBoundingClientRect().top);
      assert.equal(above, expected, name + ' at ' + width);
    }
    await page.close();
  }
});

test('on a touch screen of 390 pixels every control is at least 24 x 24', async () => {
  for (const name of ['capitales', 'nature', 'formes']) {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 800, hasTouch: true, isMobile: true });
    await page.goto('file://' + path.join(work, name + '.html'));
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
    const small = await page.$$eval('.answer, button, .load, .hide-box input, .link[href]', (l) => l
      .filter((e) => e.getClientRects().length)
      .map((e) => [e.id || e.className, e.getBoundingClientRect()])
      .filter(([, r]) => r.width < 24 || r.height < 24)
      .map(([id, r]) => id + ' ' + r.width + ' x ' + r.height));
    assert.deepEqual(small, [], name);
    await page.screenshot({ path: path.join(work, name + '-touch.png'), fullPage: true });
    await page.close();
  }
});

test('the counter has a label for screen readers, and without scripts the page says what to do', async () => {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto('file://' + path.join(work, 'capitales.html'));
  const [shown, height] = await page.$eval('.noscript', (e) => [e.textContent, e.getBoundingClientRect().height]);
  assert.match(shown, /JavaScript.*bloqué.*Autorisez JavaScript/);
  assert.ok(height > 0);
  assert.equal(await page.$eval('.counter', (e) => e.getAttribute('aria-live')), 'polite');
  assert.equal(await page.$eval('.counter .sr-only', (e) => e.textContent), 'Bonnes réponses :');
  await page.screenshot({ path: path.join(work, 'noscript.png') });
  await page.close();
});
