// usage: node round_trip.js save PAGE.html FOLDER   — types two answers with key presses and
//                                                     clicks "Sauver", which downloads into FOLDER
//        node round_trip.js load PAGE.html FILE.txt — loads a progress file with "Charger" and
//                                                     prints the fields, verdicts, counter, code
// The page's half of the Wine round trip (wine_round_trip.sh).
'use strict';
const { launch, openPage } = require('./browser.js');

(async () => {
  const [step, file, other] = process.argv.slice(2);
  const browser = await launch();  // a new profile: nothing kept from an earlier run
  try {
    const { page, foreign, errors } = await openPage(browser, 'file://' + file);
    if (step === 'save') {
      const cdp = await page.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: other });
      await page.keyboard.type('Paris');
      await page.keyboard.press('Tab');
      await page.keyboard.type('Rime');
      await page.keyboard.press('Enter');
      await page.click('#save');
      await new Promise((r) => setTimeout(r, 1000));
    } else {
      const input = await page.$('#load');
      await input.uploadFile(other);
      await new Promise((r) => setTimeout(r, 300));
      const shown = await page.evaluate(() => [...document.querySelectorAll('.answer')].map((f, i) =>
        f.value + '=' + document.getElementById('status-' + (i + 1)).textContent).join(' ') +
        ' |' + document.getElementById('counter').textContent + ' | ' + document.getElementById('code').value +
        (document.getElementById('message').hidden ? '' : ' | ' + document.getElementById('message').textContent));
      console.log(shown);
    }
    if (foreign.length || errors.length) throw new Error('requests ' + foreign + ', errors ' + errors);
  } finally {
    await browser.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
