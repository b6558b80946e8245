// The page: one animation filling the window, on the engine's own step
// schedule, and a panel with the settings dialog's entries. The address's
// query string holds the settings and the seed, so a link replays a run.
import { loadEngine } from './engine.js';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const panel = document.getElementById('panel');
const toggle = document.getElementById('toggle');
const messageBox = document.getElementById('message');
const ruleBox = document.getElementById('rule');
const seedBox = document.getElementById('seed');

let engine;
let description;
let image = null;  // an ImageData over the engine's frame, remade when its memory moves
let running = false;

// What the page's state is read from and written to, in the address's order.
const checkKeys = ['OverDraw', 'ChangeAngle'];
const choiceKeys = ['DrawMode', 'ChangeMode'];

function showMessage(text) {
  messageBox.textContent = text;
  messageBox.hidden = !text;
}

function buildPanel() {
  const boxes = document.getElementById('boxes');
  const manual = document.getElementById('manual');
  for (const box of description.boxes) {
    const list = document.createElement('datalist');
    list.id = `list-${box.key}`;
    for (let i = 1; i <= box.listLast; ++i) list.append(new Option(String(i)));
    const input = document.createElement('input');
    Object.assign(input, { type: 'text', name: box.key, id: `box-${box.key}` });
    input.setAttribute('list', list.id);
    const label = document.createElement('label');
    label.className = 'box';
    // The three step boxes sit in the Manual Setting frame, named by colour.
    const colour = /\((red|green|blue)\)$/.exec(box.caption);
    label.append(colour ? colour[1] : box.caption, input, list);
    (colour ? manual : boxes).append(label);
  }
  for (const rule of description.rules) ruleBox.append(new Option(rule));
}

function defaultOf(key) {
  return description.keys.find((k) => k.key === key).default;
}

// A check box or choice shows what the saver makes of a stored number, and
// keeps the stored text until the user changes it, so a link replays exactly.
function setCheck(key, text) {
  const box = panel.elements[key];
  const value = Number(text);
  box.checked = key === 'OverDraw' ? value !== 0 : value === 1;
  box.dataset.stored = text;
}

function setChoice(key, text) {
  const radios = [...panel.querySelectorAll(`input[name=${key}]`)];
  const match = radios.find((r) => r.value === String(Number(text)));
  if (match) match.checked = true;
  radios.forEach((r) => { r.dataset.stored = text; });
}

function setRule(text) {
  if (![...ruleBox.options].some((o) => o.value === text)) ruleBox.append(new Option(text));
  ruleBox.value = text;
}

// The entries of the address, over the first-run defaults.
function loadAddress() {
  const query = new URLSearchParams(location.search);
  const valueOf = (key) => (query.has(key) ? query.get(key) : defaultOf(key));
  for (const box of description.boxes) panel.elements[box.key].value = valueOf(box.key);
  checkKeys.forEach((key) => setCheck(key, valueOf(key)));
  choiceKeys.forEach((key) => setChoice(key, valueOf(key)));
  setRule(valueOf('Rule'));
  seedBox.value = query.has('seed') ? query.get('seed') : String(crypto.getRandomValues(new Uint32Array(1))[0]);
}

function panelEntries() {
  const entries = {};
  for (const box of description.boxes) entries[box.key] = panel.elements[box.key].value;
  for (const key of checkKeys) {
    const box = panel.elements[key];
    entries[key] = box.dataset.stored ?? (box.checked ? '1' : '0');
  }
  for (const key of choiceKeys) {
    const checked = panel.querySelector(`input[name=${key}]:checked`);
    entries[key] = checked.dataset.stored ?? checked.value;
  }
  entries.Rule = ruleBox.value;
  return entries;
}

// A text as the messages quote one: cut after 40 characters, control
// characters shown as \xhh.
function quoted(text) {
  const characters = [...text];
  const shown = characters.slice(0, 40).join('')
    .replace(/[\u0000-\u001f\u007f]/g, (c) => `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`);
  return `"${shown}${characters.length > 40 ? '…' : ''}"`;
}

function seedValue(text) {
  const t = text.trim();
  if (!/^\d{1,10}$/.test(t) || Number(t) > 4294967295) return null;
  return Number(t);
}

function fillStore(entries) {
  engine.clearStore();
  for (const [key, text] of Object.entries(entries)) engine.set(key, text);
  engine.set('Init', 'Initialized');
}

