// The quiz board in the browser: the one page library of the web edition's page (web/page.js) and
// the studio's preview. The quiz arrives as the executable stores it (compressed, maybe
// enciphered); the player's own core, compiled to WebAssembly, reads it and judges every answer,
// so the accepted answers never reach this script. Quiz texts are set as text, never as markup.
//
//   ZibelPage.loadCore(bytes)            the core module, instantiated (a promise)
//   ZibelPage.play(root, data, core, o)  draws and plays the quiz of `data` (the page's data block,
//                                        as `zibel html` writes it) inside root, which holds the
//                                        markup of web/page_body.html; o.ownDocument: the page is
//                                        the quiz's own (its title, answers kept in the browser
//                                        unless the quiz says remember = false); o.remember:
//                                        false keeps nothing in the browser; o.answers: the
//                                        answers to start with, by field (from 1), over those
//                                        kept; o.onChange(state): called once answers were
//                                        judged, with the board's state(); o.mediaUrls(j): the
//                                        blob: addresses {p, a, c} of question j's picture,
//                                        answer picture and clip, made and kept by the caller,
//                                        for a data block given without its media
// One core instance holds one quiz at a time: play() loads its quiz into the core it is given.
// ZibelPage.encode and decode convert texts to and from code page 1252 once a core is loaded.
const ZibelPage = (function () {
  'use strict';

  const UNPLAYABLE = 'Ce format ne peut pas être lu par le navigateur';

  // What the page knows of the player besides the quiz, from the first core loaded (zibel_facts):
  // the numbers its calls take and give, the board's limits, code page 1252.
  let facts = null;
  const toCp1252 = new Map();
  function readFacts(core) {
    const m = new Uint8Array(core.memory.buffer);
    let at = core.zibel_facts(), json = '';
    while (m[at] !== 0) json += String.fromCharCode(m[at++]);
    facts = JSON.parse(json);
    facts.cp1252High.forEach((u, i) => { if (u) toCp1252.set(u, 0x80 + i); });
  }

  // A text as the player's ANSI fields hold it: every character cp1252 cannot hold becomes "?".
  function encode(text) {
    const out = [];
    for (const ch of text) {
      const u = ch.codePointAt(0);
      if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) out.push(u);
      else out.push(toCp1252.get(u) || 0x3F);
    }
    return out;
  }

  function decode(bytes) {
    let s = '';
    for (const b of bytes) s += String.fromCharCode(b >= 0x80 && b < 0xA0 ? (facts.cp1252High[b - 0x80] || 0xFFFD) : b);
    return s;
  }

  function fromBase64(text) {
    const raw = atob(text || '');
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  const IMPORTS = {
    env: { emscripten_notify_memory_growth: () => {} },
    wasi_snapshot_preview1: { proc_exit: (code) => { throw new Error('exit ' + code); } },
  };

  function loadCore(bytes) {
    return WebAssembly.instantiate(bytes, IMPORTS).then(({ instance }) => {
      const core = instance.exports;
      if (core._initialize) core._initialize();
      if (!facts) readFacts(core);
      return core;
    });
  }

  function play(root, data, core, options) {
    const own = !!(options && options.ownDocument);
    // Kept in the browser between visits, unless the quiz is for computers that pupils share.
    const remember = own && data.remember !== 0 && !(options && options.remember === false);
    const onChange = options && options.onChange;
    function memory() { return new Uint8Array(core.memory.buffer); }
    function put(bytes) {
      const at = core.zibel_alloc(bytes.length + 1);
      const m = memory();
      m.set(bytes, at);
      m[at + bytes.length] = 0;
      return at;
    }
    function cString(at) {
      const m = memory();
      let end = at;
      while (m[end] !== 0) ++end;
      return m.slice(at, end);
    }
    function withText(text, call) {
      const at = put(encode(text));
      try { return call(at); } finally { core.zibel_free(at); }
    }
    function quizText(field, index) { return decode(cString(core.zibel_text(field, index || 0))); }

    function judge(j, slot, typed) { return withText(typed, (at) => core.zibel_judge(j, slot, at)); }
    function matches(j, slot, typed) { return withText(typed, (at) => core.zibel_matches(j, slot, at)) !== 0; }
    function verdictText(v) { return decode(cString(core.zibel_verdict_text(v))); }

    // The record of the page: what the player keeps in its controls.
    const quiz = { kind: 0, count: 0, slots: 1, hintLabels: false, hintWords: false, fieldCount: 0 };
    const fields = [];    // answer field n at index n
    const statuses = [];  // status label n, its verdict in .verdict
    const cells = [];     // cell j of a grid: { box, picture, hint, media, answerPicture }
    const solved = [];
    let allHintsShown = false;
    let building = true;
    let currentCell = 0;
    let storageKey = '';
    let progressName = 'zibel.txt';

    const $ = (id) => root.querySelector('#' + id);
    function element(tag, className, text) {
      const e = document.createElement(tag);
      if (className) e.className = className;
      if (text !== undefined) e.textContent = text;
      return e;
    }

    // Answer index n of slot s of question j, and back, as the board numbers its fields.
    function answerIndex(j, s) { return core.zibel_answer_index(j, s, quiz.slots); }
    function questionOfAnswer(n) { return core.zibel_question_of_answer(n, quiz.slots); }
    function slotOfAnswer(n) { return core.zibel_slot_of_answer(n, quiz.slots); }
    function fieldText(n) { return fields[n] ? fields[n].value : ''; }

    function showStatus(n, verdict) {
      const label = statuses[n];
      label.verdict = verdict;
      label.textContent = verdictText(verdict);
      const fill = core.zibel_verdict_fill(verdict);
      label.style.backgroundColor = fill < 0 ? '' : '#' + fill.toString(16).padStart(6, '0');
      label.classList.toggle('unanswered', fill < 0);
    }

    function setHintShown(j, shown) {
      const cell = cells[j];
      // A hidden label keeps its place, as the player's answer band keeps room for it.
      if (cell && cell.hint) cell.hint.classList.toggle('hint-off', !shown);
    }

    function everyStatusRight() {
      for (let n = 1; n < statuses.length; ++n)
        if (statuses[n] && statuses[n].verdict !== facts.verdict.right) return false;
      return true;
    }

    // Judges answer field n as the player's judge does, and acts on a changed verdict.
    function judgeField(n) {
      const j = questionOfAnswer(n);
      if (j < 1 || j > quiz.count || !statuses[n]) return;
      const verdict = judge(j, slotOfAnswer(n), fieldText(n));
      if (verdictText(verdict) === statuses[n].textContent) return;
      showStatus(n, verdict);
      if (!building) announce(n);

      const right = verdict === facts.verdict.right;
      let complete = right;
      for (let s = 1; complete && s <= quiz.slots; ++s)
        complete = matches(j, s, fieldText(answerIndex(j, s)));
      const effects = core.zibel_hint_effects(right ? 1 : 0, complete ? 1 : 0);
      if (effects & facts.hint.hide) setHintShown(j, false);
      if (effects & facts.hint.clearAll) allHintsShown = false;
      if (effects & facts.hint.solved) solved[j] = 1;
      if (effects & facts.hint.show) setHintShown(j, true);
      if (effects & facts.hint.reveal) revealAnswerPicture(j);
      if ((effects & facts.hint.text) && cells[j] && cells[j].hint) cells[j].hint.textContent = quizText(facts.text.hint, j);
      if ((effects & facts.hint.allWhenRight) && !allHintsShown && everyStatusRight()) {
        allHintsShown = true;
        for (let q = 1; q <= quiz.count; ++q) setHintShown(q, true);
      }
      if (!building) updateScore();
    }

    function announce(n) {
      const j = questionOfAnswer(n);
      const slot = quiz.slots === 2 && quiz.kind !== facts.kind.text ? ' (' + slotOfAnswer(n) + ')' : '';
      $('announce').textContent = 'Question ' + j + slot + ' : ' + statuses[n].textContent;
    }

    function updateScore() {
      let count = 0;
      for (let j = 1; j <= quiz.count; ++j) {
        let right = 0;
        for (let s = 1; s <= quiz.slots; ++s) {
          const label = statuses[answerIndex(j, s)];
          if (label && label.verdict === facts.verdict.right) ++right;
        }
        if (right === quiz.slots) ++count;
      }
      $('counter').textContent = decode(cString(core.zibel_score_text(count, quiz.count)));
      $('code').value = count > 0 ? quizText(facts.text.reward, count) : '';
      relayoutSolvedCells();
    }

    // Hiding solved cells: the core decides each cell's state; a hidden cell gives up its picture
    // and hint label, and the grid closes up around it.
    const cellStates = [];
    function relayoutSolvedCells() {
      if (quiz.kind !== facts.kind.picture) return;
      const n = quiz.count;
      const ints = (values) => {
        const at = core.zibel_alloc(4 * (n + 1));
        new Int32Array(core.memory.buffer, at, n + 1).set(values);
        return at;
      };
      const rows = Math.ceil(n / 3) + 1;
      const heights = [];
      for (let r = 0; r < rows; ++r) heights.push(cells[3 * r + 1] ? cells[3 * r + 1].rowHeight || 0 : 0);
      const rowsAt = core.zibel_alloc(4 * rows);
      new Int32Array(core.memory.buffer, rowsAt, rows).set(heights);
      const statesAt = ints(Array.from({ length: n + 1 }, (_, j) => cellStates[j] || 0));
      const solvedAt = ints(Array.from({ length: n + 1 }, (_, j) => solved[j] || 0));
      const nextAt = ints(new Array(n + 1).fill(0));
      core.zibel_next_cell_states(n, rowsAt, statesAt, solvedAt, $('hide').checked ? 1 : 0, nextAt);
      const next = Array.from(new Int32Array(core.memory.buffer, nextAt, n + 1));
      [rowsAt, statesAt, solvedAt, nextAt].forEach((at) => core.zibel_free(at));
      for (let j = 1; j <= n; ++j) {
        cellStates[j] = next[j];
        const closed = next[3 * Math.ceil(j / 3)] === facts.board.closesRow;  // the row's third cell closes it
        if (!cells[j]) continue;
        cells[j].element.classList.toggle('solved-hidden', next[j] !== 0);
        cells[j].element.classList.toggle('row-closed', closed);
      }
    }

    // Pictures: blob: addresses of the bytes the executable stores, restored where the nibbles of
    // every byte were exchanged.
    function pictureUrl(bytes64, exchanged) {
      if (!bytes64) return '';
      const bytes = fromBase64(bytes64);
      if (exchanged) {
        const at = put(bytes);
        core.zibel_restore_picture(at, bytes.length);
        bytes.set(memory().subarray(at, at + bytes.length));
        core.zibel_free(at);
      }
      return URL.createObjectURL(new Blob([bytes]));
    }

    // The size of a w x h picture fitted into a box, enlarged or reduced until one side meets it.
    function fit(w, h, boxWidth, boxHeight) {
      if (!w || !h) return { w: facts.board.pictureBox, h: 0 };
      const s = Math.min(boxWidth / w, boxHeight / h);
      return { w: Math.floor(w * s), h: Math.floor(h * s) };
    }

    function sizePicture(cell) {
      const img = cell.picture;
      if (!img.naturalWidth) return;
      const size = cell.showingAnswer
        ? fit(img.naturalWidth, img.naturalHeight, facts.board.pictureBox, cell.rowHeight || facts.board.pictureBox)
        : fit(img.naturalWidth, img.naturalHeight, facts.board.pictureBox, facts.board.pictureBox);
      img.width = size.w;
      img.height = size.h;
    }

    function revealAnswerPicture(j) {
      const cell = cells[j];
      if (quiz.kind !== facts.kind.picture || !cell || !cell.answerUrl) return;
      cell.showingAnswer = true;
      cell.picture.alt = 'Réponse de la question ' + j;
      if (!cell.box.contains(cell.picture)) cell.box.appendChild(cell.picture);
      cell.picture.src = cell.answerUrl;
    }

    function newField(n, label, text) {
      const input = element('input', 'answer');
      input.type = 'text';
      input.maxLength = facts.board.fieldLimit;
      input.autocomplete = 'off';
      input.spellcheck = false;
      input.id = 'answer-' + n;
      input.setAttribute('aria-label', label);
      input.setAttribute('aria-describedby', 'status-' + n);
      input.value = text;
      input.addEventListener('keydown', (e) => fieldKey(e, n));
      input.addEventListener('blur', () => { judgeField(n); keepAnswers(); });
      fields[n] = input;
      const status = element('span', 'status unanswered', '?');
      status.id = 'status-' + n;
      status.verdict = facts.verdict.unanswered;
      statuses[n] = status;
      return { input, status };
    }

    function fieldKey(e, n) {
      if (e.key === 'Enter') {
        e.preventDefault();
        judgeField(n);
        keepAnswers();
      } else if (e.key === 'F1') {
        // The field's text into every field not yet right.
        e.preventDefault();
        for (let m = 1; m < fields.length; ++m)
          if (fields[m] && !fields[m].hidden && statuses[m].verdict !== facts.verdict.right) {
            fields[m].value = fields[n].value;
            judgeField(m);
          }
        keepAnswers();
      } else if (e.key === 'F2') {
        e.preventDefault();
        saveProgress();
      }
    }

    function buildTextRow(j, first) {
      const row = element('div', 'row');
      row.appendChild(element('span', 'number', j + '.'));
      const question = quizText(facts.text.question, j);
      row.appendChild(element('span', 'question', question));
      // A text row holds one answer field, n = j, whatever the number of slots.
      const { input, status } = newField(j, j + '. ' + question, first(j));
      row.appendChild(input);
      row.appendChild(status);
      return row;
    }

    function buildGridCell(j, first, media) {
      const cell = { element: element('div', 'cell') };
      cells[j] = cell;
      const m = media[j] || {};
      // Addresses the caller keeps are the caller's to free.
      const given = options && options.mediaUrls ? options.mediaUrls(j) : null;
      cell.ownsUrls = !given;
      const box = element('div', 'picture-box');
      cell.box = box;
      if (quiz.kind === facts.kind.picture) {
        const img = element('img', 'picture');
        img.alt = 'Question ' + j;
        img.addEventListener('load', () => sizePicture(cell));
        cell.picture = img;
        cell.questionUrl = given ? given.p || '' : pictureUrl(m.p, m.pn);
        cell.answerUrl = given ? given.a || '' : pictureUrl(m.a, m.an);
        if (cell.questionUrl) box.appendChild(img);
      } else {
        const player = element(quiz.kind === facts.kind.video ? 'video' : 'audio', 'clip');
        player.preload = 'none';
        player.playsInline = true;
        cell.clipUrl = given ? given.c || ''
          : m.c ? URL.createObjectURL(new Blob([fromBase64(m.c)], { type: m.ct || '' })) : '';
        cell.media = player;
        box.appendChild(player);
        if (quiz.kind === facts.kind.audio) box.classList.add('audio');
        cell.note = element('p', 'clip-note', UNPLAYABLE);
        cell.note.hidden = true;
        player.addEventListener('error', () => { if (player.src) showUnplayable(cell); });
      }
      cell.element.appendChild(box);
      if (cell.note) cell.element.appendChild(cell.note);

      const answers = element('div', 'answers');
      answers.appendChild(element('span', 'number', j + '.'));
      if (quiz.kind !== facts.kind.picture) {
        const play = element('button', 'play', '▶');
        play.type = 'button';
        play.setAttribute('aria-label', 'Écouter la question ' + j);
        play.addEventListener('click', () => playClip(j));
        const stop = element('button', 'stop', '■');
        stop.type = 'button';
        stop.setAttribute('aria-label', 'Arrêter');
        stop.addEventListener('click', stopClip);
        const buttons = element('div', 'buttons');
        buttons.append(play, stop);
        answers.appendChild(buttons);
        cell.buttons = [play, stop];
        if (m.c && (m.u || !cell.media.canPlayType(m.ct || ''))) showUnplayable(cell);
      }
      const slotsBox = element('div', 'slots');
      const question = quizText(facts.text.question, j);
      for (let s = 1; s <= quiz.slots; ++s) {
        const n = answerIndex(j, s);
        const slotName = quiz.slots === 2 ? quizText(s === 1 ? facts.text.slot1 : facts.text.slot2) : '';
        const label = 'Question ' + j + (question ? ' : ' + question : '') + (slotName ? ' (' + slotName + ')' : '');
        const unused = s === 2 && core.zibel_slot_unused(j) !== 0;
        const { input, status } = newField(n, label, unused ? '-' : first(n));
        const line = element('div', 'slot');
        if (quiz.slots === 2) line.appendChild(element('span', 'slot-label', slotName));
        line.append(input, status);
        if (unused) { line.hidden = true; input.hidden = true; }
        slotsBox.appendChild(line);
      }
      answers.appendChild(slotsBox);
      cell.element.appendChild(answers);

      if (quiz.hintLabels) {
        const words = quiz.hintWords;
        cell.hint = element('div', 'hint', quizText(words ? facts.text.wordCount : facts.text.hint, j));
        cell.hint.classList.toggle('hint-off', !words);
        cell.element.appendChild(cell.hint);
      }
      return cell.element;
    }

    // A clip the browser cannot play (kept so by zibel html --keep-unplayable, or refused when
    // played) says so in its cell, and its buttons, which could do nothing, are off.
    function showUnplayable(cell) {
      cell.note.hidden = false;
      for (const button of cell.buttons || []) button.disabled = true;
    }

    // One clip plays at a time; play starts the clip anew, and every stop button stops the one that
    // plays.
    function playClip(j) {
      for (const cell of cells) if (cell && cell.media) { cell.media.pause(); }
      currentCell = j;
      const cell = cells[j];
      if (!cell || !cell.clipUrl) return;
      if (!cell.media.src) cell.media.src = cell.clipUrl;
      cell.media.currentTime = 0;
      const started = cell.media.play();
      if (started) started.catch(() => {});
    }

    function stopClip() {
      const cell = cells[currentCell];
      if (!cell || !cell.media) return;
      cell.media.pause();
      cell.media.currentTime = 0;
    }

    // Each row is as high as the tallest of its three question pictures, fitted into 260 x 260.
    function layOutPictures() {
      if (quiz.kind !== facts.kind.picture) return Promise.resolve();
      const sizes = [];
      const pending = [];
      for (let j = 1; j <= quiz.count; ++j) {
        const cell = cells[j];
        if (!cell || !cell.questionUrl) continue;
        const img = new Image();
        img.src = cell.questionUrl;
        pending.push(img.decode().then(() => { sizes[j] = fit(img.naturalWidth, img.naturalHeight, facts.board.pictureBox, facts.board.pictureBox); },
          () => {}));
      }
      return Promise.all(pending).then(() => {
        for (let r = 0; 3 * r + 1 <= quiz.count; ++r) {
          const row = [1, 2, 3].map((c) => 3 * r + c).filter((j) => cells[j]);
          const height = Math.max(0, ...row.map((j) => (sizes[j] ? sizes[j].h : 0)));
          for (const j of row) {
            cells[j].rowHeight = height;
            cells[j].box.style.height = height + 'px';
            if (cells[j].picture) sizePicture(cells[j]);
          }
        }
        relayoutSolvedCells();
      });
    }

    // Answers kept in the browser under the quiz's identity.
    function keepAnswers() {
      if (building) return;
      if (remember) {
        try {
          localStorage.setItem(storageKey, JSON.stringify(fields.map((f) => (f ? f.value : ''))));
        } catch (e) { /* storage refused (private mode, full): the answers stay on screen */ }
      }
      if (onChange) onChange(state());
    }

    // The answers by field (from 1; an unused slot's as ""), and how many of the fields in use
    // are right.
    function state() {
      const answers = [];
      let right = 0, max = 0;
      for (let n = 1; n <= quiz.fieldCount; ++n) {
        const used = fields[n] && !fields[n].hidden;
        answers.push(used ? fields[n].value : '');
        if (!used) continue;
        ++max;
        if (statuses[n].verdict === facts.verdict.right) ++right;
      }
      return { right, max, answers };
    }

    if (remember) window.addEventListener('pagehide', keepAnswers);

    function forgetAnswers() {
      try { localStorage.removeItem(storageKey); } catch (e) { /* no storage: nothing kept */ }
    }

    function keptAnswers() {
      if (!remember) {
        // What an earlier edition of this quiz kept goes, so that the next pupil does not get it.
        if (own) forgetAnswers();
        return () => '';
      }
      try {
        const kept = JSON.parse(localStorage.getItem(storageKey) || 'null');
        if (Array.isArray(kept)) return (n) => (typeof kept[n] === 'string' ? kept[n].slice(0, facts.board.fieldLimit) : '');
      } catch (e) { /* nothing kept, or something unreadable: start empty */ }
      return () => '';
    }

    // "Sauver": the answers as the player's progress file, one CR LF line per answer field.
    function progressBytes() {
      core.zibel_progress_begin();
      for (let n = 1; n <= quiz.fieldCount; ++n)
        withText(fieldText(n), (at) => core.zibel_progress_add(at));
      const at = core.zibel_progress_bytes();
      return memory().slice(at, at + core.zibel_progress_size());
    }

    function saveProgress() {
      keepAnswers();
      const url = URL.createObjectURL(new Blob([progressBytes()], { type: 'text/plain' }));
      const a = element('a');
      a.href = url;
      a.download = progressName;
      root.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
    }

    function showMessage(text) {
      const box = $('message');
      box.textContent = text;
      box.hidden = !text;
    }

    // A progress file as the player's reader takes it: a UTF-8 file (one that reads as UTF-8 and
    // holds more than ASCII) in code page 1252, and lines ended by LF alone ended by CR LF.
    function asProgressFile(bytes) {
      let text = null;
      if (bytes.some((b) => b >= 0x80)) {
        try { text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: false }).decode(bytes); } catch (e) { text = null; }
      }
      const cp1252 = text === null ? Array.from(bytes) : encode(text);
      const out = [];
      cp1252.forEach((b, i) => {
        if (b === 0x0A && cp1252[i - 1] !== 0x0D) out.push(0x0D);
        out.push(b);
      });
      return Uint8Array.from(out);
    }

    const PROGRESS_PROBLEMS = {
      [facts.progress.zeroByte]: 'un caractère nul',
      [facts.progress.longLine]: 'plus de ' + facts.board.fieldLimit + ' caractères',
      [facts.progress.loneBreak]: 'un retour chariot sans saut de ligne',
      [facts.progress.unended]: 'la dernière ligne n\'a pas de fin de ligne',
    };

    function loadProgress(file) {
      const bytes = asProgressFile(file);
      const at = put(bytes);
      try {
        const check = core.zibel_progress_check(at, bytes.length, quiz.fieldCount);
        const line = core.zibel_progress_problem_line();
        if (check in PROGRESS_PROBLEMS)
          return showMessage('Ce fichier de réponses est abîmé, ligne ' + line + ' : ' + PROGRESS_PROBLEMS[check] +
            '. Les réponses n\'ont pas changé.');
        if (check === facts.progress.otherQuiz)
          return showMessage('Ce fichier de réponses est celui d\'un autre quiz : il a ' + line + ' ligne' +
            (line === 1 ? '' : 's') + ' pour ' + quiz.fieldCount + ' réponses. Les réponses n\'ont pas changé.');
        for (let n = 1; n <= quiz.fieldCount; ++n) {
          if (!fields[n] || fields[n].hidden) continue;
          fields[n].value = decode(cString(core.zibel_progress_line(at, bytes.length, n - 1)));
        }
      } finally { core.zibel_free(at); }
      showMessage('');
      for (let n = 1; n <= quiz.fieldCount; ++n) judgeField(n);
      keepAnswers();
    }

    function buildHeader() {
      if (own) document.title = quizText(facts.text.title) || 'Zibel';
      $('title').textContent = quizText(facts.text.title);
      $('explanation').textContent = quizText(facts.text.explanation);
      $('author').textContent = quizText(facts.text.author);
      $('footer').textContent = quizText(facts.text.footer);
      const link = quizText(facts.text.link);
      const a = $('link');
      a.textContent = link;
      // Only a web address becomes a link.
      if (/^https?:\/\//i.test(link)) a.href = link;
      $('hide-box').hidden = quiz.kind !== facts.kind.picture;
      $('hide').addEventListener('change', relayoutSolvedCells);
      $('save').addEventListener('click', saveProgress);
      $('restart').addEventListener('click', restart);
      $('load').addEventListener('change', (e) => {
        const file = e.target.files[0];
        e.target.value = '';
        if (file) file.arrayBuffer().then((b) => loadProgress(new Uint8Array(b)));
      });
      const accent = core.zibel_number(facts.number.accent);
      const rgb = [accent >> 16 & 255, accent >> 8 & 255, accent & 255];
      root.classList.add(darkText(rgb) ? 'light-accent' : 'dark-accent');
      root.style.backgroundColor = 'rgb(' + rgb.join(',') + ')';
    }

    // Black or white text on the accent, whichever stands out more (WCAG contrast).
    function darkText(rgb) {
      const lin = rgb.map((c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4); });
      const l = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
      return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05);
    }

    function buildBoard(media, first) {
      const board = $('board');
      if (quiz.kind === facts.kind.text) {
        board.classList.add('text-rows');
        for (let j = 1; j <= quiz.count; ++j) board.appendChild(buildTextRow(j, first));
        quiz.fieldCount = quiz.count;
      } else {
        board.classList.add('grid');
        if (quiz.slots === 2) board.classList.add('two-slots');
        for (let j = 1; j <= quiz.count; ++j) board.appendChild(buildGridCell(j, first, media));
        quiz.fieldCount = quiz.count * quiz.slots;
      }
      for (let n = 1; n <= quiz.fieldCount; ++n) judgeField(n);
      // A picture not replaced by its answer while the restored answers were judged shows the question.
      for (let j = 1; j <= quiz.count; ++j)
        if (cells[j] && cells[j].picture && !cells[j].showingAnswer && cells[j].questionUrl)
          cells[j].picture.src = cells[j].questionUrl;
      building = false;
      updateScore();
    }

    // "Recommencer": after a confirmation, the board drawn anew with every field empty, the
    // counter at 0 and no code; nothing stays in the browser.
    let laidOut = null;
    function restart() {
      if (!window.confirm('Effacer toutes les réponses et recommencer ?')) return;
      if (own) forgetAnswers();
      releaseMedia();
      for (const list of [fields, statuses, cells, solved, cellStates]) list.length = 0;
      allHintsShown = false;
      currentCell = 0;
      building = true;
      $('board').replaceChildren();
      showMessage('');
      buildBoard(data.media || {}, () => '');
      laidOut = layOutPictures();
      const first = firstField();
      if (first) first.focus();
      if (onChange) onChange(state());
    }
    const firstField = () => fields.find((f) => f && !f.hidden);

    // Stops the clips and gives the blob: addresses of the pictures and clips back to the browser,
    // which otherwise keeps their bytes as long as the page lives.
    function releaseMedia() {
      for (const cell of cells) {
        if (!cell) continue;
        if (cell.media) cell.media.pause();
        if (!cell.ownsUrls) continue;
        for (const url of [cell.questionUrl, cell.answerUrl, cell.clipUrl]) if (url) URL.revokeObjectURL(url);
      }
    }

    progressName = new TextDecoder().decode(fromBase64(data.progress)) || progressName;
    storageKey = 'zibel:' + data.id;
    const blocks = [data.builtIn, data.package, data.codes].map(fromBase64);
    const at = blocks.map(put);
    const outcome = core.zibel_load(at[0], blocks[0].length, at[1], blocks[1].length, at[2], blocks[2].length);
    at.forEach((a) => core.zibel_free(a));
    quiz.kind = core.zibel_number(facts.number.kind);
    quiz.count = core.zibel_number(facts.number.count);
    quiz.slots = core.zibel_number(facts.number.slots) === 2 ? 2 : 1;
    quiz.hintLabels = core.zibel_number(facts.number.hintLabels) !== 0;
    quiz.hintWords = core.zibel_number(facts.number.hintWords) !== 0;
    buildHeader();
    if (outcome !== facts.load.ok) showMessage(decode(cString(core.zibel_load_message())));
    const given = options && options.answers;
    buildBoard(data.media || {}, given ? (n) => (typeof given[n - 1] === 'string' ? given[n - 1].slice(0, facts.board.fieldLimit) : '')
      : keptAnswers());
    laidOut = layOutPictures();

    return {
      // Lays out the picture rows once the pictures are decoded (a promise).
      laidOut,
      firstField,
      state,
      // A note for the player where the page's messages go.
      note: showMessage,
      // For a page that draws the quiz again (the studio's preview): frees this drawing's media.
      dispose: releaseMedia,
      // The verdict of typed texts for slots of the quiz, [question, slot, typed] each, and the
      // core's verdict for any pair of texts.
      judgeAnswers: (answers) => answers.map(([j, slot, typed]) => verdictText(judge(j, slot, typed))),
      judgePairs: (pairs) => pairs.map(([accepted, typed]) =>
        withText(accepted, (a) => withText(typed, (t) => verdictText(core.zibel_judge_pair(a, t))))),
    };
  }

  // A quiz that cannot open: the reason where the board would be, and an empty counter.
  function fail(root, text) {
    const box = root.querySelector('#message');
    box.textContent = text;
    box.hidden = false;
    root.querySelector('#counter').textContent = ' 0 / 0';
  }

  return { loadCore, play, fail, encode, decode, fromBase64 };
})();
