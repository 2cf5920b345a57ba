// usage: node web_page_bench.js ZIBEL EXAMPLES WORK ROUNDS (bench/web_page_bench.sh runs it)
//
// 1. Size of the capitales page (10 text questions, no media) and of its parts, the font's included.
// 2. From navigation start to the first answer field ready (the page's own performance.now() when
//    it marks itself ready: module compiled, quiz read, board built, field focused), each round a
//    new tab of a warm browser, loading from file://; median, lowest and highest.
// 3. Judging 20000 generated pairs (tests/web/judge_pairs.js) in the page, in one call; median of
//    the rounds.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { launch, openPage } = require('../tests/web/browser.js');
const { makePairs } = require('../tests/web/judge_pairs.js');

const [zibel, examples, work, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText) || 20;
const stats = (list) => {
  const s = [...list].sort((a, b) => a - b);
  return { median: s[s.length >> 1], low: s[0], high: s[s.length - 1] };
};

(async () => {
  fs.mkdirSync(work, { recursive: true });
  const file = path.resolve(work, 'capitales.html');
  execFileSync(zibel, ['html', path.join(examples, 'capitales/quiz.toml'), '-o', file]);
  const page = fs.readFileSync(file, 'utf8');
  const script = page.match(/<script>([\s\S]*)<\/script>/)[1];
  const core = script.match(/const CORE = '([^']*)'/)[1];
  const font = (page.match(/url\(data:font\/woff2;base64,[^)]*\)/g) || []).reduce((n, u) => n + u.length, 0);
  console.log(`page size: ${fs.statSync(file).size} bytes (core module ${core.length} in base64, ` +
    `script without it ${script.length - core.length}, font ${font} in base64, ` +
    `rest ${fs.statSync(file).size - script.length - font})`);

  const browser = await launch();
  const ready = [];
  for (let i = 0; i < rounds; ++i) {
    const { page: tab } = await openPage(browser, 'file://' + file);
    ready.push(Number(await tab.$eval('html', (e) => e.dataset.readyMs)));
    await tab.close();
  }
  const r = stats(ready);
  console.log(`navigation to first field ready: median ${r.median} ms (${r.low} to ${r.high}, ${rounds} loads)`);

  const pairs = makePairs(20000);
  const { page: tab } = await openPage(browser, 'file://' + file);
  const judging = [];
  for (let i = 0; i < rounds; ++i)
    judging.push(await tab.evaluate((p) => {
      const start = performance.now();
      window.zibelJudgePairs(p);
      return performance.now() - start;
    }, pairs));
  const j = stats(judging);
  console.log(`judging 20000 pairs in the page: median ${j.median.toFixed(0)} ms ` +
    `(${j.low.toFixed(0)} to ${j.high.toFixed(0)}, ${rounds} runs)`);
  await browser.close();
})();
