// usage: node tools/studio-screenshots.js ZIBEL-STUDIO.HTML OUTPUT_DIR
//
// Pictures of Zibel Studio for the authors' guide: the page at a desktop size (1280 x 800) in
// headless Chromium, holding one example of each kind (studio-text.png, studio-picture.png,
// studio-audio.png, studio-video.png), each opened as a .zip of its folder through the page's file
// input, with its preview drawn; each reduced to 128 colours (ImageMagick) to stay small. Make the
// page first: build/native/authoring/zibel studio -o build/zibel-studio.html --player
// build/windows/app/zibel-player.exe, then node tools/studio-screenshots.js build/zibel-studio.html
// docs/images.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const root = path.join(__dirname, '..');
const { launch, openPage } = require(path.join(root, 'tests/web/browser.js'));
const studioPage = require(path.join(root, 'tests/web/studio_page.js'));

const [studio, out] = process.argv.slice(2);
const kinds = { text: 'capitales', picture: 'nature', audio: 'dictee', video: 'formes' };

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const browser = await launch();
  try {
    const { page, errors } = await openPage(browser, 'file://' + path.resolve(studio), 1280, 800);
    for (const [kind, example] of Object.entries(kinds)) {
      const zip = path.join(out, example + '.zip');
      studioPage.zipFolder(path.join(root, 'examples', example), zip);
      await studioPage.open(page, zip);
      fs.rmSync(zip);
      const message = await studioPage.shown(page, 'studio-message');
      if (message) throw new Error(example + ': ' + message);
      // Every picture of the preview drawn.
      await page.waitForFunction(() => [...document.querySelectorAll('#studio-preview img')]
        .every((p) => p.complete), { timeout: 10000 });
      await page.evaluate(() => window.scrollTo(0, 0));
      const shot = path.join(out, 'studio-' + kind + '.png');
      await page.screenshot({ path: shot });
      execFileSync('convert', [shot, '-dither', 'None', '-colors', '128', 'PNG8:' + shot]);
    }
    if (errors.length) throw new Error(errors.join('\n'));
  } finally {
    await browser.close();
  }
})().catch((e) => { console.error(e.message); process.exit(1); });