// Starts the animation from the panel, as the dialog's OK would store it:
// every box checked before any changes, then clamped. Returns whether it
// started; otherwise the message says why and the old animation goes on.
function restart() {
  fillStore(panelEntries());
  const complaints = engine.checkBoxes();
  if (complaints) {
    showMessage(`${complaints}\n\nThe animation was not restarted. Correct the box and press Restart again.`);
    return false;
  }
  for (const box of description.boxes) panel.elements[box.key].value = engine.get(box.key);
  const seed = seedValue(seedBox.value);
  if (seed === null) {
    showMessage(`The seed ${quoted(seedBox.value)} is not a whole number from 0 to 4294967295.\n\n` +
      'The animation was not restarted. Correct the seed and press Restart again.');
    return false;
  }
  fillStore(panelEntries());
  const { width, height } = canvasSize();
  const problem = engine.start(width, height, seed);
  if (problem) {
    showMessage(`${problem}\n\nThe animation was not restarted.`);
    return false;
  }
  showMessage('');
  canvas.width = width;
  canvas.height = height;
  image = null;
  const query = new URLSearchParams({ ...panelEntries(), seed: String(seed) });
  history.replaceState(null, '', `${location.pathname}?${query}`);
  return true;
}

// The window's size in device pixels.
function canvasSize() {
  const ratio = window.devicePixelRatio || 1;
  return {
    width: Math.max(1, Math.round(canvas.clientWidth * ratio)),
    height: Math.max(1, Math.round(canvas.clientHeight * ratio)),
  };
}

let firstFrameAt = null;

function present() {
  const rects = engine.takeChanges();
  if (rects.length === 0) return;
  const bytes = engine.canvasBytes();
  if (!image || image.data.buffer !== bytes.buffer || image.data.byteOffset !== bytes.byteOffset) {
    image = new ImageData(bytes, engine.width, engine.height);
  }
  for (const [left, top, right, bottom] of rects) {
    context.putImageData(image, 0, 0, left, top, right - left, bottom - top);
  }
  firstFrameAt ??= performance.now();
}

// The longest a frame spends on steps before it shows them: heavy settings
// cost more than a step's 15.625 ms, and the page must still answer. Steps
// left over stay due for the next frame (the backlog rule bounds them).
const frameBudgetMs = 30;

function frame(timestamp) {
  if (!running) return;
  engine.addDueSteps(timestamp);
  const begun = performance.now();
  while (engine.runDueStep() && performance.now() - begun < frameBudgetMs) { /* next step */ }
  present();
  requestAnimationFrame(frame);
}

function startLoop() {
  if (running) return;
  running = true;
  requestAnimationFrame(frame);
}

// For the tests and the benchmark: the engine, the time of the first frame
// shown, and a way to hold the clock and step by hand.
window.pellexPage = {
  get engine() { return engine; },
  get firstFrameAt() { return firstFrameAt; },
  present,
  pause() { running = false; },
  resume: startLoop,
};

let resizeTimer = 0;
function onResize() {
  clearTimeout(resizeTimer);
  // A new size starts the animation afresh, as the saver does on a monitor.
  resizeTimer = setTimeout(() => {
    const { width, height } = canvasSize();
    if (width !== engine.width || height !== engine.height) restart();
  }, 150);
}

function download() {
  fillStore(panelEntries());
  const complaints = engine.checkBoxes();
  if (complaints) {
    showMessage(`${complaints}\n\nNothing was saved. Correct the box and press Download settings again.`);
    return;
  }
  const blob = new Blob([engine.settingsFile()], { type: 'text/plain' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = 'PellexSaver.ini';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

async function main() {
  engine = await loadEngine(await fetch(new URL('pellexsaver.wasm', import.meta.url)));
  description = engine.panel();
  buildPanel();
  loadAddress();
  panel.addEventListener('change', (event) => {
    delete event.target.dataset.stored;
    if (event.target.type === 'radio') {
      panel.querySelectorAll(`input[name=${event.target.name}]`).forEach((r) => delete r.dataset.stored);
    }
  });
  panel.addEventListener('submit', (event) => {
    event.preventDefault();
    restart();
  });
  ruleBox.addEventListener('change', () => restart());
  toggle.addEventListener('click', () => {
    panel.hidden = !panel.hidden;
    toggle.setAttribute('aria-expanded', String(!panel.hidden));
  });
  document.getElementById('fullscreen').addEventListener('click', () => {
    document.documentElement.requestFullscreen?.().catch(() => {});
  });
  document.getElementById('download').addEventListener('click', download);
  window.addEventListener('resize', onResize);
  // Moving to a monitor of another pixel ratio changes the device pixels
  // without always resizing the window.
  const watchRatio = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      onResize();
      watchRatio();
    }, { once: true });
  };
  watchRatio();
  if (restart()) {
    startLoop();
  } else {
    panel.hidden = false;
    toggle.setAttribute('aria-expanded', 'true');
    // A link that does not start still gets the loop, for a later Restart.
    startLoop();
  }
}

main().catch((error) => showMessage(`The animation could not be loaded: ${error.message}`));
