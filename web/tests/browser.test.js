// The game's site in Debian's Chromium, as a phone shows it (touch, 390 x 844, device pixel
// ratio 3), driven by real touch events and read back through the page's read-only
// tileriseInspect (src/engine/platform/web/WebInspect.h).
//   SITE=build/web/site node --test web/tests/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {phone, serveSite, launchBrowser, inspect, until, noticeText, touchPath, tap, swipe,
       titleReady, enterLobby, settlePopups, enterLevel} = require('./phone.js');

let server, origin, browser;

test.before(async () => {
  ({server, origin} = await serveSite());
  browser = await launchBrowser();
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function open(context) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(`${origin}/`);
  return page;
}

test('a phone plays: title, lobby, a level, swipes; a reload offers to continue the same board', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  await enterLobby(page);
  const start = await enterLevel(page);

  // Swipes in all four directions: the start board cannot be stuck in all of them.
  let board = start;
  const moved = [];
  // The board is seen from a corner: its axes run diagonally across the screen.
  for (const [dx, dy] of [[-150, 150], [150, -150], [150, 150], [-150, -150]]) {
    await swipe(page, dx, dy);
    const after = await until(page, (s) => s.gameState === 'waitingForInput', 'the board after a swipe');
    if (JSON.stringify(after.grid) !== JSON.stringify(board.grid)) moved.push([dx, dy]);
    board = after;
  }
  assert.ok(moved.length > 0, `no swipe moved the board ${JSON.stringify(start.grid)}`);

  // What the last move wrote reaches IndexedDB before the page goes.
  await page.waitForFunction(() => !(window.Module.tileriseSync && window.Module.tileriseSync.running));
  await page.waitForTimeout(500);
  await page.reload();
  await enterLobby(page, ['Msg']);
  const asked = await until(page, (s) => (s.popups || []).includes('Msg'), 'the question to continue');
  assert.equal(asked.scene, 'main');
  await tap(page, 'popup:Msg/Button/2_Button/OK');
  await page.waitForTimeout(1000);
  await settlePopups(page);
  const resumed = await until(page, (s) => s.scene === 'game' && s.gameState === 'waitingForInput',
                              'the continued game');
  assert.deepEqual(resumed.grid, board.grid);
  assert.equal(resumed.score, board.score);
  await context.close();
});

test('two fingers pinch the screenshot view', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  await enterLobby(page);
  await enterLevel(page);
  await tap(page, 'Canvas/SafeArea/Bottom/ScreenShot_button');
  const before = await until(page, (s) => s.showcase && s.showcase.screenShot, 'the screenshot view');
  // Two fingers land apart and spread, as a phone's pinch to zoom in.
  const cdp = await context.newCDPSession(page);
  const fingers = (spread) => [{x: 195 - spread, y: 420, id: 1}, {x: 195 + spread, y: 420, id: 2}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(40)});
  for (const spread of [55, 70, 85, 100]) {
    await page.waitForTimeout(60);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(spread)});
  }
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  const after = await until(page, (s) => s.showcase && s.showcase.screenShot &&
                                         s.showcase.screenShot.size < before.showcase.screenShot.size,
                            'a closer screenshot view', 5000);
  assert.ok(after.showcase.screenShot.size < before.showcase.screenShot.size);
  await context.close();
});

test('sound starts at the first tap, not before', async () => {
  const context = await browser.newContext(phone);
  // A phone's rule, which headless Chromium does not keep: sound resumes only within a
  // gesture (a finger's lift, a key), and a finger's landing is none.
  await context.addInitScript(() => {
    let gesture = false;
    for (const name of ['touchend', 'keydown', 'click']) {
      window.addEventListener(name, () => {
        gesture = true;
        setTimeout(() => { gesture = false; }, 0);
      }, true);
    }
    const resume = AudioContext.prototype.resume;
    AudioContext.prototype.resume = function() {
      return gesture ? resume.call(this) : Promise.reject(new DOMException('no gesture', 'NotAllowedError'));
    };
  });
  const page = await open(context);
  await until(page, titleReady, 'the title');
  await page.evaluate(() => window.Module.tileriseAudioSuspend());
  const audio = () => page.evaluate(() => window.Module.tileriseAudioState());
  assert.equal(await audio(), 'suspended');
  // A finger that lands and stays is no gesture yet.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: 20, y: 20, id: 1}]});
  await page.waitForTimeout(300);
  assert.equal(await audio(), 'suspended');
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.waitForFunction(() => window.Module.tileriseAudioState() === 'running', null, {timeout: 5000});
  await context.close();
});

test('a phone turned to landscape still shows the whole game', async () => {
  const context = await browser.newContext({...phone, viewport: {width: 844, height: 390}});
  const page = await open(context);
  await enterLobby(page);
  await enterLevel(page);
  // The corners of the game's interface lie inside the page.
  for (const object of ['Canvas/SafeArea/Bottom/Pause_button', 'cell:0,0', 'cell:3,3']) {
    const p = await inspect(page, `where ${object}`);
    assert.ok(!p.error, `${object}: ${p.error}`);
    assert.ok(p.x >= 0 && p.x <= 844 && p.y >= 0 && p.y <= 390, `${object} at ${JSON.stringify(p)} is off the page`);
  }
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.ok(size[0] > size[1], `the canvas ${size} does not follow the landscape page`);
  await context.close();
});

test('after one visit the game loads offline', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  await until(page, titleReady, 'the title');
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    return registration.active.state;
  });
  await context.setOffline(true);
  await page.reload();
  await until(page, titleReady, 'the title offline');
  await context.close();
});

test('a second tab leaves the first one\'s progress alone and says why', async () => {
  const context = await browser.newContext(phone);
  const first = await open(context);
  await until(first, titleReady, 'the title');
  const second = await open(context);
  await second.waitForFunction(() => document.getElementById('notice').classList.contains('shown'));
  assert.match(await noticeText(second), /already open in another tab/);
  assert.equal((await inspect(second, 'state')).error, 'no game');
  await context.close();
});

test('without WebGL 2 the page says so in one sentence', async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  const page = await open(context);
  await page.waitForFunction(() => document.getElementById('notice').classList.contains('shown'));
  assert.match(await noticeText(page), /^Tile Rise needs WebGL 2[^.]*\.$/);
  await context.close();
});

test('storage that is denied leaves a playable game on a memory store, said once', async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('denied', 'SecurityError'); }});
  });
  const page = await open(context);
  await until(page, titleReady, 'the title');
  assert.match(await noticeText(page), /progress is not saved/);
  await enterLobby(page);
  await context.close();
});
