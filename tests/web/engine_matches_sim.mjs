// The WebAssembly engine against the native simulator: the same state after
// every tick and the same pixels at the end, over every rule, both raster
// operations, erasing and trails, and odd screen sizes.
// Usage: node engine_matches_sim.mjs SIM TRACE_WASM
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { loadEngine } from '../../web/engine.js';

const [sim, traceWasm] = process.argv.slice(2);
const wasmBytes = fs.readFileSync(traceWasm);
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'pellex-web-'));
process.on('exit', () => fs.rmSync(tmp, { recursive: true, force: true }));

// One case a rule; the rows vary what the raster and the state go through.
const cases = [
  { Rule: 'Standard', screen: [333, 197], DrawMode: 1, OverDraw: 0, Number: 7, Speed: 20, Diameter: 10, ticks: 300, periodic: 100 },
  { Rule: 'Chase', screen: [641, 479], DrawMode: 2, OverDraw: 1, Number: 6, Speed: 13, Diameter: 12.5, ticks: 300, periodic: 64 },
  { Rule: 'Explosion', screen: [257, 311], DrawMode: 1, OverDraw: 1, Number: 20, Speed: 5, Diameter: 31, ticks: 260, periodic: 50 },
  { Rule: 'Bound', screen: [99, 101], DrawMode: 2, OverDraw: 0, Number: 9, Speed: 40, Diameter: 4, ticks: 300, periodic: 0, ChangeMode: 2 },
  { Rule: 'Bound2', screen: [512, 385], DrawMode: 1, OverDraw: 1, Number: 12, Speed: 30, Diameter: 18, ticks: 300, periodic: 128, ChangeMode: 4 },
  { Rule: 'Gravitation', screen: [1023, 767], DrawMode: 2, OverDraw: 1, Number: 5, Speed: 20, Diameter: 10, ticks: 300, periodic: 100 },
  { Rule: 'Billiards', screen: [301, 203], DrawMode: 1, OverDraw: 0, Number: 14, Speed: 25, Diameter: 21, ticks: 300, periodic: 97, ChangeMode: 3 },
  { Rule: 'Fish', screen: [455, 333], DrawMode: 2, OverDraw: 0, Number: 20, Speed: 12, Diameter: 9, ticks: 300, periodic: 60, LineWidth: 7 },
  { Rule: 'Fish2', screen: [1, 1], DrawMode: 1, OverDraw: 1, Number: 3, Speed: 9, Diameter: 3, ticks: 100, periodic: 10 },
  { Rule: 'Fish2', screen: [389, 211], DrawMode: 1, OverDraw: 1, Number: 10, Speed: 17, Diameter: 15, ticks: 300, periodic: 75, LineWidth: 2 },
];
const seeds = [7, 4294967295];

function storeOf(c) {
  const store = { Init: 'Initialized', Rule: c.Rule, DrawMode: c.DrawMode, OverDraw: c.OverDraw, Number: c.Number,
    Speed: c.Speed, Diameter: c.Diameter, ChangeMode: c.ChangeMode ?? 1, LineWidth: c.LineWidth ?? 3,
    RStep: 11, GStep: 13, BStep: 17, ChangeAngle: 1 };
  return Object.entries(store).map(([k, v]) => [k, String(v)]);
}

// A field's values as exact numbers: floats come as different decimal texts
// of the same float32.
function normalised(value) {
  if (Array.isArray(value)) return value.map(normalised);
  if (typeof value === 'number') return Object.is(value, -0) ? '-0' : Math.fround(value);
  return value;
}

function rgbHash(bytes, step) {
  const h = createHash('sha256');
  const rgb = Buffer.alloc((bytes.length / step) * 3);
  for (let i = 0, o = 0; i < bytes.length; i += step) {
    rgb[o++] = bytes[i]; rgb[o++] = bytes[i + 1]; rgb[o++] = bytes[i + 2];
  }
  return h.update(rgb).digest('hex');
}

test('the rules cover every rule the panel lists', async () => {
  const engine = await loadEngine(wasmBytes);
  assert.deepEqual([...new Set(cases.map((c) => c.Rule))].sort(), [...engine.panel().rules].sort());
});

