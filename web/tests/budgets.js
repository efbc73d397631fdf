#!/usr/bin/env node
// Measures the browser build against its budgets in headless Chromium (software GL) on
// loopback, phone emulation: what is fetched before the title shows (and its gzip and Brotli
// sizes), the time from navigation to a title that takes input, the main thread's time in the
// frames of a move and during a slide, and the wasm heap over a long session of moves.
// A measurement, not a test: it prints numbers.
//   SITE=build/web/site MINUTES=10 node web/tests/budgets.js
'use strict';
const zlib = require('node:zlib');
const {phone, serveSite, launchBrowser, inspect, until, enterLobby, settlePopups, enterLevel} =
    require('./phone.js');

const minutes = Number(process.env.MINUTES || 10);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[s.length >> 1] : NaN; };
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';

(async () => {
  const fetched = [];
  const {server, origin} = await serveSite((name, body) => fetched.push({name, at: Date.now(), body}));
  const browser = await launchBrowser();
  const context = await browser.newContext(phone);
  const page = await context.newPage();

  const start = Date.now();
  await page.goto(`${origin}/`);
  // Polled inside the page so that the answer is not late by a round trip.
  const titleMs = await page.evaluate(() => new Promise((resolve) => {
    const poll = () => {
      const s = window.tileriseInspect ? window.tileriseInspect('state') : {};
      if (s.scene === 'title' && !s.loading) resolve(performance.now());
      else setTimeout(poll, 5);
    };
    poll();
  }));
  const titleAt = Date.now();
  const before = fetched.filter((f) => f.at <= titleAt);
  let raw = 0, gzip = 0, brotli = 0;
  for (const f of before) {
    raw += f.body.length;
    gzip += zlib.gzipSync(f.body, {level: 9}).length;
    brotli += zlib.brotliCompressSync(f.body, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
  }
  console.log(`fetched before the title: ${before.map((f) => f.name).join(' ')}`);
  console.log(`transfer before the title: ${mb(raw)} raw, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli 11`);
  console.log(`navigation to a title taking input: ${titleMs.toFixed(0)} ms (wall ${titleAt - start} ms)`);

  await enterLobby(page);
  await enterLevel(page);

  // Moves by key: the frames from the key to the settled board.
  const moveFrames = [], slideFrames = [], moveAlone = [];
  const keys = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'];
  for (let i = 0; i < 12; ++i) {
    const idle = (await inspect(page, 'frames')).ms;
    const count = idle.length;
    await page.keyboard.press(keys[i % 4]);
    await page.waitForTimeout(600);
    const ms = (await inspect(page, 'frames')).ms;
    const frames = ms.slice(Math.max(0, ms.length - (ms.length < 240 ? ms.length - count : 30)));
    moveFrames.push(Math.max(...frames.slice(0, 4)));
    // The move alone: its costliest frame less what a frame of the still board costs.
    moveAlone.push(Math.max(0, moveFrames[moveFrames.length - 1] - median(idle.slice(-20))));
    slideFrames.push(...frames);
    await settlePopups(page);
  }
  console.log(`main thread, the costliest frame of a move: median ${median(moveFrames).toFixed(1)} ms, max ${Math.max(...moveFrames).toFixed(1)} ms`);
  console.log(`main thread of one move alone (less a still frame): median ${median(moveAlone).toFixed(1)} ms, max ${Math.max(...moveAlone).toFixed(1)} ms`);
  console.log(`main thread per frame during slides: median ${median(slideFrames).toFixed(1)} ms`);

  const heap = [];
  const end = Date.now() + minutes * 60000;
  let i = 0;
  while (Date.now() < end) {
    await page.keyboard.press(keys[(i * 7 + (i >> 2)) % 4]);
    await page.waitForTimeout(250);
    if (++i % 40 === 0) {
      const s = await inspect(page, 'state');
      if (s.scene !== 'game' || s.gameState !== 'waitingForInput') {
        await settlePopups(page);
        // A finished board: back to a level for more moves.
        if ((await inspect(page, 'state')).scene !== 'game') {
          await until(page, (x) => x.scene === 'main' && !x.loading, 'the lobby');
          await enterLevel(page);
        }
      }
      heap.push((await inspect(page, 'memory')).heap);
    }
  }
  console.log(`wasm heap over ${minutes} min of moves: ${heap.map(mb).join(', ')}`);
  await browser.close();
  server.close();
})().catch((e) => { console.error(e); process.exit(1); });
