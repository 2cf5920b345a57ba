// Zibel Studio: the page where authors make, try and export a quiz, offline. The draft (quiz.toml
// and its media files) lives in the studio's core, the authoring tool compiled to WebAssembly
// (authoring/wasm/studio_core.h says every call); this script draws the form from it, hands it
// each edit, shows its warnings, and plays the quiz in the preview through the web edition's own
// page library (ZibelPage, web/page_library.js) and core. The author's files never leave the page.
(function () {
  'use strict';

  const STUDIO_CORE = '@STUDIO_WASM@';
  const PAGE_CORE = '@WASM@';
  const $ = (id) => document.getElementById(id);

  // Hint modes by their quiz.toml names: a short name for the list, and what the pupil sees, as
  // the guide says it (docs/guide-auteur.md), beside the guide's picture of the mode (made by
  // tools/screenshots.sh, carried as data: addresses).
  const HINT_MODES = {
    'none': ['Aucun indice', 'Le joueur ne voit que les questions : ni indice ni image de réponse.'],
    'answer-picture': ['Image de réponse', 'Quand le joueur trouve une question, son image est remplacée par l\'image de réponse que vous donnez.'],
    'hint-when-solved': ['Indice une fois trouvée', 'Quand le joueur trouve une question, son indice apparaît sous elle.'],
    'hint-and-picture-when-solved': ['Indice et image de réponse une fois trouvée', 'Quand le joueur trouve une question, son indice apparaît sous elle et son image est remplacée par l\'image de réponse. Un second indice peut être gardé dans le quiz : il n\'est jamais montré.'],
    'hints-when-all-solved': ['Tous les indices à la fin', 'Les indices restent cachés jusqu\'à ce que le joueur ait trouvé toutes les questions ; alors ils apparaissent tous.'],
    'word-count': ['Nombre de mots', 'Sous chaque question, le joueur voit en combien de mots est la réponse (« en 2 mots »).'],
    'hidden-hints': ['Indices cachés', 'Vous pouvez écrire deux indices par question : ils sont gardés dans le quiz, mais le joueur ne les voit jamais.'],
    'word-count-then-hint': ['Nombre de mots, puis indice', 'Sous chaque question, le joueur voit d\'abord en combien de mots est la réponse ; quand il la trouve, l\'indice prend sa place.'],
  };
  const HINT_PICTURES = JSON.parse('@HINT_PICTURES@');
  const BAD_PICTURE = 'Cette image ne peut pas être montrée : le fichier est abîmé, ou ce n\'est pas une image BMP, '
    + 'JPEG, GIF ou PNG. Donnez-en une autre ou retirez-la ; le reste du quiz est gardé.';
  const KINDS = { text: 'Texte', picture: 'Images', audio: 'Sons', video: 'Vidéos' };
  const ZIP_MESSAGES = {
    1: 'Ce fichier n\'est pas une archive .zip, ou elle est incomplète.',
    2: 'Cette archive .zip est abîmée.',
    3: 'Cette archive .zip contient beaucoup trop de fichiers pour un quiz (plus de 10 000) : elle n\'a pas été ouverte.',
    4: 'Cette archive .zip annonce bien plus de données qu\'un quiz n\'en contient (plus de 512 Mo) : elle n\'a pas été ouverte.',
    5: 'Cette archive .zip contient un fichier qui sortirait de son dossier (« ../ » ou chemin absolu) : elle n\'a pas été ouverte.',
    6: 'Cette archive .zip est protégée par un mot de passe.',
    7: 'Cette archive .zip est compressée d\'une façon que le studio ne lit pas (seules « stockée » et « deflate » le sont).',
    100: 'Cette archive .zip ne contient pas de fichier quiz.toml.',
    101: 'Cette archive .zip contient plusieurs quiz.toml dans des dossiers différents : ouvrez-en un seul.',
  };

  // The studio's core (web/studio_core.js), and its output as text and JSON.
  let core = null;
  const call = (name, ...args) => core.call(name, ...args);
  const output = () => core.output();
  const outputText = () => core.text();
  const outputJson = () => core.json();
  function diagnostics() { call('diagnostics'); return outputJson(); }

  function fromBase64(text) { return ZibelPage.fromBase64(text); }

  // --- State -----------------------------------------------------------------------------------

  let facts = null;
  let draft = null;
  let pageCore = null;
  let playerReady = false;
  let checksTimer = 0;
  let openings = 0;
  let previewBoard = null;  // the preview's drawing, whose media go when it is drawn again
  let thumbnails = [];      // the blob: addresses of the form's thumbnails
  let history = null;       // undo and redo (web/studio_history.js)
  let autosave = null;      // the draft in the browser's storage (web/studio_autosave.js)

  const mediaUrls = new Map();  // the preview's blob: address of each media file, by its name

  // A media file's blob: address for the preview, made once until the file changes.
  function mediaUrl(name) {
    if (!name) return '';
    const clean = name.replace(/^(\.\/)+/, '');
    if (!mediaUrls.has(clean)) {
      if (call('file_get', clean) !== 0) return '';
      mediaUrls.set(clean, URL.createObjectURL(new Blob([output()])));
    }
    return mediaUrls.get(clean);
  }

  // Forgets the address of one file given anew, or of every file when the draft is replaced.
  function forgetMedia(name) {
    for (const [n, url] of mediaUrls) {
      if (name !== undefined && n !== name) continue;
      mediaUrls.delete(n);
      URL.revokeObjectURL(url);
    }
  }

  function showMessage(text) {
    const box = $('studio-message');
    box.textContent = text || '';
    box.hidden = !text;
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function baseName() {
    const name = $('studio-name').value.trim().replace(/[\\/:*?"<>|]/g, '_');
    return name || 'quiz';
  }

  function stem(fileName) { return fileName.replace(/\.[^.]*$/, ''); }

  // --- Opening ---------------------------------------------------------------------------------

  async function openFiles(list) {
    const chosen = Array.from(list);
    if (chosen.length === 0) return;
    showMessage('');
    if (chosen.length === 1 && /\.exe$/i.test(chosen[0].name)) {
      const bytes = new Uint8Array(await chosen[0].arrayBuffer());
      const result = call('open_exe', bytes, chosen[0].name);
      if (result !== 0) {
        return showMessage(result === 2
          ? 'Les codes de récompense de ce quiz ne se lisent pas : le studio ne l\'ouvre pas, une source sans eux ferait un autre quiz.'
          : 'Ce fichier .exe n\'est pas un quiz Zibel, ou il est abîmé : ' + outputText());
      }
      $('studio-name').value = stem(chosen[0].name);
    } else if (chosen.length === 1 && /\.zip$/i.test(chosen[0].name)) {
      const bytes = new Uint8Array(await chosen[0].arrayBuffer());
      const result = call('open_zip', bytes);
      if (result !== 0) {
        const entry = outputText();
        return showMessage((ZIP_MESSAGES[result] || 'Cette archive .zip ne s\'ouvre pas.') + (entry ? ' (' + entry + ')' : ''));
      }
      $('studio-name').value = stem(chosen[0].name);
    } else {
      // Loose files, or a folder's files by their path inside it: the quiz is the folder that
      // holds quiz.toml, its files named below it (images/paris.png), as an archive's are.
      const paths = chosen.map((f) => f.webkitRelativePath || f.name);
      const sources = paths.filter((p) => p === 'quiz.toml' || p.endsWith('/quiz.toml'));
      if (sources.length === 0)
        return showMessage(chosen[0].webkitRelativePath
          ? 'Ce dossier ne contient pas de fichier quiz.toml : choisissez le dossier d\'un quiz.'
          : 'Parmi ces fichiers il n\'y a pas de quiz.toml : ouvrez un quiz .exe, une archive .zip, ou quiz.toml avec ses images et ses sons.');
      if (sources.length > 1)
        return showMessage('Ce dossier contient plusieurs quiz.toml dans des dossiers différents : choisissez le dossier d\'un seul quiz.');
      const top = sources[0].slice(0, -'quiz.toml'.length);
      const named = [];
      chosen.forEach((file, i) => { if (paths[i].startsWith(top)) named.push({ file, name: paths[i].slice(top.length) }); });
      if (named.length > facts.max_files)
        return showMessage('Ce dossier contient beaucoup trop de fichiers pour un quiz (plus de 10 000) : il n\'a pas été ouvert.');
      if (named.reduce((sum, n) => sum + n.file.size, 0) > facts.max_bytes)
        return showMessage('Ce dossier contient bien plus de données qu\'un quiz n\'en contient (plus de 512 Mo) : il n\'a pas été ouvert.');
      const contents = await Promise.all(named.map((n) => n.file.arrayBuffer()));
      call('files_clear');
      named.forEach((n, i) => call('file_put', n.name, new Uint8Array(contents[i])));
      $('studio-name').value = top ? top.slice(0, -1).split('/').pop() : 'quiz';
    }
    forgetMedia();
    changed('files');
    refresh(true);
  }

  // --- The form --------------------------------------------------------------------------------

  function element(tag, attributes, text) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes || {})) {
      if (k === 'className') e.className = v; else e.setAttribute(k, v);
    }
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // An edit of one field; the core writes quiz.toml anew. kind 'files' when media came with it.
  function edit(key, index, value, field, kind) {
    const result = call('edit', key, index, String(value));
    const note = field && field.parentElement.querySelector('.studio-field-error');
    if (note) {
      note.textContent = result === 2 ? 'Ce texte ne peut pas être gardé : ' + outputText() : '';
      note.hidden = result !== 2;
    }
    if (result === 0) changed(kind || 'field', key + ' ' + index);
    return result === 0;
  }

  // After every edit of the draft: a step to undo, and the draft into the browser's storage.
  function changed(kind, key) {
    history.record(kind, key, $('studio-name').value);
    saveDraft(history.current());
    showHistory();
  }

  function saveDraft(step, exported) {
    // For scripts and tests: "true" once the browser's storage holds the draft as it is.
    document.documentElement.dataset.autosaved = 'pending';
    if (exported) autosave.exported(step); else autosave.changed(step);
  }

  function showHistory() {
    $('studio-undo').disabled = !history.canUndo();
    $('studio-redo').disabled = !history.canRedo();
  }

  function travel(move) {
    if (!move) return;
    const [step, leaving] = move;
    StudioHistory.put(core, step, leaving);
    forgetMedia();  // a file given back may hold other bytes under the same name
    $('studio-name').value = step.name;
    saveDraft(step);
    showHistory();
    refresh(true);
  }

  function textField(box, id, label, value, key, index, multiline) {
    const row = element('div', { className: 'studio-field' });
    row.appendChild(element('label', { for: id }, label));
    const input = element(multiline ? 'textarea' : 'input', { id, className: 'studio-input' });
    if (multiline) input.rows = 2;
    input.value = value || '';
    input.dataset.key = key;
    input.dataset.index = index;
    input.addEventListener('input', () => { if (edit(key, index, input.value, input)) afterKeystroke(); });
    row.appendChild(input);
    const error = element('span', { className: 'studio-field-error', role: 'alert' });
    error.hidden = true;
    row.appendChild(error);
    row.appendChild(element('ul', { className: 'studio-field-warnings', 'data-key': key, 'data-index': index }));
    box.appendChild(row);
    return input;
  }

  function choiceField(box, id, label, value, choices, key, described) {
    const row = element('div', { className: 'studio-field' });
    row.appendChild(element('label', { for: id }, label));
    const select = element('select', { id, className: 'studio-input' });
    for (const [v, text] of choices) {
      const option = element('option', { value: v }, text);
      if (v === value) option.selected = true;
      select.appendChild(option);
    }
    select.addEventListener('change', () => { if (edit(key, 0, select.value, select)) refresh(true); });
    row.appendChild(select);
    if (described) row.appendChild(element('p', { className: 'studio-help', id: id + '-help' }, described(value)));
    row.appendChild(element('span', { className: 'studio-field-error', role: 'alert', hidden: '' }));
    row.appendChild(element('ul', { className: 'studio-field-warnings', 'data-key': key, 'data-index': 0 }));
    box.appendChild(row);
    return select;
  }

  function hintTexts() {
    const mode = facts.hint_modes.find((m) => m.name === draft.hint_mode);
    return mode ? mode.hint_texts : 0;
  }

  function renderHeader(form) {
    const box = element('fieldset', { className: 'studio-header-fields' });
    box.appendChild(element('legend', {}, 'Le quiz'));
    choiceField(box, 'studio-kind', 'Sorte de quiz', draft.kind, facts.kinds.map((k) => [k, KINDS[k] || k]), 'kind');
    textField(box, 'studio-title', 'Titre', draft.title, 'title', 0);
    textField(box, 'studio-author', 'Auteur', draft.author, 'author', 0);
    textField(box, 'studio-explanation', 'Explication', draft.explanation, 'explanation', 0);
    choiceField(box, 'studio-slots', 'Réponses par question', String(draft.slots), [['1', 'une'], ['2', 'deux']], 'slots');
    if (draft.slots === 2) {
      textField(box, 'studio-slot-label-1', 'Nom de la première réponse', draft.slot_labels[0], 'slot_label_1', 0);
      textField(box, 'studio-slot-label-2', 'Nom de la seconde réponse', draft.slot_labels[1], 'slot_label_2', 0);
    }
    const hintMode = choiceField(box, 'studio-hint-mode', 'Indices', draft.hint_mode,
      facts.hint_modes.map((m) => [m.name, HINT_MODES[m.name] ? HINT_MODES[m.name][0] : m.name]), 'hint_mode',
      (mode) => (HINT_MODES[mode] ? HINT_MODES[mode][1] : '')
        + (draft.kind === 'text' ? ' Un quiz de texte ne montre pas d\'indices.' : ''));
    hintMode.setAttribute('aria-describedby', 'studio-hint-mode-help');
    if (HINT_PICTURES[draft.hint_mode]) {
      const picture = element('img', { id: 'studio-hint-mode-picture', className: 'studio-hint-picture',
        src: HINT_PICTURES[draft.hint_mode],
        alt: 'Un quiz d\'images en mode « ' + HINT_MODES[draft.hint_mode][0] + ' » : la première forme est trouvée, la deuxième a reçu une mauvaise réponse.' });
      picture.title = picture.alt;
      hintMode.parentElement.querySelector('.studio-help').after(picture);
    }

    const colourRow = element('div', { className: 'studio-field' });
    colourRow.appendChild(element('label', { for: 'studio-colour' }, 'Couleur'));
    const colour = element('input', { id: 'studio-colour', type: 'color', className: 'studio-colour' });
    colour.value = draft.colour.toLowerCase();
    colour.addEventListener('input', () => { if (edit('colour', 0, colour.value.toUpperCase(), colour)) afterKeystroke(); });
    colourRow.appendChild(colour);
    colourRow.appendChild(element('span', { className: 'studio-field-error', role: 'alert', hidden: '' }));
    box.appendChild(colourRow);

    const cipherRow = element('div', { className: 'studio-field studio-check' });
    const cipher = element('input', { id: 'studio-enciphered', type: 'checkbox' });
    cipher.checked = draft.enciphered;
    cipher.addEventListener('change', () => { if (edit('enciphered', 0, cipher.checked ? 'true' : 'false', cipher)) afterKeystroke(); });
    cipherRow.appendChild(cipher);
    cipherRow.appendChild(element('label', { for: 'studio-enciphered' }, 'Chiffrer le quiz (les réponses ne se lisent pas dans le fichier)'));
    box.appendChild(cipherRow);

    const rememberRow = element('div', { className: 'studio-field studio-check' });
    const remember = element('input', { id: 'studio-remember', type: 'checkbox' });
    remember.checked = draft.remember;
    remember.addEventListener('change', () => { if (edit('remember', 0, remember.checked ? 'true' : 'false', remember)) afterKeystroke(); });
    rememberRow.appendChild(remember);
    rememberRow.appendChild(element('label', { for: 'studio-remember' }, 'La page web garde les réponses dans le navigateur (à décocher pour un ordinateur que des élèves partagent)'));
    box.appendChild(rememberRow);

    const rewards = element('fieldset', { className: 'studio-rewards' });
    rewards.appendChild(element('legend', {}, 'Codes de récompense (le code k s\'affiche quand k questions sont trouvées)'));
    // The findings about the codes as a whole ("rewards: ..."), above the codes.
    rewards.appendChild(element('ul', { className: 'studio-field-warnings', 'data-key': 'rewards', 'data-index': 0 }));
    const count = Math.min(draft.rewards.length + 1, Math.max(draft.questions.length, draft.rewards.length));
    for (let k = 1; k <= count; ++k)
      textField(rewards, 'studio-reward-' + k, 'Score ' + k, draft.rewards[k - 1] || '', 'reward', k);
    // A code typed into the last field shown brings the next score's field, without a redraw
    // that would take the field from under the keys.
    rewards.addEventListener('input', (e) => {
      const shown = rewards.querySelectorAll('input').length;
      if (e.target.id !== 'studio-reward-' + shown || !e.target.value || shown >= draft.questions.length) return;
      textField(rewards, 'studio-reward-' + (shown + 1), 'Score ' + (shown + 1), '', 'reward', shown + 1);
    });
    box.appendChild(rewards);
    form.appendChild(box);
  }

  function mediaField(box, j, key, label, name, accept) {
    const row = element('div', { className: 'studio-field studio-media' });
    const id = 'studio-q' + j + '-' + key;
    row.appendChild(element('label', { for: id }, label));
    const input = element('input', { id, type: 'file', accept, className: 'studio-input' });
    const take = async (file) => {
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      const name = freeName(file.name, bytes);
      call('file_put', name, bytes);
      forgetMedia(name);
      if (edit(key, j, name, input, 'files')) refresh(true);
    };
    input.addEventListener('change', () => take(input.files[0]));
    // A file dropped onto the field's row takes its place, as one picked would.
    row.addEventListener('dragover', (e) => { e.preventDefault(); row.classList.add('studio-drop'); });
    row.addEventListener('dragleave', () => row.classList.remove('studio-drop'));
    row.addEventListener('drop', (e) => {
      e.preventDefault();
      row.classList.remove('studio-drop');
      take(e.dataTransfer.files[0]);
    });
    row.appendChild(input);
    if (name) {
      row.appendChild(element('span', { className: 'studio-media-name' }, name));
      const remove = element('button', { type: 'button', className: 'studio-small studio-remove', id: id + '-remove', 'aria-label': 'Retirer ' + name + ' de la question ' + j }, 'Retirer');
      remove.addEventListener('click', () => { if (edit(key, j, '', input, 'files')) refresh(true); });
      row.appendChild(remove);
      if (key !== 'clip' && call('file_get', name) === 0) {
        const img = element('img', { className: 'studio-thumbnail', alt: name });
        img.src = URL.createObjectURL(new Blob([output()]));
        thumbnails.push(img.src);
        row.appendChild(img);
      }
    }
    row.appendChild(element('span', { className: 'studio-field-error', role: 'alert', hidden: '' }));
    row.appendChild(element('ul', { className: 'studio-field-warnings', 'data-key': key, 'data-index': j }));
    box.appendChild(row);
  }

  // The draft's name for a file the author gives: its own, unless the draft holds other bytes
  // under it (two pictures called image.png from two folders), then image-2.png, image-3.png ...
  function freeName(name, bytes) {
    const dot = name.lastIndexOf('.');
    const stemPart = dot > 0 ? name.slice(0, dot) : name;
    const extension = dot > 0 ? name.slice(dot) : '';
    for (let n = 1; ; ++n) {
      const candidate = n === 1 ? name : stemPart + '-' + n + extension;
      if (call('file_get', candidate) !== 0) return candidate;
      const held = output();
      if (held.length === bytes.length && held.every((b, i) => b === bytes[i])) return candidate;
    }
  }

  function questionButton(box, id, text, label, keys, action) {
    const b = element('button', { type: 'button', id, className: 'studio-small', 'aria-label': label,
      title: label + ' (' + keys[0] + ')', 'aria-keyshortcuts': keys[1] }, text);
    b.addEventListener('click', action);
    box.appendChild(b);
  }

  // The shortcuts of a question's fieldset, shown in the page (studio.html) and on its buttons:
  // the key, the operation, and the question that takes the focus afterwards.
  const QUESTION_KEYS = [
    { key: 'ArrowUp', shift: false, op: 'move', to: (j) => j - 1, shown: ['Alt+↑', 'Alt+ArrowUp'] },
    { key: 'ArrowDown', shift: false, op: 'move', to: (j) => j + 1, shown: ['Alt+↓', 'Alt+ArrowDown'] },
    { key: 'ArrowDown', shift: true, op: 'duplicate', to: (j) => j + 1, shown: ['Alt+Maj+↓', 'Alt+Shift+ArrowDown'] },
    { key: 'Insert', shift: false, op: 'insert', to: (j) => j + 1, shown: ['Alt+Inser', 'Alt+Insert'] },
    { key: 'Delete', shift: false, op: 'remove', to: (j) => j, shown: ['Alt+Suppr', 'Alt+Delete'] },
  ];
  const OP_DONE = {
    move: (j, to) => 'Question ' + j + ' déplacée : elle est maintenant la question ' + to + '.',
    duplicate: (j, to) => 'Question ' + j + ' dupliquée : la copie est la question ' + to + '.',
    insert: (j, to) => 'Question ' + to + ' ajoutée.',
    remove: (j) => 'Question ' + j + ' supprimée.',
  };

  // One operation on question j; the focus goes to the same field of the question it concerns
  // afterwards (the moved one, the copy, the one after a removed question), else to its first
  // field, else to "Ajouter une question". Ctrl+Z undoes it, like any edit.
  function questionOp(op, j, field) {
    const shortcut = QUESTION_KEYS.find((k) => k.op === op);
    const to = op === 'move' ? field.to : shortcut.to(j);
    if (call('question', op, op === 'insert' ? to : j, op === 'move' ? to : 0) !== 0) return;
    changed('source');
    refresh(true);
    const count = draft.questions.length;
    const target = Math.min(to, count);
    const name = op === 'insert' ? '' : field.name;
    const box = $('studio-q' + target);
    const focus = (name && $('studio-q' + target + '-' + name))
      || (box && box.querySelector('input, textarea, select')) || $('studio-add-question');
    focus.focus();
    $('studio-announce').textContent = OP_DONE[op](j, to) + ' Ctrl+Z annule.';
  }

  // The field of question j that has the focus, without its question's prefix.
  function focusedField(j) {
    const id = document.activeElement ? document.activeElement.id : '';
    const prefix = 'studio-q' + j + '-';
    return id.startsWith(prefix) ? id.slice(prefix.length) : '';
  }

  function renderQuestion(form, q, j) {
    const box = element('fieldset', { className: 'studio-question', id: 'studio-q' + j });
    box.appendChild(element('legend', {}, 'Question ' + j));
    const count = draft.questions.length;
    box.addEventListener('keydown', (e) => {
      if (!e.altKey || e.ctrlKey || e.metaKey) return;
      const shortcut = QUESTION_KEYS.find((k) => k.key === e.key && k.shift === e.shiftKey);
      if (!shortcut) return;
      e.preventDefault();
      const to = shortcut.to(j);
      if (shortcut.op === 'move' && (to < 1 || to > count)) return;
      questionOp(shortcut.op, j, { name: focusedField(j), to });
    });
    const tools = element('div', { className: 'studio-question-tools' });
    const button = (name, op, to, text, label) => {
      const shortcut = QUESTION_KEYS.find((k) => k.op === op && k.to(j) === to);
      questionButton(tools, 'studio-q' + j + '-' + name, text, label + ' ' + j, shortcut.shown,
        () => questionOp(op, j, { name: focusedField(j), to }));
    };
    if (j > 1) button('up', 'move', j - 1, '↑', 'Monter la question');
    if (j < count) button('down', 'move', j + 1, '↓', 'Descendre la question');
    button('duplicate', 'duplicate', j + 1, 'Dupliquer', 'Dupliquer la question');
    button('remove', 'remove', j, 'Supprimer', 'Supprimer la question');
    box.appendChild(tools);
    if (draft.kind === 'text') textField(box, 'studio-q' + j + '-text', 'Question', q.text, 'text', j);
    if (draft.kind === 'picture') {
      mediaField(box, j, 'picture', 'Image', q.picture, 'image/*');
      // Also shown when another mode left one behind, which the quiz would carry unseen.
      if (draft.hint_mode === 'answer-picture' || draft.hint_mode === 'hint-and-picture-when-solved' || q.answer_picture)
        mediaField(box, j, 'answer_picture', 'Image de réponse', q.answer_picture, 'image/*');
    }
    if (draft.kind === 'audio' || draft.kind === 'video')
      mediaField(box, j, 'clip', draft.kind === 'audio' ? 'Son' : 'Vidéo', q.clip,
        (draft.kind === 'audio' ? 'audio/*' : 'video/*') + ',.mid,.midi,.wmv,.avi,.mpg,.mpeg');
    const answer = textField(box, 'studio-q' + j + '-answer', draft.slots === 2 ? (draft.slot_labels[0] || 'Réponse 1') : 'Réponse', q.answer, 'answer', j);
    if (draft.slots === 2)
      textField(box, 'studio-q' + j + '-second-answer', (draft.slot_labels[1] || 'Réponse 2') + ' (« - » : pas de seconde réponse)', q.second_answer, 'second_answer', j);
    if (hintTexts() >= 1) textField(box, 'studio-q' + j + '-hint', 'Indice', q.hint, 'hint', j, true);
    if (hintTexts() === 2) textField(box, 'studio-q' + j + '-second-hint', 'Second indice (gardé, jamais montré)', q.second_hint, 'second_hint', j, true);

    // "Essayer": the verdict that the player gives to a typed answer.
    const tryRow = element('div', { className: 'studio-field studio-try' });
    tryRow.appendChild(element('label', { for: 'studio-q' + j + '-try' }, 'Essayer'));
    const typed = element('input', { id: 'studio-q' + j + '-try', className: 'studio-input' });
    const verdict = element('output', { className: 'studio-verdict', for: 'studio-q' + j + '-try', 'aria-live': 'polite' });
    typed.addEventListener('input', () => {
      call('judge', answer.value, typed.value);
      const v = outputJson();
      verdict.textContent = typed.value ? v.verdict : '';
      verdict.style.backgroundColor = typed.value && v.fill ? v.fill : '';
    });
    tryRow.append(typed, verdict);
    box.appendChild(tryRow);
    box.appendChild(element('ul', { className: 'studio-slips', 'data-index': j }));
    form.appendChild(box);
  }

  function renderForm() {
    const form = $('studio-form');
    const focused = document.activeElement && document.activeElement.id;
    form.replaceChildren();
    thumbnails.forEach((url) => URL.revokeObjectURL(url));
    thumbnails = [];
    renderHeader(form);
    draft.questions.forEach((q, i) => renderQuestion(form, q, i + 1));
    const add = element('button', { type: 'button', id: 'studio-add-question', className: 'studio-button' }, 'Ajouter une question');
    add.disabled = draft.questions.length >= facts.max_questions;
    add.title = 'Ajouter une question à la fin (dans une question, Alt+Inser en ajoute une après elle)';
    add.addEventListener('click', () => questionOp('insert', draft.questions.length, { name: '' }));
    form.appendChild(add);
    if (focused && $(focused)) $(focused).focus();
  }

  // --- Warnings, exports, preview --------------------------------------------------------------

  function frenchCount(n, one, many) { return n + ' ' + (n === 1 ? one : many); }

  function showFindings(found, slips) {
    const list = $('studio-warnings');
    list.replaceChildren();
    document.querySelectorAll('.studio-field-warnings, .studio-slips').forEach((u) => u.replaceChildren());
    for (const d of found.list) {
      const text = (d.error ? 'Erreur : ' : 'Avertissement : ') + d.text;
      const item = element('li', { className: d.error ? 'studio-error' : 'studio-warning' }, text);
      list.appendChild(item);
      const key = d.field === 'second_answer' || d.field === 'answer' || d.field === 'hint' || d.field === 'second_hint'
        || d.field === 'picture' || d.field === 'answer_picture' || d.field === 'clip' || d.field === 'text'
        || d.question === 0 ? d.field : '';
      const beside = key && document.querySelector('.studio-field-warnings[data-key="' + key + '"][data-index="' + d.question + '"]');
      if (beside && d.error && (key === 'picture' || key === 'answer_picture'))
        beside.appendChild(element('li', { className: 'studio-error studio-french' }, BAD_PICTURE));
      if (beside) beside.appendChild(element('li', { className: item.className }, d.text));
    }
    if (found.list.length === 0) list.appendChild(element('li', { className: 'studio-none' }, 'Aucun avertissement.'));
    for (const a of slips) {
      const box = document.querySelector('.studio-slips[data-index="' + a.question + '"]');
      if (!box || a.field !== 'answer') continue;
      for (const s of a.slips)
        box.appendChild(element('li', {}, '« ' + s.typed + ' » → ' + s.verdict));
    }
    const blocked = found.errors > 0;
    const reason = blocked ? 'Le quiz ne peut pas être exporté tant qu\'il a ' + frenchCount(found.errors, 'erreur', 'erreurs') + ' (voir les avertissements).' : '';
    $('studio-blocked').textContent = reason;
    $('studio-blocked').hidden = !blocked;
    $('studio-export-html').disabled = blocked;
    $('studio-export-exe').disabled = blocked || !playerReady;
  }

  function showPreview() {
    const note = $('studio-preview-note');
    if (call('preview', baseName()) !== 0) {
      note.textContent = 'L\'aperçu montre le dernier état sans erreur du quiz.';
      note.hidden = false;
      return;
    }
    note.hidden = true;
    const data = outputJson();
    const root = $('studio-preview');
    const fresh = root.cloneNode(false);
    fresh.appendChild($('studio-page-body').content.cloneNode(true));
    root.replaceWith(fresh);
    fresh.addEventListener('click', selectFromPreview);
    if (previewBoard) previewBoard.dispose();
    const q = (j) => draft.questions[j - 1] || {};
    previewBoard = ZibelPage.play(fresh, data, pageCore, {
      mediaUrls: (j) => ({ p: mediaUrl(q(j).picture), a: mediaUrl(q(j).answer_picture), c: mediaUrl(q(j).clip) }),
    });
  }

  // A click on a question of the preview selects it in the form: its fieldset marked and in view,
  // its first text field focused, unless the click was in one of the preview's own answer fields.
  function selectFromPreview(e) {
    const item = e.target.closest('.row, .cell');
    if (!item || !item.parentElement) return;
    const j = Array.prototype.indexOf.call(item.parentElement.children, item) + 1;
    const box = $('studio-q' + j);
    if (!box) return;
    document.querySelectorAll('.studio-question.studio-selected').forEach((q) => q.classList.remove('studio-selected'));
    box.classList.add('studio-selected');
    box.scrollIntoView({ block: 'nearest' });
    const first = box.querySelector('input:not([type=file]), textarea');
    if (first && !(e.target.closest('input'))) first.focus({ preventScroll: true });
  }

  // Reads the draft again, and draws the form anew when asked or when its questions changed in
  // number.
  function readDraft(redraw) {
    if (call('draft') !== 0) {
      draft = null;
      $('studio-form').replaceChildren();
      showMessage('Ce quiz n\'a pas de quiz.toml.');
      return false;
    }
    const before = draft;
    draft = outputJson();
    if (redraw || !before || before.questions.length !== draft.questions.length) renderForm();
    return true;
  }

  // The checks of zibel build and zibel check, beside their fields and in the list.
  function showChecks() {
    call('check');
    const slips = outputJson();  // the typical slips of each answer
    showFindings(diagnostics(), slips);
  }

  // For scripts and tests: html[data-previews] counts the previews drawn, html[data-refreshes]
  // the times that the page caught up with the draft, checks included.
  function counted(name) {
    const data = document.documentElement.dataset;
    data[name] = String(Number(data[name] || 0) + 1);
  }

  // Everything at once: after an opening, a question added or moved, a choice, an undo, and
  // before each download.
  function refresh(redraw) {
    clearTimeout(checksTimer);
    if (!readDraft(redraw)) return;
    showChecks();
    showPreview();
    counted('previews');
    counted('refreshes');
  }

  // After a keystroke: the preview at once, before the browser draws the page again, so that it
  // keeps up with the typing; the checks, which take longer on a large quiz and are read rather
  // than watched, once the keys have paused for CHECKS_PAUSE ms.
  const CHECKS_PAUSE = 300;
  function afterKeystroke() {
    if (readDraft(false)) showPreview();
    counted('previews');
    clearTimeout(checksTimer);
    checksTimer = setTimeout(() => {
      if (draft) showChecks();
      counted('refreshes');
    }, CHECKS_PAUSE);
  }

  // Every export checks the draft again first, so that a change still waiting is never left out.
  function exportExe() {
    refresh(false);
    if (call('export_exe') !== 0) return showMessage('Le quiz ne peut pas être écrit : ' + diagnostics().list.map((d) => d.text).join(' ; '));
    download(output(), baseName() + '.exe', 'application/vnd.microsoft.portable-executable');
    saveDraft(history.current(), true);
  }

  function exportHtml() {
    refresh(false);
    if (call('export_html', baseName()) !== 0) return showMessage('La page ne peut pas être écrite : ' + diagnostics().list.map((d) => d.text).join(' ; '));
    download(output(), baseName() + '.html', 'text/html');
    saveDraft(history.current(), true);
  }

  function saveZip() {
    refresh(false);
    if (call('export_zip') !== 0) return showMessage('La source ne peut pas être enregistrée.');
    download(output(), baseName() + '.zip', 'application/zip');
    saveDraft(history.current(), true);
  }

  // --- Start -----------------------------------------------------------------------------------

  function start() {
    return Promise.all([
      StudioCore.load(fromBase64(STUDIO_CORE)),
      ZibelPage.loadCore(fromBase64(PAGE_CORE)),
    ]).then(([studio, page]) => {
      core = studio;
      pageCore = page;
      call('facts');
      facts = outputJson();
      const player = fromBase64($('studio-player').textContent.trim());
      playerReady = player.length > 0 && call('set_player', player) === 0;
      if (!playerReady) showMessage('Cette page n\'a pas de lecteur Zibel : elle ne peut pas écrire de quiz .exe (la page web, oui).');
      const opening = (e) => {
        const files = e.target.files;
        openFiles(files).catch((err) => showMessage('Ce fichier ne s\'ouvre pas : ' + err.message)).finally(() => {
          e.target.value = '';
          // For scripts and tests: how many openings have ended, well or not.
          document.documentElement.dataset.opened = String(++openings);
        });
      };
      $('studio-open').addEventListener('change', opening);
      // A browser that cannot pick a folder shows no button for it.
      if ('webkitdirectory' in HTMLInputElement.prototype) $('studio-open-folder').addEventListener('change', opening);
      else for (const e of [$('studio-open-folder'), $('studio-open-folder').nextElementSibling]) e.hidden = true;
      $('studio-new').addEventListener('click', () => {
        call('new', Number($('studio-new-kind').value));
        $('studio-name').value = 'quiz';
        forgetMedia();
        changed('files');
        refresh(true);
      });
      $('studio-save-zip').addEventListener('click', saveZip);
      $('studio-export-exe').addEventListener('click', exportExe);
      $('studio-export-html').addEventListener('click', exportHtml);
      $('studio-name').addEventListener('input', () => { changed('field', 'name'); afterKeystroke(); });
      $('studio-undo').addEventListener('click', () => travel(history.undo()));
      $('studio-redo').addEventListener('click', () => travel(history.redo()));
      document.addEventListener('keydown', undoKeys);
      history = StudioHistory.create(core);
      autosave = StudioAutosave.create({
        stopped: showAutosaveStopped,
        saved: () => { document.documentElement.dataset.autosaved = 'true'; },
      });
      return autosave.restore().then((stored) => {
        if (stored) {
          StudioHistory.put(core, stored);
          $('studio-name').value = stored.name;
          showAutosaveNote(stored.time);
          document.documentElement.dataset.autosaved = 'true';
        } else {
          call('new', 0);
        }
        history.reset($('studio-name').value, stored && stored.files);
        showHistory();
        refresh(true);
        // For the benchmark and the tests: the core, and the redraw that follows an edit.
        window.zibelStudio = { core, refresh: () => refresh(false) };
        document.documentElement.dataset.readyMs = performance.now().toFixed(1);
        document.documentElement.dataset.ready = 'true';
      });
    });
  }

  // Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, wherever the focus is but in "Essayer" and in
  // the preview, whose texts are no part of the draft and keep the browser's own undo.
  function undoKeys(e) {
    if (!(e.ctrlKey || e.metaKey) || e.altKey) return;
    const key = e.key.toLowerCase();
    const redo = key === 'y' || (key === 'z' && e.shiftKey);
    if (key !== 'z' && !redo) return;
    if (e.target instanceof Element && e.target.closest('.studio-try, .studio-preview')) return;
    e.preventDefault();
    travel(redo ? history.redo() : history.undo());
  }

  // --- Autosave notes --------------------------------------------------------------------------

  function showAutosaveNote(time) {
    const when = new Date(time);
    const note = $('studio-autosave-note');
    note.textContent = 'Le brouillon de votre dernière visite a été restauré'
      + (isNaN(when) ? '' : ' (enregistré le ' + when.toLocaleDateString('fr-FR', { day: 'numeric', month: 'long', year: 'numeric' })
        + ' à ' + when.toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit' }) + ')')
      + '. « Créer » commence un nouveau quiz.';
    note.hidden = false;
  }

  function showAutosaveStopped(reason) {
    const warning = $('studio-autosave-warning');
    warning.textContent = (reason === 'full'
      ? 'L\'enregistrement automatique est arrêté : le navigateur n\'a plus de place pour le brouillon.'
      : 'L\'enregistrement automatique est arrêté : le navigateur ne laisse pas le studio garder le brouillon.')
      + ' Votre travail reste dans cette page tant qu\'elle est ouverte : enregistrez la source (.zip) ou téléchargez le quiz pour le garder.';
    warning.hidden = false;
  }

  start().catch((e) => showMessage('Le studio ne peut pas démarrer : ' + e.message));
})();
