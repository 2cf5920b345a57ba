// The studio's WebAssembly core against the command line, in node: for every example, the
// executable and the web page that the core exports from the example's files are byte for byte
// what `zibel build` and `zibel html` write; a built quiz opened in the core gives back what
// `zibel extract` writes, and exports again to the same executable; and bad input is refused
// with its own result, the draft kept.
//
// Environment: ZIBEL (the tool), ZIBEL_EMULATOR (what runs it, in the windows build), ZIBEL_PLAYER,
// ZIBEL_STUDIO_WASM, ZIBEL_EXAMPLES, ZIBEL_WORK (a scratch folder).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const StudioCore = require('../../web/studio_core.js');

const examples = process.env.ZIBEL_EXAMPLES;
const work = process.env.ZIBEL_WORK;
const player = fs.readFileSync(process.env.ZIBEL_PLAYER);
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });

function zibel(...args) {
  const runner = process.env.ZIBEL_EMULATOR ? process.env.ZIBEL_EMULATOR.split(';').filter(Boolean) : [];
  const [program, ...rest] = [...runner, process.env.ZIBEL, ...args];
  execFileSync(program, rest, { stdio: ['ignore', 'ignore', 'inherit'] });
}

// Every file of a folder, by its name relative to the folder.
function folderFiles(folder, prefix = '') {
  const files = {};
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const name = prefix + entry.name;
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) Object.assign(files, folderFiles(full, name + '/'));
    else files[name] = fs.readFileSync(full);
  }
  return files;
}

function putFolder(core, files) {
  core.call('files_clear');
  for (const [name, bytes] of Object.entries(files)) core.call('file_put', name, bytes);
}

function coreFiles(core) {
  core.call('files');
  const files = {};
  for (const { name } of core.json()) {
    assert.equal(core.call('file_get', name), 0, name);
    files[name] = Buffer.from(core.output());
  }
  return files;
}

let core;
test.before(async () => {
  core = await StudioCore.load(fs.readFileSync(process.env.ZIBEL_STUDIO_WASM));
  assert.equal(core.call('set_player', player), 0, 'the player is accepted');
});

const names = fs.readdirSync(examples).filter((n) => fs.existsSync(path.join(examples, n, 'quiz.toml')));

test('every example exports the same executable and page as the command line', () => {
  assert.ok(names.length >= 6, names.join(' '));
  for (const name of names) {
    const source = path.join(examples, name, 'quiz.toml');
    const exe = path.join(work, name + '.exe');
    const page = path.join(work, name + '.html');
    zibel('build', source, '-o', exe, '--player', process.env.ZIBEL_PLAYER);
    // The studio runs no ffmpeg: its pages keep the clips as they are.
    zibel('html', source, '-o', page, '--keep-unplayable');

    putFolder(core, folderFiles(path.join(examples, name)));
    const exported = core.call('export_exe');
    const bytes = Buffer.from(core.output());
    if (exported !== 0) core.call('diagnostics');
    assert.equal(exported, 0, name + ': ' + core.text());
    assert.ok(bytes.equals(fs.readFileSync(exe)), name + '.exe differs');
    assert.equal(core.call('export_html', name), 0, name);
    assert.ok(Buffer.from(core.output()).equals(fs.readFileSync(page)), name + '.html differs');
  }
});

test('a built quiz opens as `zibel extract` writes it, and exports to the same executable', () => {
  for (const name of names) {
    const exe = path.join(work, name + '.exe');
    const folder = path.join(work, name + '-extracted');
    zibel('extract', exe, '-o', folder);
    const opened = core.call('open_exe', fs.readFileSync(exe), name + '.exe');
    assert.equal(opened, 0, name + ': ' + core.text());
    const files = coreFiles(core);
    const extracted = folderFiles(folder);
    assert.deepEqual(Object.keys(files).sort(), Object.keys(extracted).sort(), name);
    for (const file of Object.keys(extracted))
      assert.ok(files[file].equals(extracted[file]), name + ': ' + file + ' differs');
    assert.equal(core.call('export_exe'), 0, name);
    assert.ok(Buffer.from(core.output()).equals(fs.readFileSync(exe)), name + ' exported again differs');
  }
});

test('a saved source unpacks into files that build the same quiz', () => {
  putFolder(core, folderFiles(path.join(examples, 'drapeaux')));
  assert.equal(core.call('export_zip'), 0);
  const zip = core.output();
  putFolder(core, { 'quiz.toml': Buffer.from('title = "autre"\n') });
  assert.equal(core.call('open_zip', zip), 0);
  assert.equal(core.call('export_exe'), 0);
  assert.ok(Buffer.from(core.output()).equals(fs.readFileSync(path.join(work, 'drapeaux.exe'))));
});

