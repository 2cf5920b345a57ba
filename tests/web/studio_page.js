// What the studio's browser tests share: the command line, the archives python's zipfile writes,
// the browser's downloads, and the page's file input.
//
// Environment: ZIBEL (the tool), ZIBEL_EMULATOR (what runs it, in the windows build).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { launch, openPage } = require('./browser.js');

function zibel(...args) {
  const runner = process.env.ZIBEL_EMULATOR ? process.env.ZIBEL_EMULATOR.split(';').filter(Boolean) : [];
  const [program, ...rest] = [...runner, process.env.ZIBEL, ...args];
  execFileSync(program, rest, { stdio: ['ignore', 'ignore', 'inherit'] });
}

// Python's zipfile writes the archives: deflated, as most archivers write them.
function python(script, ...args) {
  execFileSync('python3', ['-c', script, ...args], { stdio: ['ignore', 'ignore', 'inherit'] });
}
const ZIP_FOLDER = `
import os, sys, zipfile
folder, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for top, dirs, files in os.walk(folder):
        for f in sorted(files):
            full = os.path.join(top, f)
            z.write(full, os.path.relpath(full, folder))
`;
function zipFolder(folder, out) { python(ZIP_FOLDER, folder, out); }

// The browser's downloads into one folder (Chromium writes NAME.crdownload until it is done).
function downloads(page, folder) {
  fs.mkdirSync(folder, { recursive: true });
  return {
    async allow() {
      const cdp = await page.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    },
    forget(name) { fs.rmSync(path.join(folder, name), { force: true }); },
    async bytes(name) {
      const file = path.join(folder, name);
      for (let i = 0; i < 200; ++i) {
        if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) return fs.readFileSync(file);
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error('no download ' + name);
    },
  };
}

// Gives the studio's file input one file (or its folder input a folder) and waits until the page
// has dealt with it.
async function open(page, file, input = 'studio-open') {
  const openings = () => page.$eval('html', (e) => Number(e.dataset.opened || 0));
  const before = await openings();
  input = await page.$('#' + input);
  await input.uploadFile(file);
  await page.waitForFunction((n) => Number(document.documentElement.dataset.opened || 0) > n, {}, before);
}

const shown = (page, id) => page.$eval('#' + id, (e) => (e.hidden ? '' : e.textContent));

// Drops a file of the given bytes onto the row of a form field, as a file manager would.
function drop(page, fieldId, name, bytes) {
  return page.evaluate((id, fileName, b64) => {
    const raw = atob(b64);
    const data = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) data[i] = raw.charCodeAt(i);
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName));
    document.getElementById(id).parentElement.dispatchEvent(
      new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, fieldId, name, Buffer.from(bytes).toString('base64'));
}

// A test file's studio: ZIBEL_WORK made empty, the page written there by `zibel studio` with
// ZIBEL_PLAYER and opened in headless Chromium at 1400 x 1000 before the tests, its downloads
// going to ZIBEL_WORK/downloads, the browser closed after them. The object returned gets
// page, foreign, errors (see browser.js) and saved (downloads) once the tests start.
function session(test) {
  const s = { work: process.env.ZIBEL_WORK };
  fs.rmSync(s.work, { recursive: true, force: true });
  fs.mkdirSync(s.work, { recursive: true });
  test.before(async () => {
    const studio = path.join(s.work, 'zibel-studio.html');
    zibel('studio', '-o', studio, '--player', process.env.ZIBEL_PLAYER);
    s.browser = await launch();
    Object.assign(s, await openPage(s.browser, 'file://' + studio, 1400, 1000));
    s.saved = downloads(s.page, path.join(s.work, 'downloads'));
    await s.saved.allow();
  });
  test.after(async () => { if (s.browser) await s.browser.close(); });
  return s;
}

module.exports = { zibel, python, zipFolder, downloads, open, shown, drop, session };
