// usage: node studio_bench.js ZIBEL PLAYER QUIZ_FOLDER WORK ROUNDS (bench/studio_bench.sh runs it)
//
// 1. Size of zibel-studio.html and of its parts.
// 2. From navigation start to a usable form (the page's own performance.now() when it marks
//    itself ready: both modules compiled, the starter quiz drawn, checked and previewed), each
//    round a new tab of a warm browser, loading from file://.
// 3. Exporting the quiz of QUIZ_FOLDER (opened in the page as a .zip) as an executable: the core's
//    call in the page, timed with performance.now(), with every picture checked anew (as on the
//    first export after opening) and then with the checks kept, and `zibel build` natively on the
//    same files, timed around the process; one of each per round, in turn.
// 4. A keystroke in that quiz until its preview is drawn, against the full redraw (the draft read
//    again, every check of zibel build and zibel check, the preview drawn anew) that each
//    keystroke cost before; the checks now wait until the keys pause.
// Each figure: median, lowest and highest of the rounds, wall-clock.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { launch, openPage } = require('../tests/web/browser.js');

const [zibel, player, quiz, work, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText) || 9;
const stats = (list) => {
  const s = [...list].sort((a, b) => a - b);
  const f = (x) => x.toFixed(1);
  return `median ${f(s[s.length >> 1])} ms (${f(s[0])} to ${f(s[s.length - 1])}, ${s.length} rounds)`;
};

(async () => {
  fs.mkdirSync(work, { recursive: true });
  const file = path.resolve(work, 'zibel-studio.html');
  execFileSync(zibel, ['studio', '-o', file, '--player', player]);
  const page = fs.readFileSync(file, 'utf8');
  const part = (re) => (page.match(re) || ['', ''])[1].length;
  const studio = part(/const STUDIO_CORE = '([^']*)'/);
  const core = part(/const PAGE_CORE = '([^']*)'/);
  const carried = part(/id="studio-player">([^<]*)</);
  console.log(`page size: ${page.length} bytes (studio module ${studio} in base64, page module ${core}, ` +
    `player ${carried}, script, style and markup ${page.length - studio - core - carried})`);

  const browser = await launch();
  const ready = [];
  for (let i = 0; i < rounds; ++i) {
    const { page: tab } = await openPage(browser, 'file://' + file, 1400, 1000);
    ready.push(Number(await tab.$eval('html', (e) => e.dataset.readyMs)));
    await tab.close();
  }
  console.log('navigation to a usable form: ' + stats(ready));

  const zip = path.resolve(work, 'grid.zip');
  execFileSync('python3', ['-c', `import os, sys, zipfile
with zipfile.ZipFile(sys.argv[2], 'w') as z:
    z.write(os.path.join(sys.argv[1], 'quiz.toml'), 'quiz.toml')
    for f in sorted(os.listdir(os.path.join(sys.argv[1], 'pictures'))):
        z.write(os.path.join(sys.argv[1], 'pictures', f), 'pictures/' + f)`, quiz, zip]);
  const { page: tab } = await openPage(browser, 'file://' + file, 1400, 1000);
  const input = await tab.$('#studio-open');
  await input.uploadFile(zip);
  await tab.waitForFunction(() => Number(document.documentElement.dataset.opened || 0) > 0, { timeout: 120000 });

  const cold = [];
  const warm = [];
  const native = [];
  const out = path.resolve(work, 'grid.exe');
  for (let i = 0; i < rounds; ++i) {
    // Cold: every picture given again, so that the core checks each anew, as on the first export
    // after opening; warm: the export right after, the checks kept.
    const [first, again] = await tab.evaluate(() => {
      const core = window.zibelStudio.core;
      core.call('files');
      for (const { name } of core.json()) {
        core.call('file_get', name);
        core.call('file_put', name, core.output());
      }
      const times = [];
      for (let k = 0; k < 2; ++k) {
        const start = performance.now();
        if (core.call('export_exe') !== 0) throw new Error('the quiz does not export');
        times.push(performance.now() - start);
      }
      return times;
    });
    cold.push(first);
    warm.push(again);
    const start = process.hrtime.bigint();
    execFileSync(zibel, ['build', path.join(quiz, 'quiz.toml'), '-o', out, '--player', player], { stdio: 'ignore' });
    native.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  console.log('exporting the 96-picture quiz in the page, every picture checked: ' + stats(cold));
  console.log('exporting it again, the checks kept: ' + stats(warm));
  console.log('zibel build natively on the same files: ' + stats(native));

  // A keystroke in question 50's hint, as the page takes it now: the field's handler (the edit, the
  // undo step, the autosave's turn, the preview drawn), timed until the page counts that preview;
  // against the full redraw (the draft, every check, the preview) that every keystroke cost
  // before, once the keys paused. One of each a round, in turn.
  const keystroke = [];
  const redraw = [];
  const checks = [];
  for (let i = 0; i < rounds; ++i) {
    keystroke.push(await tab.evaluate((n) => new Promise((resolve) => {
      const html = document.documentElement;
      const before = Number(html.dataset.previews);
      const field = document.getElementById('studio-q50-hint');
      let start = 0;
      new MutationObserver((list, observer) => {
        if (Number(html.dataset.previews) === before) return;
        observer.disconnect();
        resolve(performance.now() - start);
      }).observe(html, { attributes: true, attributeFilter: ['data-previews'] });
      start = performance.now();
      field.value = 'Indice tapé ' + n;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }), i));
    // The checks that follow the pause, then the full redraw, each on an edited draft.
    await new Promise((r) => setTimeout(r, 400));
    redraw.push(await tab.evaluate((n) => {
      window.zibelStudio.core.call('edit', 'hint', 50, 'Indice ' + n);
      const start = performance.now();
      window.zibelStudio.refresh();
      return performance.now() - start;
    }, i));
    checks.push(await tab.evaluate(() => {
      const start = performance.now();
      window.zibelStudio.core.call('check');
      return performance.now() - start;
    }));
  }
  console.log('a keystroke on the 96-picture quiz until its preview is drawn: ' + stats(keystroke));
  console.log('the full redraw that each keystroke cost before (draft, every check, preview): ' + stats(redraw));
  console.log('  of which the checks, now once the keys pause: ' + stats(checks));
  await browser.close();
})();
