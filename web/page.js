// The web edition's page: plays the quiz that the page carries (its data block, #zibel-quiz) with
// the core module that it carries, through the page library (web/page_library.js).
(function () {
  'use strict';

  const CORE = '@WASM@';
  const root = document.body;

  ZibelPage.loadCore(ZibelPage.fromBase64(CORE)).then((core) => {
    const data = JSON.parse(document.getElementById('zibel-quiz').textContent);
    const board = ZibelPage.play(root, data, core, { ownDocument: true });
    // For the page's tests and benchmark.
    window.zibelJudgeAnswers = board.judgeAnswers;
    window.zibelJudgePairs = board.judgePairs;
    document.documentElement.dataset.readyMs = performance.now().toFixed(1);
    document.documentElement.dataset.ready = 'true';
    const first = board.firstField();
    if (first) first.focus();
    return board.laidOut;
  }).catch((e) => ZibelPage.fail(root, 'Ce quiz ne peut pas s\'ouvrir : ' + e.message));
})();
