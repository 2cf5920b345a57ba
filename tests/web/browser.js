// Headless Chromium from Debian's package, driven by puppeteer-core, for the page's tests and its
// benchmark. Every request the browser makes is counted: a page of ours needs none but itself, the
// blob: addresses it makes of its own bytes and the data: address of the font its style carries.
'use strict';
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.ZIBEL_CHROMIUM || '/usr/bin/chromium';

async function launch() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    // Root (CI) cannot use Chromium's sandbox; the pages are our own.
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-default-apps', '--disable-sync',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

// Opens url in a new page of the given width, in the browser or one of its contexts; returns the page and the list of requests that are
// neither the page itself nor one of its blob: or data: addresses.
async function openPage(owner, url, width = 1000, height = 700) {
  const page = await owner.newPage();
  await page.setViewport({ width, height });
  const foreign = [];
  const errors = [];
  page.on('request', (r) => {
    const u = r.url();
    if (u !== url && !u.startsWith('blob:') && !u.startsWith('data:')) foreign.push(u.slice(0, 200));
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  return { page, foreign, errors };
}

module.exports = { launch, openPage };
