// What the browser tests and the budget measurements share: the site served on loopback,
// Chromium as a phone, and the game read and touched the way a player touches it.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.SITE || path.join(root, 'build/web/site'));
const modules = path.resolve(process.env.TILERISE_WEB_NPM || path.join(root, 'build/web/npm/node_modules'));
const {chromium} = require(path.join(modules, 'playwright-core'));

const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};

// The browser users have: Chromium from PATH, or CHROMIUM.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/deps.sh installs it); or set CHROMIUM');
}

// The site on 127.0.0.1 at a free port; onFile(name, body) sees each file served.
async function serveSite(onFile = () => {}) {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: build the web preset`);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file = path.normalize(path.join(site, decodeURIComponent(url.pathname)));
    if (!file.startsWith(site)) { response.writeHead(403).end(); return; }
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) { response.writeHead(404).end(); return; }
      onFile(path.relative(site, file), body);
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                               'Cache-Control': 'no-cache'});
      response.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {server, origin: `http://127.0.0.1:${server.address().port}`};
}

function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
           '--autoplay-policy=user-gesture-required'],
    // A phone's rule for sound (a gesture first), not the test tool's.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
  });
}

async function inspect(page, line) {
  return page.evaluate((l) => (window.tileriseInspect ? window.tileriseInspect(l) : {error: 'no game'}), line);
}

// Polls the game's state until check(state) holds.
async function until(page, check, what, timeout = 30000) {
  const end = Date.now() + timeout;
  let state = null;
  while (Date.now() < end) {
    state = await inspect(page, 'state');
    if (!state.error && check(state)) return state;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what}: not within ${timeout} ms; last state ${JSON.stringify(state)}`);
}

async function noticeText(page) {
  return page.evaluate(() => {
    const notice = document.getElementById('notice');
    return notice.classList.contains('shown') ? notice.textContent : '';
  });
}

// Touches through the browser's own input pipeline (CDP), as a phone's screen makes them.
async function touchPath(page, points, stepMs = 16) {
  const cdp = await page.context().newCDPSession(page);
  const at = (p) => [{x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(points[0])});
  for (const p of points.slice(1)) {
    await page.waitForTimeout(stepMs);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(p)});
  }
  await page.waitForTimeout(stepMs);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

async function tap(page, objectPath) {
  const where = await inspect(page, `where ${objectPath}`);
  assert.ok(!where.error, `${objectPath}: ${where.error}`);
  await touchPath(page, [where, where], 50);
  return where;
}

// From the board's centre, as a thumb swipes.
async function swipe(page, dx, dy) {
  const a = await inspect(page, 'where cell:1,1'), b = await inspect(page, 'where cell:2,2');
  assert.ok(!a.error && !b.error, `the board has no place on the page: ${a.error || b.error}`);
  const c = {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2};
  const steps = [0, 0.25, 0.5, 0.75, 1].map((f) => ({x: c.x + dx * f, y: c.y + dy * f}));
  await touchPath(page, steps, 80);
}

const titleReady = (s) => s.scene === 'title' && !s.loading;
const lobbyReady = (s) => s.scene === 'main' && !s.loading;

// Title to the lobby, past what it opens on its own (but the popups of keep).
async function enterLobby(page, keep = []) {
  await until(page, titleReady, 'the title');
  for (let i = 0; i < 5; ++i) {
    const s = await inspect(page, 'state');
    if (s.scene !== 'title') break;
    if ((await inspect(page, 'find Canvas/NextSceneBtn')).active) await tap(page, 'Canvas/NextSceneBtn');
    await page.waitForTimeout(500);
  }
  await until(page, lobbyReady, 'the lobby');
  return settlePopups(page, keep);
}

// Closes what covers the screen: an ad, the start booster, the day's delivery and its reward,
// and any other popup by the back key (Escape), as a player would.
async function settlePopups(page, keep = []) {
  for (let i = 0; i < 10; ++i) {
    const s = await inspect(page, 'state');
    const others = (s.popups || []).filter((p) => !keep.includes(p));
    if (s.ad) await tap(page, 'ad:close');
    else if (others.includes('StartBoost')) await tap(page, 'popup:StartBoost/close_button');
    else if (others.includes('Reward')) await tap(page, 'popup:Reward/Image/OK');
    else if (others.includes('DeliveryTruck')) {
      // The day's truck drives in, then its present is taken.
      await page.waitForTimeout(1200);
      await tap(page, 'popup:DeliveryTruck/truck/present');
    } else if (others.length) await page.keyboard.press('Escape');
    else return s;
    await page.waitForTimeout(400);
  }
  return inspect(page, 'state');
}

async function enterLevel(page) {
  await page.waitForTimeout(1000);
  await settlePopups(page);
  await tap(page, 'card:0');
  await until(page, (s) => (s.popups || []).includes('StageSelect'), 'the level select');
  await tap(page, 'popup:StageSelect/normal');
  await until(page, (s) => s.scene === 'game' && !s.loading, 'the game scene');
  await page.waitForTimeout(1200);
  await settlePopups(page);
  return until(page, (s) => s.gameState === 'waitingForInput' && !s.ad &&
                              !(s.popups || []).includes('StartBoost'), 'a board waiting for a move');
}

module.exports = {phone, serveSite, launchBrowser, inspect, until, noticeText, touchPath, tap, swipe,
                  titleReady, lobbyReady, enterLobby, settlePopups, enterLevel};
