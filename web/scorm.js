// The page on a learning platform, in a SCORM package (`zibel scorm`): it finds the platform's
// run-time API by the standard search through its parent windows and then its opener's, and
// sends the score, the status, the session time and the answers (in suspend_data, from which the
// next launch restores them), committing after each change and finishing when the page goes.
// A platform that fails (a call that throws or answers "false") costs nothing but one note: the
// quiz plays on with its answers on screen.
//
//   ZibelScorm.connect(version, quizId)  the platform's connection ("1.2" or "2004"), or null
//                                        when no platform holds the page
const ZibelScorm = (function () {
  'use strict';

  const VERSIONS = {
    '1.2': {
      api: 'API', init: 'LMSInitialize', get: 'LMSGetValue', set: 'LMSSetValue', commit: 'LMSCommit',
      finish: 'LMSFinish', error: 'LMSGetLastError', raw: 'cmi.core.score.raw', max: 'cmi.core.score.max',
      min: 'cmi.core.score.min', time: 'cmi.core.session_time', exit: 'cmi.core.exit',
      // SCORM 1.2 keeps scores from 0 to 100 and 4096 characters of suspend_data.
      scoreLimit: 100, dataLimit: 4096,
    },
    '2004': {
      api: 'API_1484_11', init: 'Initialize', get: 'GetValue', set: 'SetValue', commit: 'Commit',
      finish: 'Terminate', error: 'GetLastError', raw: 'cmi.score.raw', max: 'cmi.score.max',
      min: 'cmi.score.min', time: 'cmi.session_time', exit: 'cmi.exit',
      scoreLimit: Infinity, dataLimit: 64000,
    },
  };
  const NOT_SENT = 'Le score n\'a pas pu être envoyé à la plateforme : le quiz continue, et les réponses restent à l\'écran.';
  const OTHER_QUIZ = 'Les réponses que la plateforme a gardées sont celles d\'un autre quiz : elles sont ignorées.';
  const DAMAGED = 'Les réponses que la plateforme a gardées sont abîmées : elles sont ignorées.';
  const TOO_LONG = 'Les réponses sont trop longues pour que la plateforme les garde : le score est envoyé, pas les réponses.';

  // The API in this window or the nearest parent that has one; a window of another origin ends the
  // search, as does a chain of more than 500 parents.
  function search(win, name) {
    for (let tries = 0; win && tries < 500; ++tries) {
      try {
        if (win[name]) return win[name];
        if (!win.parent || win.parent === win) return null;
        win = win.parent;
      } catch (e) { return null; }
    }
    return null;
  }

  function find(name) {
    const own = search(window, name);
    if (own) return own;
    try { return window.opener ? search(window.opener, name) : null; } catch (e) { return null; }
  }

  const two = (n) => String(n).padStart(2, '0');

  // Session time: "HHHH:MM:SS.SS" in SCORM 1.2, an ISO 8601 duration ("PT0H1M5.25S") in 2004.
  function sessionTime(ms, version) {
    const cs = Math.floor(ms / 10);
    const h = Math.floor(cs / 360000), m = Math.floor(cs / 6000) % 60, s = Math.floor(cs / 100) % 60;
    const hundredths = two(cs % 100);
    if (version === '1.2') return String(h).padStart(4, '0') + ':' + two(m) + ':' + two(s) + '.' + hundredths;
    return 'PT' + h + 'H' + m + 'M' + s + '.' + hundredths + 'S';
  }

  function connect(version, quizId) {
    const v = VERSIONS[version];
    const api = v && find(v.api);
    if (!api) return null;
    const started = Date.now();
    const notes = [];
    let notify = (text) => notes.push(text);
    let failed = false;
    let finished = false;
    let tooLongNoted = false;
    let sent = '';

    function note(text) { notify(text); }
    // A call whose answer must be "true"; the first that throws or says otherwise ends the
    // connection, with one note.
    function call(method, ...args) {
      if (failed) return false;
      let ok = false;
      try { ok = String(api[method](...args)) === 'true'; } catch (e) { ok = false; }
      if (!ok) {
        failed = true;
        note(NOT_SENT);
      }
      return ok;
    }
    function get(element) {
      if (failed) return '';
      try {
        const value = api[v.get](element);
        return String(api[v.error]()) === '0' && typeof value === 'string' ? value : '';
      } catch (e) { return ''; }
    }
    function set(element, value) { return call(v.set, element, String(value)); }

    call(v.init, '');

    // The answers the platform kept for this quiz, or null: none, another quiz's or damaged
    // (each of the last two with a note).
    function restore() {
      const kept = get('cmi.suspend_data');
      if (!kept) return null;
      let data = null;
      try { data = JSON.parse(kept); } catch (e) { data = null; }
      if (!data || typeof data !== 'object' || !Array.isArray(data.a) || typeof data.q !== 'string' ||
          !data.a.every((t) => typeof t === 'string' && t.length <= 80)) {
        note(DAMAGED);
        return null;
      }
      if (data.q !== quizId) {
        note(OTHER_QUIZ);
        return null;
      }
      return data.a;
    }

    // Sends the board's state ({ right, max, answers }) when it changed, and commits.
    function record(state) {
      if (failed || finished) return;
      const data = JSON.stringify({ q: quizId, a: state.answers });
      const all = state.max > 0 && state.right === state.max;
      const key = data + '|' + state.right;
      if (key === sent) return;
      sent = key;
      let raw = state.right, max = state.max;
      if (max > v.scoreLimit) {
        raw = Math.round(100 * raw / max);
        max = 100;
      }
      const ok = set(v.raw, raw) && set(v.max, max) && set(v.min, 0) &&
        (version === '1.2'
          ? set('cmi.core.lesson_status', all ? 'passed' : 'incomplete')
          : set('cmi.score.scaled', max ? (raw / max).toFixed(4).replace(/\.?0+$/, '') : 0) &&
            set('cmi.completion_status', all ? 'completed' : 'incomplete') &&
            set('cmi.success_status', all ? 'passed' : 'unknown')) &&
        set(v.time, sessionTime(Date.now() - started, version));
      if (!ok) return;
      if (data.length <= v.dataLimit) {
        if (!set('cmi.suspend_data', data)) return;
      } else if (!tooLongNoted) {
        tooLongNoted = true;
        note(TOO_LONG);
      }
      call(v.commit, '');
    }

    // The last state, then the end of the session: suspended unless every answer is right, so
    // that the platform resumes it.
    function finish(state) {
      if (finished) return;
      record(state);
      finished = true;
      if (failed) return;
      const all = state.max > 0 && state.right === state.max;
      const done = version === '1.2' ? '' : 'normal';
      if (set(v.exit, all ? done : 'suspend') && set(v.time, sessionTime(Date.now() - started, version)))
        call(v.commit, '') && call(v.finish, '');
    }

    // Notes go to show(text) from now on, those made before it first.
    function onNote(show) {
      notify = show;
      notes.splice(0).forEach(show);
    }

    return { restore, record, finish, onNote };
  }

  return { connect, sessionTime };
})();
