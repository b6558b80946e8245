// Loads the engine's WebAssembly module and wraps its entry points. Works in
// a browser and under node alike: it needs nothing but WebAssembly.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The module asks its host for almost nothing: it is told when its memory
// grows, and an abort ends the call that hit it.
function importsFor(module) {
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    imports[from] ??= {};
    imports[from][name] = name === 'emscripten_notify_memory_growth'
      ? () => {}
      : () => { throw new Error(`the engine stopped (${name})`); };
  }
  return imports;
}

export async function loadEngine(bytesOrResponse) {
  let module;
  if (bytesOrResponse instanceof Response) {
    const response = bytesOrResponse;
    if (!response.ok) throw new Error(`${response.url} could not be loaded (${response.status})`);
    // Compiling while loading needs the right type; a server that names
    // another still gets the module loaded.
    module = (response.headers.get('Content-Type') ?? '').startsWith('application/wasm')
      ? await WebAssembly.compileStreaming(response)
      : await WebAssembly.compile(await response.arrayBuffer());
  } else {
    module = await WebAssembly.compile(bytesOrResponse);
  }
  const instance = await WebAssembly.instantiate(module, importsFor(module));
  const x = instance.exports;
  x._initialize?.();
  return new Engine(x);
}

export class Engine {
  constructor(exports) {
    this.x = exports;
  }

  bytes(pointer, length) {
    return new Uint8Array(this.x.memory.buffer, pointer, length);
  }

  text(pointer) {
    const heap = new Uint8Array(this.x.memory.buffer);
    let end = pointer;
    while (heap[end] !== 0) ++end;
    return decoder.decode(heap.subarray(pointer, end));
  }

  // Calls `f` with the texts as NUL-ended UTF-8 in the module's memory.
  withTexts(texts, f) {
    const pointers = texts.map((t) => {
      const b = encoder.encode(String(t));
      const p = this.x.pellex_alloc(b.length + 1);
      const heap = this.bytes(p, b.length + 1);
      heap.set(b);
      heap[b.length] = 0;
      return p;
    });
    try {
      return f(...pointers);
    } finally {
      pointers.forEach((p) => this.x.pellex_free(p));
    }
  }

  panel() { return JSON.parse(this.text(this.x.pellex_panel())); }
  clearStore() { this.x.pellex_store_clear(); }
  set(key, text) { this.withTexts([key, text], (k, t) => this.x.pellex_store_set(k, t)); }
  get(key) { return this.withTexts([key], (k) => this.text(this.x.pellex_store_get(k))); }
  // The dialog's complaint lines, or '' with the boxes clamped in the store.
  checkBoxes() { return this.text(this.x.pellex_check_boxes()); }
  settingsFile() { return this.text(this.x.pellex_settings_file()); }

  // '' or the saver's message for a setting that does not convert.
  start(width, height, seed, { periodicEvery = 512, withinBudget = true } = {}) {
    return this.text(this.x.pellex_start(width, height, seed >>> 0, periodicEvery, withinBudget ? 1 : 0));
  }
  // The steps due by `ms` of the page's clock become due.
  addDueSteps(ms) { this.x.pellex_add_due_steps(ms); }
  // Runs the next due step; false when none is due.
  runDueStep() { return this.x.pellex_run_due_step() !== 0; }
  runSteps(count) { this.x.pellex_run_steps(count); }
  stepsRun() { return this.x.pellex_steps_run(); }
  get width() { return this.x.pellex_width(); }
  get height() { return this.x.pellex_height(); }

  // The rectangles changed since the last call, as [left, top, right, bottom].
  takeChanges() {
    const count = this.x.pellex_take_changes();
    if (count === 0) return [];
    const cells = new Int32Array(this.x.memory.buffer, this.x.pellex_changes(), count * 4);
    const rects = [];
    for (let i = 0; i < count; ++i) rects.push(cells.slice(i * 4, i * 4 + 4));
    return rects;
  }

  // The frame as a canvas takes it, R G B A, a view into the module's memory.
  canvasBytes() {
    return new Uint8ClampedArray(this.x.memory.buffer, this.x.pellex_canvas(), this.width * this.height * 4);
  }

  traceLine(tick) { return this.text(this.x.pellex_trace_line(tick)); }
}
