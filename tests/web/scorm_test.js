// The SCORM package of `zibel scorm` on a learning platform: scorm-again (npm) as the platform's
// run-time, in a host page that opens the package's page in a frame, both served from one local
// origin as a platform serves them. Both versions: the score, status, session time and answers at
// each step, a relaunch from the stored CMI data, and platforms that fail; the manifest's
// elements that platforms require.
//
// Environment: ZIBEL (the tool), ZIBEL_EXAMPLES (examples/), ZIBEL_WORK (a scratch folder).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');
const { launch } = require('./browser.js');

const { zibel, examples, work } = require('./environment.js');

const RUNTIME = path.join(__dirname, 'node_modules/scorm-again/dist/scorm-again.js');
const NOT_SENT = 'Le score n\'a pas pu être envoyé à la plateforme : le quiz continue, et les réponses restent à l\'écran.';
const CAPITALES = ['Vienne', 'Bruxelles', 'Copenhague', 'Athènes', 'Budapest', 'Dublin', 'Oslo', 'Lisbonne',
  'Stockholm', 'Prague'];

// A package written and unpacked into work/NAME; returns its files by name.
function scorm(source, name, ...options) {
  const zip = path.join(work, name + '.zip');
  execFileSync(zibel, ['scorm', source, '-o', zip, ...options], { stdio: ['ignore', 'ignore', 'inherit'] });
  const dir = path.join(work, name);
  fs.mkdirSync(dir, { recursive: true });
  execFileSync('unzip', ['-q', '-o', zip, '-d', dir]);
  return fs.readdirSync(dir).sort();
}