test('edits write the source anew, and build what the same source builds', () => {
  core.call('new', 0);
  assert.equal(core.call('edit', 'title', 0, 'Les fleuves'), 0);
  assert.equal(core.call('edit', 'answer', 1, 'Loire'), 0);
  assert.equal(core.call('edit', 'colour', 0, '#102030'), 0);
  assert.equal(core.call('edit', 'remember', 0, 'false'), 0);
  assert.equal(core.call('question', 'insert', 2, 0), 0);
  assert.equal(core.call('edit', 'answer', 2, 'Rhône'), 0);
  assert.equal(core.call('question', 'move', 2, 1), 0);
  assert.equal(core.call('draft'), 0);
  const draft = core.json();
  assert.equal(draft.title, 'Les fleuves');
  assert.equal(draft.colour, '#102030');
  assert.equal(draft.remember, false);
  assert.deepEqual(draft.questions.slice(0, 2).map((q) => q.answer), ['Rhône', 'Loire']);

  // A character that code page 1252 cannot hold is refused, and the field keeps its text.
  assert.equal(core.call('edit', 'title', 0, 'Fleuves \u2200'), 2);
  assert.match(core.text(), /\u2200|U\+2200|character/);
  assert.equal(core.call('edit', 'no_such_field', 0, 'x'), 1);
  assert.equal(core.call('edit', 'answer', 99, 'x'), 1);
  assert.equal(core.call('edit', 'kind', 0, 'poster'), 2);

  // The core's source builds, through the command line, to the executable the core exports.
  assert.equal(core.call('file_get', 'quiz.toml'), 0);
  const folder = path.join(work, 'edited');
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(folder, 'quiz.toml'), core.output());
  zibel('build', path.join(folder, 'quiz.toml'), '-o', path.join(work, 'edited.exe'), '--player', process.env.ZIBEL_PLAYER);
  assert.equal(core.call('export_exe'), 0);
  assert.ok(Buffer.from(core.output()).equals(fs.readFileSync(path.join(work, 'edited.exe'))));
  zibel('html', path.join(folder, 'quiz.toml'), '-o', path.join(work, 'edited.html'));
  assert.equal(core.call('export_html', 'edited'), 0);
  assert.ok(Buffer.from(core.output()).equals(fs.readFileSync(path.join(work, 'edited.html'))));
});

test('findings name their question and field, and errors stop the exports', () => {
  putFolder(core, { 'quiz.toml': Buffer.from('title = "T"\n[[question]]\ntext = "Q"\nanswer = ""\n\n[[question]]\ntext = "R"\nanswer = " Rome"\n') });
  assert.equal(core.call('check'), 1);
  core.call('diagnostics');
  const found = core.json();
  assert.ok(found.errors >= 1, JSON.stringify(found));
  assert.ok(found.list.some((d) => d.error && d.question === 1 && d.field === 'answer'), JSON.stringify(found));
  assert.ok(found.list.some((d) => !d.error && d.question === 2 && d.field === 'answer'), JSON.stringify(found));
  assert.equal(core.call('export_exe'), 1);
  assert.equal(core.call('export_html', 'x'), 1);
});

test('a picture given again is checked again', () => {
  const folder = path.join(examples, 'nature');
  putFolder(core, folderFiles(folder));
  assert.equal(core.call('check'), 0);
  core.call('draft');
  const name = core.json().questions[0].picture;
  const good = fs.readFileSync(path.join(folder, name));
  core.call('file_put', name, good.subarray(0, good.length >> 1));
  assert.equal(core.call('check'), 1, 'a cut picture under the same name is an error');
  core.call('diagnostics');
  assert.ok(core.json().list.some((d) => d.error && d.question === 1 && d.field === 'picture'));
  core.call('file_put', name, good);
  assert.equal(core.call('check'), 0);
});

test('bad input is refused by kind, and the draft stays', () => {
  putFolder(core, folderFiles(path.join(examples, 'capitales')));
  const cases = [
    ['a foreign executable', () => core.call('open_exe', player, 'zibel-player.exe'), 1],
    ['a truncated quiz', () => core.call('open_exe', fs.readFileSync(path.join(work, 'capitales.exe')).subarray(0, 5000), 'c.exe'), 1],
    ['not an archive', () => core.call('open_zip', Buffer.from('PK, but not really')), 1],
  ];
  for (const [what, open, want] of cases) {
    assert.equal(open(), want, what);
    assert.equal(core.call('file_get', 'quiz.toml'), 0, what);
    assert.ok(Buffer.from(core.output()).equals(fs.readFileSync(path.join(examples, 'capitales', 'quiz.toml'))), what);
  }
});
