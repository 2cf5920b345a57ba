// Clips in the web page: the formes example's AVI, MPG and WMV clips, converted by ffmpeg, play in
// Chromium with the play and stop buttons; without ffmpeg each is an error naming it, unless
// --keep-unplayable, when each cell says that the browser cannot play it; a clip that ffmpeg
// cannot convert is an error and no page. A MIDI clip is played into sound by fluidsynth first,
// and without it is an error naming the clip.
//
// Environment: ZIBEL (the tool), ZIBEL_EXAMPLES (examples/), ZIBEL_WORK (a scratch folder; the
// screenshots stay there).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { launch, openPage } = require('./browser.js');

const { zibel, examples, work } = require('./environment.js');

const CLIPS = ['cercle.avi', 'carre.mpg', 'triangle.wmv', 'losange.avi', 'etoile.mpg', 'croix.wmv'];
const NOTE = 'Ce format ne peut pas être lu par le navigateur';
// A PATH with the system's programs but one: a folder of links to all of /usr/bin but it.
function pathWithout(program) {
  const dir = path.join(work, 'bin-without-' + program);
  fs.mkdirSync(dir);
  for (const name of fs.readdirSync('/usr/bin'))
    if (name !== program) fs.symlinkSync(path.join('/usr/bin', name), path.join(dir, name));
  return dir;
}
const noFfmpeg = pathWithout('ffmpeg');
const noSynthesizer = pathWithout('fluidsynth');