for (const [index, c] of cases.entries()) {
  for (const seed of seeds) {
    test(`${c.Rule} ${c.screen.join('x')} DrawMode ${c.DrawMode} OverDraw ${c.OverDraw} seed ${seed}`, async () => {
      const [w, h] = c.screen;
      const traceFile = path.join(tmp, `${index}-${seed}.jsonl`);
      const png = path.join(tmp, `${index}-${seed}.png`);
      const args = ['--screen', `${w}x${h}`, '--seed', String(seed), '--ticks', String(c.ticks),
        '--periodic-every', String(c.periodic), '--trace', traceFile, '--png', png];
      for (const [k, v] of storeOf(c)) args.push('--set', `${k}=${v}`);
      execFileSync(sim, args);
      const expected = fs.readFileSync(traceFile, 'utf8').trim().split('\n').map((l) => JSON.parse(l));

      const engine = await loadEngine(wasmBytes);
      for (const [k, v] of storeOf(c)) engine.set(k, v);
      assert.equal(engine.start(w, h, seed, { periodicEvery: c.periodic, withinBudget: false }), '');
      for (const [key, text] of Object.entries(expected[0].store)) assert.equal(engine.get(key), text, key);
      for (let tick = 0; tick <= c.ticks; ++tick) {
        if (tick > 0) engine.runSteps(1);
        // The canvas follows the changed rectangles alone, tick by tick.
        engine.takeChanges();
        const got = JSON.parse(engine.traceLine(tick));
        const want = expected[tick];
        for (const field of Object.keys(got)) {
          assert.deepEqual(normalised(got[field]), normalised(want[field]), `tick ${tick} field ${field}`);
        }
      }
      const simPixels = execFileSync('convert', [png, '-depth', '8', 'rgb:-'], { maxBuffer: 64 << 20 });
      assert.equal(rgbHash(engine.canvasBytes(), 4), rgbHash(simPixels, 3), 'pixels after the last tick');
    });
  }
}

// Texts that a stored Diameter may hold: the web build reads floats with its
// C library, the native one with from_chars; both must agree to the bit, and
// on what does not convert, in the same words.
test('stored texts convert as in the native build', async () => {
  const texts = ['2.5', ' 7.25\t', '+1e1', '1e-45', '1e-50', '-0', '3.4028235e38', '3.4028236e38', '1e39',
    '0.1', '16777217', 'abc', '0x10', 'inf', '', '1,5'];
  for (const text of texts) {
    const engine = await loadEngine(wasmBytes);
    engine.set('Init', 'Initialized');
    engine.set('Diameter', text);
    const message = engine.start(20, 10, 1, { periodicEvery: 0, withinBudget: false });
    let want;
    try {
      want = { diameter: JSON.parse(execFileSync(sim, ['--set', 'Init=Initialized', '--set', `Diameter=${text}`,
        '--screen', '20x10', '--seed', '1', '--trace', '-'], { stdio: ['ignore', 'pipe', 'pipe'] })).Diameter };
    } catch (e) {
      want = { message: e.stderr.toString().trim() };
    }
    if (want.message !== undefined) {
      assert.equal(message, want.message, `Diameter=${JSON.stringify(text)}`);
    } else {
      assert.equal(message, '', `Diameter=${JSON.stringify(text)}`);
      assert.deepEqual(normalised(JSON.parse(engine.traceLine(0)).Diameter), normalised(want.diameter),
        `Diameter=${JSON.stringify(text)}`);
    }
  }
});

// The panel's check before a start: every box first, then clamped in place.
test('the boxes are checked all at once, then clamped as the dialog clamps them', async () => {
  const engine = await loadEngine(wasmBytes);
  const rows = [
    [{ Speed: 'fast', Number: '1e9', Diameter: '12' },
      'The box "Speed" holds "fast", which is not a number from -32768 to 32767.\n' +
      'The box "Number" holds "1e9", which is not a number from -32768 to 32767.', { Speed: 'fast', Diameter: '12' }],
    [{ Speed: '5000', LineWidth: '0', Diameter: '2.5', RStep: '-3', Number: '21' }, '',
      { Speed: '200', LineWidth: '1', Diameter: '2.5', RStep: '0', Number: '20' }],
    [{ BStep: '' }, 'The box "Manual Setting (blue)" holds "", which is not a number from -32768 to 32767.', {}],
  ];
  for (const [entries, complaint, after] of rows) {
    engine.clearStore();
    for (const [k, v] of Object.entries(entries)) engine.set(k, v);
    assert.equal(engine.checkBoxes(), complaint);
    for (const [k, v] of Object.entries(after)) assert.equal(engine.get(k), v, k);
  }
});

// "Download settings": the file the saver reads, holding the panel's entries.
test('the settings file reads back in the saver as the entries it was made of', async () => {
  const engine = await loadEngine(wasmBytes);
  const entries = { LineWidth: '7', Diameter: '2.5', Speed: '33', Number: '12', RStep: '1', GStep: '2', BStep: '3',
    OverDraw: '0', Rule: 'Fish2', DrawMode: '2', ChangeMode: '4', ChangeAngle: '0' };
  for (const [k, v] of Object.entries(entries)) engine.set(k, v);
  const text = engine.settingsFile();
  assert.match(text, /^\[Setting\]\n/);
  assert.match(text, /\nInit=Initialized\n$/);
  const file = path.join(tmp, 'PellexSaver.ini');
  fs.writeFileSync(file, text);
  const line = JSON.parse(execFileSync(sim, ['--store', file, '--trace', '-']));
  assert.deepEqual(line.store, { ...entries, Init: 'Initialized' });
  // Keys the panel leaves out keep their first-run defaults; ChangeAngle stays unset.
  engine.clearStore();
  fs.writeFileSync(file, engine.settingsFile());
  const fresh = JSON.parse(execFileSync(sim, ['--store', file, '--trace', '-']));
  const firstRun = JSON.parse(execFileSync(sim, ['--trace', '-']));
  assert.deepEqual(fresh.store, firstRun.store);
});