// The platform: the host page (scorm-again only) and the packages, from one origin.
let server, origin, browser;
test.before(async () => {
  server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const file = url.pathname === '/host.html' ? null
      : url.pathname === '/scorm-again.js' ? RUNTIME : path.join(work, path.normalize(url.pathname));
    if (file === null) {
      res.writeHead(200, { 'content-type': 'text/html' });
      return res.end('<!DOCTYPE html><meta charset="utf-8"><script src="/scorm-again.js"></script><body></body>');
    }
    if (!file.startsWith(work) && file !== RUNTIME || !fs.existsSync(file)) { res.writeHead(404); return res.end(); }
    res.writeHead(200, { 'content-type': file.endsWith('.js') ? 'text/javascript' : 'text/html' });
    res.end(fs.readFileSync(file));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  origin = 'http://127.0.0.1:' + server.address().port;
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// Opens the host page with an API (scorm-again's for the version, loaded with cmi when given, or
// a fake of the given methods) and the package's page in a frame.
async function launchSco(context, version, pkg, { cmi = null, fake = null } = {}) {
  const page = await context.newPage();
  await page.setViewport({ width: 1100, height: 800 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(origin + '/host.html');
  await page.evaluate((version, cmi, fake, src) => {
    let api;
    if (fake) {
      api = {};
      for (const [name, body] of Object.entries(fake)) api[name] = new Function('element', 'value', body);
    } else {
      api = version === '1.2' ? new window.Scorm12API({ logLevel: 5 }) : new window.Scorm2004API({ logLevel: 5 });
      if (cmi) api.loadFromJSON(cmi, '');
    }
    window[version === '1.2' ? 'API' : 'API_1484_11'] = api;
    // The page's frame sits in a frame of the host, as on platforms that wrap their player.
    const outer = document.createElement('iframe');
    outer.srcdoc = '<!DOCTYPE html><body style="margin:0"></body>';
    outer.style.cssText = 'width:1050px;height:750px;border:0';
    outer.onload = () => {
      const inner = outer.contentDocument.createElement('iframe');
      inner.src = src;
      inner.style.cssText = 'width:1040px;height:740px;border:0';
      outer.contentDocument.body.appendChild(inner);
    };
    document.body.appendChild(outer);
  }, version, cmi, fake, origin + '/' + pkg + '/index.html');
  const frame = await page.waitForFrame((f) => f.url().endsWith('/index.html'));
  await frame.waitForSelector('html[data-ready="true"]');
  return { page, frame, errors };
}

async function typeInto(page, frame, n, typed) {
  await frame.click('#answer-' + n, { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.keyboard.type(typed);
  await page.keyboard.press('Enter');
}

// The platform's CMI data, as it would store it ({ cmi: ... }).
const cmiOf = (page) => page.evaluate(() => JSON.parse(JSON.stringify((window.API || window.API_1484_11).renderCMIToJSONObject())));

// The page goes (the learner closes the activity): its frame is removed.
async function close(page) {
  await page.evaluate(() => document.querySelector('iframe').remove());
  await new Promise((r) => setTimeout(r, 200));
}

const VERSIONS = [
  // version, the CMI values to read as [score raw, max, min, status, session time, suspend data, exit]
  ['1.2', (c) => [c.core.score.raw, c.core.score.max, c.core.score.min, c.core.lesson_status, c.core.session_time,
    c.suspend_data, c.core.exit], /^\d{2,4}:\d{2}:\d{2}(\.\d{1,2})?$/, ['incomplete', 'passed'], ['suspend', '']],
  ['2004', (c) => [c.score.raw, c.score.max, c.score.min, c.completion_status + '/' + c.success_status,
    c.session_time, c.suspend_data, c.exit], /^PT\d+H\d+M\d+\.\d{2}S$/, ['incomplete/unknown', 'completed/passed'],
  ['suspend', 'normal']],
];

test('on the platform the page sends score, status and time, and gets its answers back', async () => {
  for (const [version, read, timeFormat, [open, done], [suspended, ended]] of VERSIONS) {
    const pkg = 'capitales-' + version;
    scorm(path.join(examples, 'capitales/quiz.toml'), pkg, '--scorm-version', version);
    const context = await browser.createBrowserContext();
    let { page, frame, errors } = await launchSco(context, version, pkg);
    const values = async () => read((await cmiOf(page)).cmi);
    // At the launch: nothing right yet, the status incomplete.
    let [raw, max, min, status, time, data] = await values();
    assert.deepEqual([raw, max, min, status], ['0', '10', '0', open], version);
    assert.match(time, timeFormat);
    for (let n = 1; n <= 4; ++n) {
      await typeInto(page, frame, n, CAPITALES[n - 1]);
      // Committed after each verdict.
      [raw, max, min, status] = await values();
      assert.deepEqual([raw, max, status], [String(n), '10', open], version + ' after ' + n);
    }
    await typeInto(page, frame, 5, 'Pestbuda');
    assert.equal(await frame.$eval('#counter', (e) => e.textContent), ' 4 / 10');
    await close(page);
    const stored = await cmiOf(page);
    let exit;
    [raw, max, min, status, time, data, exit] = read(stored.cmi);
    assert.deepEqual([raw, status, exit], ['4', open, suspended], version);
    assert.match(time, timeFormat);
    assert.deepEqual(JSON.parse(data).a, [...CAPITALES.slice(0, 4), 'Pestbuda', '', '', '', '', '']);
    assert.equal(await page.evaluate(() => (window.API || window.API_1484_11).isTerminated()), true, version);
    await page.close();

    // Relaunched with the stored data in a fresh browser: the answers come from the platform.
    await context.close();
    const again = await browser.createBrowserContext();
    ({ page, frame, errors } = await launchSco(again, version, pkg, { cmi: stored }));
    assert.equal(await frame.$eval('#answer-4', (e) => e.value), 'Athènes');
    assert.equal(await frame.$eval('#status-5', (e) => e.textContent), 'Anagramme');
    assert.equal(await frame.$eval('#counter', (e) => e.textContent), ' 4 / 10');
    assert.equal(await frame.evaluate(() => localStorage.length), 0);
    for (let n = 5; n <= 10; ++n) await typeInto(page, frame, n, CAPITALES[n - 1]);
    assert.equal(await frame.$eval('#counter', (e) => e.textContent), ' 10 / 10');
    [raw, max, min, status] = await values();
    assert.deepEqual([raw, max, min, status], ['10', '10', '0', done], version);
    await close(page);
    [raw, max, min, status, time, data, exit] = await values();
    assert.deepEqual([raw, status, exit], ['10', done, ended], version);
    assert.equal(await page.evaluate(() => (window.API || window.API_1484_11).isTerminated()), true, version);
    assert.deepEqual(errors, []);
    await again.close();
  }
});

test('a platform that fails, or keeps another quiz\'s answers, never stops the quiz', async () => {
  scorm(path.join(examples, 'capitales/quiz.toml'), 'fails');
  const ok = 'return "true";';
  const calm = { LMSInitialize: ok, LMSGetValue: 'return "";', LMSGetLastError: 'return "0";', LMSCommit: ok, LMSFinish: ok };
  const rows = [
    // what the platform does, its API, the note shown after two verdicts
    ['throws', { ...calm, LMSSetValue: 'throw new Error("down");' }, NOT_SENT],
    ['says false', { ...calm, LMSSetValue: 'return "false";' }, NOT_SENT],
    ['refuses to start', { ...calm, LMSInitialize: 'return "false";', LMSSetValue: ok }, NOT_SENT],
    ['has no suspend_data', { ...calm, LMSGetLastError: 'return "401";',
      LMSSetValue: 'return element === "cmi.suspend_data" ? "false" : "true";' }, NOT_SENT],
    ['keeps another quiz\'s answers', { ...calm, LMSSetValue: ok,
      LMSGetValue: 'return element === "cmi.suspend_data" ? JSON.stringify({ q: "0123456789abcdef", a: ["Vienne"] }) : "";' },
    'Les réponses que la plateforme a gardées sont celles d\'un autre quiz : elles sont ignorées.'],
    ['keeps damaged answers', { ...calm, LMSSetValue: ok,
      LMSGetValue: 'return element === "cmi.suspend_data" ? "{\\"q\\": 7" : "";' },
    'Les réponses que la plateforme a gardées sont abîmées : elles sont ignorées.'],
  ];
  for (const [what, fake, note] of rows) {
    const context = await browser.createBrowserContext();
    const { page, frame, errors } = await launchSco(context, '1.2', 'fails', { fake });
    assert.equal(await frame.$eval('#answer-1', (e) => e.value), '', what);
    await typeInto(page, frame, 1, 'Vienne');
    await typeInto(page, frame, 2, 'Bruxelle');
    assert.equal(await frame.$eval('#status-2', (e) => e.textContent), 'Quasiment', what);
    assert.equal(await frame.$eval('#counter', (e) => e.textContent), ' 1 / 10', what);
    assert.equal(await frame.$eval('#message', (e) => e.textContent), note, what);
    assert.deepEqual(errors, [], what);
    await context.close();
  }
});

test('SCORM 1.2 gets the score of over 100 answers in per cent, and no answers past 4096 characters', async () => {
  // 51 questions of two answers each: 102 answer fields.
  const picture = path.join(examples, 'drapeaux/images/france.png');
  const questions = Array.from({ length: 51 }, (_, i) =>
    `[[question]]\nanswer = "a${i + 1}xy"\nsecond_answer = "b${i + 1}xy"\npicture = "${picture}"\n`);
  const source = path.join(work, 'long', 'quiz.toml');
  fs.mkdirSync(path.dirname(source), { recursive: true });
  fs.writeFileSync(source, 'kind = "picture"\nslots = 2\nrewards = ["A"]\n' + questions.join(''));
  scorm(source, 'long');
  const context = await browser.createBrowserContext();
  const { page, frame, errors } = await launchSco(context, '1.2', 'long');
  // 51 right and 51 long wrong answers: 80 characters each put suspend_data far past 4096.
  await frame.evaluate(() => {
    for (let n = 1; n <= 102; ++n) {
      const field = document.getElementById('answer-' + n);
      field.focus();
      field.value = n <= 51 ? (n % 2 ? 'a' : 'b') + ((n + 1) >> 1) + 'xy' : 'x'.repeat(80);
      field.blur();
    }
  });
  const c = (await cmiOf(page)).cmi;
  assert.deepEqual([c.core.score.raw, c.core.score.max, c.core.score.min, c.core.lesson_status], ['50', '100', '0', 'incomplete']);
  assert.ok(c.suspend_data.length <= 4096);
  assert.equal(await frame.$eval('#message', (e) => e.textContent),
    'Les réponses sont trop longues pour que la plateforme les garde : le score est envoyé, pas les réponses.');
  assert.deepEqual(errors, []);
  await context.close();
});

test('without a platform the package\'s page plays as the web page does', async () => {
  const page = await browser.newPage();
  await page.goto(origin + '/fails/index.html');
  await page.waitForSelector('html[data-ready="true"]');
  await page.type('#answer-1', 'Vienne');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#counter', (e) => e.textContent), ' 1 / 10');
  assert.equal(await page.$eval('#message', (e) => e.hidden), true);
  // Its answers stay in the browser, as the web page's do.
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  assert.equal(await page.$eval('#answer-1', (e) => e.value), 'Vienne');
  await page.close();
});

test('the manifest holds what platforms require, its texts escaped', async () => {
  const source = path.join(work, 'title', 'quiz.toml');
  fs.mkdirSync(path.dirname(source), { recursive: true });
  fs.writeFileSync(source, 'title = "<Tom & \\"Jerry\\"> l\'été"\nkind = "text"\nrewards = ["A"]\n' +
    '[[question]]\ntext = "Q"\nanswer = "R"\n');
  const page = await browser.newPage();
  for (const [version, ns, adlcp, scormType, schemaVersion] of [
    ['1.2', 'http://www.imsproject.org/xsd/imscp_rootv1p1p2', 'http://www.adlnet.org/xsd/adlcp_rootv1p2', 'scormtype', '1.2'],
    ['2004', 'http://www.imsglobal.org/xsd/imscp_v1p1', 'http://www.adlnet.org/xsd/adlcp_v1p3', 'scormType', '2004 4th Edition'],
  ]) {
    const files = scorm(source, 'title-' + version, '--scorm-version', version);
    assert.deepEqual(files, ['imsmanifest.xml', 'index.html']);
    const xml = fs.readFileSync(path.join(work, 'title-' + version, 'imsmanifest.xml'), 'utf8');
    const found = await page.evaluate((xml, ns, adlcp, scormType) => {
      const doc = new DOMParser().parseFromString(xml, 'application/xml');
      if (doc.querySelector('parsererror')) return 'not XML';
      const one = (parent, name) => [...parent.children].filter((e) => e.namespaceURI === ns && e.localName === name);
      const root = doc.documentElement;
      const [metadata] = one(root, 'metadata');
      const [organizations] = one(root, 'organizations');
      const [organization] = one(organizations, 'organization');
      const [item] = one(organization, 'item');
      const [resources] = one(root, 'resources');
      const [resource] = one(resources, 'resource');
      return {
        root: root.namespaceURI + ' ' + root.localName, identifier: /^[A-Za-z_][\w.-]*$/.test(root.getAttribute('identifier')),
        schema: one(metadata, 'schema')[0].textContent, version: one(metadata, 'schemaversion')[0].textContent,
        organization: organizations.getAttribute('default') === organization.getAttribute('identifier'),
        titles: [one(organization, 'title')[0].textContent, one(item, 'title')[0].textContent],
        item: item.getAttribute('identifierref') === resource.getAttribute('identifier'),
        resource: [resource.getAttribute('type'), resource.getAttributeNS(adlcp, scormType), resource.getAttribute('href'),
          one(resource, 'file')[0].getAttribute('href')],
        ids: new Set([...doc.querySelectorAll('[identifier]')].map((e) => e.getAttribute('identifier'))).size ===
          doc.querySelectorAll('[identifier]').length,
      };
    }, xml, ns, adlcp, scormType);
    assert.deepEqual(found, {
      root: ns + ' manifest', identifier: true, schema: 'ADL SCORM', version: schemaVersion, organization: true,
      titles: ['<Tom & "Jerry"> l\'été', '<Tom & "Jerry"> l\'été'], item: true,
      resource: ['webcontent', 'sco', 'index.html', 'index.html'], ids: true,
    }, version);
  }
  await page.close();
  // A version that does not exist, and a source with errors: no package.
  for (const args of [['--scorm-version', '3'], []]) {
    const out = path.join(work, 'never.zip');
    const src = args.length ? source : path.join(work, 'missing.toml');
    const r = spawnSync(zibel, ['scorm', src, '-o', out, ...args], { encoding: 'utf8' });
    assert.notEqual(r.status, 0, args.join(' '));
    assert.equal(fs.existsSync(out), false);
  }
});