// A type 0 MIDI file of the given events: one track, 480 ticks a beat at the default tempo.
function midiFile(events) {
  const track = Buffer.concat([Buffer.from(events), Buffer.from([0, 0xff, 0x2f, 0])]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(track.length);
  return Buffer.concat([Buffer.from('MThd'), Buffer.from([0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0]),
    Buffer.from('MTrk'), length, track]);
}
// C, E, G and the C above, a beat each (480 ticks is the delta 0x83 0x60).
const ARPEGGIO = midiFile([60, 64, 67, 72].flatMap((n) => [0, 0x90, n, 100, 0x83, 0x60, 0x80, n, 0]));

function run(args, env = {}) {
  return spawnSync(zibel, args, { encoding: 'utf8', env: { ...process.env, ...env } });
}

// The formes quiz in a folder of its own, with some of its clips replaced.
function formesWith(name, replace = {}) {
  const dir = path.join(work, name);
  fs.cpSync(path.join(examples, 'formes'), dir, { recursive: true });
  for (const [clip, bytes] of Object.entries(replace)) fs.writeFileSync(path.join(dir, 'videos', clip), bytes);
  return path.join(dir, 'quiz.toml');
}

let browser;
test.before(async () => { browser = await launch(); });
test.after(async () => { if (browser) await browser.close(); });

const clipState = (page, j) => page.$eval(`.cell:nth-child(${j}) .clip`, (v) => ({ time: v.currentTime, paused: v.paused, error: v.error && v.error.code }));

for (const command of ['html', 'scorm']) {
  test(`zibel ${command} without ffmpeg: exit 1, naming every clip and what to install, and no output`, () => {
    const out = path.join(work, 'formes-none.' + (command === 'html' ? 'html' : 'zip'));
    const r = run([command, path.join(examples, 'formes/quiz.toml'), '-o', out], { PATH: noFfmpeg });
    assert.equal(r.status, 1, r.stderr);
    for (const clip of CLIPS) assert.match(r.stderr, new RegExp(`videos/${clip.replace('.', '\\.')} is [A-Z]{3}, which browsers do not play`));
    assert.match(r.stderr, /install Debian's ffmpeg package/);
    assert.match(r.stderr, /--keep-unplayable/);
    assert.equal(fs.existsSync(out), false);
  });
}

test('formes converted by ffmpeg: every clip plays, one at a time, and stop stops it', async () => {
  const out = path.join(work, 'formes.html');
  const r = run(['html', path.join(examples, 'formes/quiz.toml'), '-o', out]);
  assert.equal(r.status, 0, r.stderr);
  // No warning is left: every clip plays.
  assert.equal(r.stderr, '');
  const { page, foreign, errors } = await openPage(browser, 'file://' + out);
  for (let j = 1; j <= CLIPS.length; ++j) {
    await page.click(`.cell:nth-child(${j}) .play`);
    await page.waitForFunction((k) => document.querySelector(`.cell:nth-child(${k}) .clip`).currentTime > 0.3, { timeout: 10000 }, j);
    if (j > 1) assert.equal((await clipState(page, j - 1)).paused, true, CLIPS[j - 2] + ' paused by the next play');
    assert.equal(await page.$eval(`.cell:nth-child(${j}) .clip-note`, (e) => e.hidden), true, CLIPS[j - 1]);
  }
  await page.screenshot({ path: path.join(work, 'formes-playing.png') });
  await page.click('.cell:nth-child(3) .stop');
  const stopped = await clipState(page, CLIPS.length);
  assert.equal(stopped.paused, true);
  assert.equal(stopped.time, 0);
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
  await page.close();
});

test('an audio quiz with the same clips gets their sound, which plays', async () => {
  const source = formesWith('audio');
  fs.writeFileSync(source, fs.readFileSync(source, 'utf8').replace(/^kind = "video"$/m, 'kind = "audio"'));
  const out = path.join(work, 'formes-audio.html');
  const r = run(['html', source, '-o', out]);
  assert.equal(r.status, 0, r.stderr);
  const { page, errors } = await openPage(browser, 'file://' + out);
  assert.equal(await page.$$eval('audio.clip', (l) => l.length), CLIPS.length);
  for (const j of [1, 2, 3]) {
    await page.click(`.cell:nth-child(${j}) .play`);
    await page.waitForFunction((k) => document.querySelector(`.cell:nth-child(${k}) .clip`).currentTime > 0.3, { timeout: 10000 }, j);
  }
  // Sound alone: ffprobe finds one audio stream and no picture in each clip the page holds.
  const data = JSON.parse(fs.readFileSync(out, 'utf8').match(/<script type="application\/json" id="zibel-quiz">([^<]*)<\/script>/)[1]);
  for (let j = 1; j <= CLIPS.length; ++j) {
    const clip = path.join(work, `audio-${j}.mp4`);
    fs.writeFileSync(clip, Buffer.from(data.media[j].c, 'base64'));
    const probe = spawnSync('ffprobe', ['-v', 'error', '-show_entries', 'stream=codec_type', '-of', 'csv=p=0', clip], { encoding: 'utf8' });
    assert.equal(probe.stdout.trim(), 'audio', CLIPS[j - 1]);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the executable keeps the original clips, and its page gets them converted', (t) => {
  const player = process.env.ZIBEL_WINDOWS_PLAYER;
  if (!player || !fs.existsSync(player)) return t.skip('no player yet (the windows preset builds it)');
  const exe = path.join(work, 'formes.exe');
  assert.equal(run(['build', path.join(examples, 'formes/quiz.toml'), '-o', exe, '--player', player]).status, 0);
  const back = path.join(work, 'formes-back');
  assert.equal(run(['extract', exe, '-o', back]).status, 0);
  const extracted = fs.readdirSync(back).filter((f) => f.startsWith('clip-')).sort();
  assert.deepEqual(extracted.map((f, i) => fs.readFileSync(path.join(back, f)).equals(
    fs.readFileSync(path.join(examples, 'formes/videos', CLIPS[i])))), CLIPS.map(() => true));
  // From the executable, as from the source: converted, or without ffmpeg an error per clip.
  assert.equal(run(['html', exe, '-o', path.join(work, 'from-exe.html')]).status, 0);
  const r = run(['html', exe, '-o', path.join(work, 'from-exe-none.html')], { PATH: noFfmpeg });
  assert.equal(r.status, 1);
  assert.equal(r.stderr.match(/: the clip is (AVI|MPG|WMV), which browsers do not play/g).length, CLIPS.length);
});

test('--keep-unplayable: the clips stay as they are, and each cell says that the browser cannot play it', async () => {
  const out = path.join(work, 'formes-kept.html');
  const r = run(['html', path.join(examples, 'formes/quiz.toml'), '-o', out, '--keep-unplayable'], { PATH: noFfmpeg });
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stderr.match(/which browsers do not play: the page keeps it as it is/g).length, CLIPS.length);
  const { page, errors } = await openPage(browser, 'file://' + out);
  const cells = await page.$$eval('.cell', (list) => list.map((c) => ({
    note: c.querySelector('.clip-note').hidden ? '' : c.querySelector('.clip-note').textContent,
    off: [...c.querySelectorAll('.play, .stop')].every((b) => b.disabled),
  })));
  assert.deepEqual(cells, CLIPS.map(() => ({ note: NOTE, off: true })));
  await page.screenshot({ path: path.join(work, 'formes-kept.png') });
  assert.deepEqual(errors, []);
  await page.close();
});

test('a clip that the browser refuses when played says so too, never a dead button', async () => {
  // Claimed MP4 (so kept as playable) but not one: the browser fails it at the first play.
  const bogus = Buffer.concat([Buffer.from([0, 0, 0, 16]), Buffer.from('ftypisomjunkjunkjunkjunkjunk')]);
  const out = path.join(work, 'formes-bogus.html');
  const r = run(['html', formesWith('bogus', { 'cercle.avi': bogus }), '-o', out]);
  assert.equal(r.status, 0, r.stderr);
  const { page } = await openPage(browser, 'file://' + out);
  await page.click('.cell:nth-child(1) .play');
  await page.waitForFunction(() => !document.querySelector('.cell:nth-child(1) .clip-note').hidden, { timeout: 10000 });
  assert.equal(await page.$eval('.cell:nth-child(1) .play', (b) => b.disabled), true);
  await page.close();
});

// The formes quiz as an audio quiz whose first clip is a MIDI file.
function midiQuiz(name, bytes) {
  const source = formesWith(name);
  fs.writeFileSync(path.join(path.dirname(source), 'videos', 'notes.mid'), bytes);
  fs.writeFileSync(source, fs.readFileSync(source, 'utf8').replace(/^kind = "video"$/m, 'kind = "audio"')
    .replace('clip = "videos/cercle.avi"', 'clip = "videos/notes.mid"'));
  return source;
}

test('a MIDI clip is made into sound by fluidsynth, which the page plays', async () => {
  const out = path.join(work, 'midi.html');
  const r = run(['html', midiQuiz('midi', ARPEGGIO), '-o', out]);
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stderr, '');
  const { page, errors } = await openPage(browser, 'file://' + out);
  await page.click('.cell:nth-child(1) .play');
  await page.waitForFunction(() => document.querySelector('.cell:nth-child(1) .clip').currentTime > 0.3, { timeout: 10000 });
  assert.deepEqual(errors, []);
  await page.close();
  const data = JSON.parse(fs.readFileSync(out, 'utf8').match(/<script type="application\/json" id="zibel-quiz">([^<]*)<\/script>/)[1]);
  const clip = path.join(work, 'midi-1.mp4');
  fs.writeFileSync(clip, Buffer.from(data.media[1].c, 'base64'));
  const probe = spawnSync('ffprobe', ['-v', 'error', '-show_entries', 'stream=codec_type:format=duration', '-of', 'csv=p=0', clip], { encoding: 'utf8' });
  const [stream, duration] = probe.stdout.trim().split('\n');
  assert.equal(stream, 'audio');
  // Four beats at 120 a minute, and the last note's release: the notes are all there.
  assert.ok(Number(duration) >= 2 && Number(duration) < 10, duration);
});

for (const command of ['html', 'scorm']) {
  test(`zibel ${command} without fluidsynth: exit 1, naming the MIDI clip and what to install`, () => {
    const out = path.join(work, 'midi-none.' + (command === 'html' ? 'html' : 'zip'));
    const r = run([command, midiQuiz('midi-none-' + command, ARPEGGIO), '-o', out], { PATH: noSynthesizer });
    assert.equal(r.status, 1, r.stderr);
    assert.match(r.stderr, /videos\/notes\.mid is MID, which browsers do not play; .*fluidsynth.*apt-get install fluidsynth timgm6mb-soundfont.*--keep-unplayable/);
    // The other clips still convert: only the MIDI clip is an error.
    assert.equal(r.stderr.match(/: error:/g).length, 1, r.stderr);
    assert.equal(fs.existsSync(out), false);
  });
}

test('the executable keeps the original MIDI clip', (t) => {
  const player = process.env.ZIBEL_WINDOWS_PLAYER;
  if (!player || !fs.existsSync(player)) return t.skip('no player yet (the windows preset builds it)');
  const exe = path.join(work, 'midi.exe');
  assert.equal(run(['build', midiQuiz('midi-exe', ARPEGGIO), '-o', exe, '--player', player]).status, 0);
  const back = path.join(work, 'midi-back');
  assert.equal(run(['extract', exe, '-o', back]).status, 0);
  const first = fs.readdirSync(back).filter((f) => f.startsWith('clip-')).sort()[0];
  assert.equal(fs.readFileSync(path.join(back, first)).equals(ARPEGGIO), true, first);
  assert.equal(run(['html', exe, '-o', path.join(work, 'midi-from-exe.html')]).status, 0);
});

test('a clip that ffmpeg cannot convert: an error naming it, and no output file', () => {
  // A track that claims 64 bytes and ends in the middle of its first note.
  const midi = Buffer.from([0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60,
    0x4d, 0x54, 0x72, 0x6b, 0, 0, 0, 0x40, 0, 0x90, 0x3c]);
  const rows = [
    // Looks like an AVI to the format check, holds nothing ffmpeg can read.
    ['losange.avi', Buffer.concat([Buffer.from('RIFF'), Buffer.from([200, 0, 0, 0]), Buffer.from('AVI '), Buffer.alloc(200, 0x5a)]),
      /videos\/losange\.avi is AVI, which browsers do not play, and ffmpeg could not convert it: ./],
    ['croix.wmv', midi, /videos\/croix\.wmv is MID, which browsers do not play, and it could not be made into sound: fluidsynth: ./],
  ];
  for (const [clip, bytes, want] of rows) {
    const out = path.join(work, 'broken-' + clip + '.html');
    const r = run(['html', formesWith('broken-' + clip, { [clip]: bytes }), '-o', out]);
    assert.equal(r.status, 1, clip);
    assert.match(r.stderr, want, clip);
    assert.equal(fs.existsSync(out), false, clip);
  }
});
