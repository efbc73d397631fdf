// What the title's download leaves for later: other languages' tables and faces, the stages'
// thumbnails and panoramas. They come when the game asks for them or in the background after the title; a failed
// download is tried again and the texts follow when it lands.
//   SITE=build/web/site node --test web/tests/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const {phone, serveSite, launchBrowser, inspect, until, titleReady} = require('./phone.js');

let browser;
test.before(async () => { browser = await launchBrowser(); });
test.after(async () => { if (browser) await browser.close(); });

const site = path.resolve(process.env.SITE || path.join(__dirname, '../../build/web/site'));
const lazyPackages = () => JSON.parse(fs.readFileSync(path.join(site, 'lazy.json'), 'utf8'));

async function openAs(locale, fetched, route) {
  const {server, origin} = await serveSite((name) => fetched.push(name));
  const context = await browser.newContext({...phone, locale, serviceWorkers: 'block'});
  if (route) await context.route(route.url, route.handler);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(`${origin}/`);
  return {page, close: async () => { await context.close(); server.close(); }};
}

test('the title brings its own language only, and the rest follows after it', async () => {
  const fetched = [];
  const {page, close} = await openAs('ja-JP', fetched);
  await until(page, titleReady, 'the title');
  const atTitle = [...fetched];
  assert.ok(atTitle.includes('lazy-Table-Message_Jpn.data'), atTitle.join(' '));
  assert.ok(atTitle.includes('lazy-Fonts-NotoSansJP-Regular.data'), atTitle.join(' '));
  for (const other of ['lazy-Table-Message_Eng.data', 'lazy-Fonts-NotoSansTC-Regular.data',
                       'lazy-UI-Textures-thumb1.data'])
    assert.ok(!atTitle.includes(other), `${other} came with the title`);
  assert.equal((await inspect(page, 'find Canvas/TapToStart')).text, 'タップしてスタート');

  const all = lazyPackages().map((name) => name + '.data');
  for (let i = 0; i < 300 && !all.every((f) => fetched.includes(f)); ++i) await page.waitForTimeout(100);
  assert.deepEqual(all.filter((f) => !fetched.includes(f)), [], 'fetched in the background');
  await close();
});

test('a language package that fails is fetched again and the title\'s texts follow it', async () => {
  const fetched = [];
  let refused = 0;
  const {page, close} = await openAs('ko-KR', fetched, {
    url: '**/lazy-Table-Message_Kor.data',
    handler: (route) => (refused++ === 0 ? route.abort('connectionreset') : route.continue()),
  });
  const first = await until(page, titleReady, 'the title without its table');
  assert.equal(first.scene, 'title');
  const text = await page.waitForFunction(() => {
    const t = window.tileriseInspect('find Canvas/TapToStart').text;
    return t === '터치하여 시작' && t;
  }, null, {timeout: 20000});
  assert.equal(await text.jsonValue(), '터치하여 시작');
  assert.ok(refused >= 2, `asked ${refused} times`);
  await close();
});
