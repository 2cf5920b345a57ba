// The web edition's page: plays the quiz that the page carries (its data block, #zibel-quiz) with
// the core module that it carries, through the page library (web/page_library.js). In a SCORM
// package (data.scorm) a learning platform that holds the page keeps its score and its answers
// (web/scorm.js), never the browser.
(function () {
  'use strict';

  const CORE = '@WASM@';
  const root = document.body;

  ZibelPage.loadCore(ZibelPage.fromBase64(CORE)).then((core) => {
    const data = JSON.parse(document.getElementById('zibel-quiz').textContent);
    const platform = data.scorm ? ZibelScorm.connect(data.scorm, data.id) : null;
    const options = { ownDocument: true };
    if (platform) {
      options.remember = false;
      options.answers = platform.restore();
      options.onChange = (state) => platform.record(state);
    }
    const board = ZibelPage.play(root, data, core, options);
    if (platform) {
      platform.onNote(board.note);
      platform.record(board.state());
      window.addEventListener('pagehide', () => platform.finish(board.state()));
    }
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
