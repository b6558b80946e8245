// The page in headless Chromium, served from 127.0.0.1: it animates, a rule
// change restarts it, a link replays the same frames (those of the native
// simulator), and a bad value in the address shows the dialog's message.
// Usage: node page.mjs PAGE_FOLDER SIM
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from './chromium.mjs';

const [folder, sim] = process.argv.slice(2);
let server;
let browser;

before(async () => {
  server = await serve(path.resolve(folder));
  browser = await launch({ width: 800, height: 600 });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function openPage(query, { ratio } = {}) {
  const page = await browser.newPage();
  if (ratio) {
    await page.call('Emulation.setDeviceMetricsOverride', { width: 640, height: 400, deviceScaleFactor: ratio, mobile: false });
  }
  await page.open(`${server.url}index.html${query}`);
  await page.until('window.pellexPage && window.pellexPage.engine !== undefined && document.getElementById("rule").options.length > 0');
  return page;
}

// The canvas as the page shows it: a hash of its RGB bytes and how many
// pixels differ from its corner's.
const canvasSummary = `(() => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let lit = 0;
  for (let i = 0; i < d.length; i += 4) {
    if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) ++lit;
  }
  return { width: c.width, height: c.height, lit };
})()`;

// The shown frame's RGB bytes, hashed in the page.
const canvasHash = `(async () => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const rgb = new Uint8Array(d.length / 4 * 3);
  for (let i = 0, o = 0; i < d.length; i += 4) { rgb[o++] = d[i]; rgb[o++] = d[i + 1]; rgb[o++] = d[i + 2]; }
  const h = new Uint8Array(await crypto.subtle.digest('SHA-256', rgb));
  return Array.from(h, (b) => b.toString(16).padStart(2, '0')).join('');
})()`;

test('the canvas shows outlines at device pixels and changes between two screenshots', async () => {
  const page = await openPage('?seed=7', { ratio: 2 });
  await page.until('window.pellexPage.engine.stepsRun() > 30');
  const summary = await page.evaluate(canvasSummary);
  assert.deepEqual([summary.width, summary.height], [1280, 800]);
  assert.ok(summary.lit > 200, `only ${summary.lit} pixels drawn`);
  const first = await page.screenshot();
  await page.until('window.pellexPage.engine.stepsRun() > 80');
  const second = await page.screenshot();
  assert.notEqual(first, second);
  assert.match(await page.evaluate('location.search'), /seed=7/);
  await page.close();
});

test('choosing another rule restarts the animation and puts it in the address', async () => {
  const page = await openPage('?seed=7&Rule=Gravitation');
  await page.until('window.pellexPage.engine.stepsRun() > 100');
  await page.evaluate(`(() => { const r = document.getElementById('rule'); r.value = 'Chase';
    r.dispatchEvent(new Event('change')); })()`);
  const steps = await page.evaluate('window.pellexPage.engine.stepsRun()');
  assert.ok(steps < 10, `still at step ${steps}`);
  assert.match(await page.evaluate('location.search'), /Rule=Chase/);
  await page.until('window.pellexPage.engine.stepsRun() > 20');
  await page.close();
});

test('a link with settings and seed gives the same first frames twice, those of the simulator', async () => {
  const settings = { Rule: 'Billiards', Number: '9', Speed: '15', Diameter: '14', LineWidth: '2', DrawMode: '2',
    OverDraw: '1', ChangeMode: '4', ChangeAngle: '0', RStep: '3', GStep: '5', BStep: '7' };
  const query = `?${new URLSearchParams({ ...settings, seed: '123456789' })}`;
  const frames = [];
  for (let run = 0; run < 2; ++run) {
    const page = await openPage(query);
    // Hold the page's clock and step by hand to fixed step counts.
    const start = await page.evaluate(`(() => { const p = window.pellexPage; p.pause();
      const e = p.engine; e.start(e.width, e.height, 123456789); p.present(); return [e.width, e.height]; })()`);
    const hashes = [];
    for (const steps of [1, 10, 64]) {
      await page.evaluate(`(() => { const p = window.pellexPage; const e = p.engine;
        e.runSteps(${steps} - e.stepsRun()); p.present(); })()`);
      hashes.push(await page.evaluate(canvasHash));
    }
    frames.push({ size: start, hashes });
    await page.close();
  }
  assert.deepEqual(frames[0], frames[1]);

  const [width, height] = frames[0].size;
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'pellex-page-'));
  try {
    const png = path.join(tmp, 'frame.png');
    const args = ['--screen', `${width}x${height}`, '--seed', '123456789', '--ticks', '64', '--periodic-every', '512',
      '--png', png, '--set', 'Init=Initialized'];
    for (const [k, v] of Object.entries(settings)) args.push('--set', `${k}=${v}`);
    execFileSync(sim, args);
    const rgb = execFileSync('convert', [png, '-depth', '8', 'rgb:-'], { maxBuffer: 64 << 20 });
    assert.equal(frames[0].hashes[2], createHash('sha256').update(rgb).digest('hex'));
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
});

test('a bad value in the address shows the message instead of an animation', async () => {
  const cases = [
    ['?Speed=fast&seed=1', 'The box "Speed" holds "fast", which is not a number from -32768 to 32767.'],
    ['?Number=1e9&Diameter=x&seed=1', 'The box "Diameter" holds "x", which is not a number from -32768 to 32767.\nThe box "Number" holds "1e9", which is not a number from -32768 to 32767.'],
    ['?seed=-4', 'The seed "-4" is not a whole number from 0 to 4294967295.'],
    ['?seed=4%092', 'The seed "4\\x092" is not a whole number from 0 to 4294967295.'],
    ['?OverDraw=many&seed=1', 'PellexSaver: the stored setting "OverDraw" holds "many", which is not a whole number from -32768 to 32767'],
  ];
  for (const [query, words] of cases) {
    const page = await openPage(query);
    const message = await page.until(`(() => { const m = document.getElementById('message');
      return !m.hidden && m.textContent; })()`);
    assert.ok(message.startsWith(words), `${query}: ${message}`);
    assert.equal(await page.evaluate('document.getElementById("panel").hidden'), false, query);
    await page.close();
  }
});

test('out-of-range entries in the address are clamped as the dialog clamps them', async () => {
  const page = await openPage('?Speed=5000&LineWidth=0&Diameter=2.5&RStep=-3&seed=1');
  const values = await page.evaluate(`['Speed', 'LineWidth', 'Diameter', 'RStep'].map((k) =>
    document.getElementById('box-' + k).value)`);
  assert.deepEqual(values, ['200', '1', '2.5', '0']);
  assert.match(await page.evaluate('location.search'), /Speed=200&.*seed=1|Speed=200/);
  await page.close();
});

test('a new window size starts the animation afresh at its device pixels', async () => {
  const page = await openPage('?seed=3', { ratio: 1 });
  await page.until('window.pellexPage.engine.stepsRun() > 40');
  await page.call('Emulation.setDeviceMetricsOverride', { width: 500, height: 300, deviceScaleFactor: 1.5, mobile: false });
  await page.until('window.pellexPage.engine.width === 750 && window.pellexPage.engine.height === 450');
  const canvas = await page.evaluate('[document.getElementById("screen").width, document.getElementById("screen").height]');
  assert.deepEqual(canvas, [750, 450]);
  assert.ok(await page.evaluate('window.pellexPage.engine.stepsRun()') < 40);
  await page.close();
});

test('steps costlier than their 15.625 ms still leave the page answering', async () => {
  const page = await openPage('?Rule=Billiards&Speed=200&Number=20&Diameter=50&LineWidth=5&seed=1', { ratio: 1 });
  await page.until('window.pellexPage.engine.stepsRun() > 5', 20000);
  let slowest = 0;
  for (let i = 0; i < 10; ++i) {
    const begun = Date.now();
    await page.evaluate('1');
    slowest = Math.max(slowest, Date.now() - begun);
    await new Promise((r) => setTimeout(r, 100));
  }
  // A frame that ran every due step (up to 65) would hold the page for seconds.
  assert.ok(slowest < 1000, `the page took ${slowest} ms to answer`);
  await page.close();
});

test('Full screen puts the page in full screen', async () => {
  const page = await openPage('?seed=1');
  await page.call('Runtime.evaluate', { expression: "document.getElementById('fullscreen').click()", userGesture: true });
  assert.equal(await page.until('document.fullscreenElement && document.fullscreenElement.tagName'), 'HTML');
  await page.close();
});

test('Download settings saves the panel as the settings file the saver reads', async () => {
  const page = await openPage('?Speed=33&Rule=Chase&Number=4000&seed=1');
  const [name, text] = await page.evaluate(`(async () => {
    let saved = null;
    URL.createObjectURL = (blob) => { saved = blob; return 'blob:held'; };
    let name = null;
    HTMLAnchorElement.prototype.click = function () { name = this.download; };
    document.getElementById('download').click();
    return [name, await saved.text()];
  })()`);
  assert.equal(name, 'PellexSaver.ini');
  assert.equal(text, '[Setting]\nLineWidth=3\nDiameter=10\nSpeed=33\nNumber=20\nRStep=11\nGStep=13\nBStep=17\n' +
    'OverDraw=1\nRule=Chase\nDrawMode=1\nChangeMode=1\nChangeAngle=1\nInit=Initialized\n');
  await page.close();
});
