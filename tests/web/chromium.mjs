// Headless Chromium driven through the DevTools protocol over a pipe (no
// WebDriver, no browser download), and a static server of the page's folder
// on 127.0.0.1. Both end with close().
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };

export async function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

export async function launch({ width = 800, height = 600 } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pellex-chromium-'));
  const browser = spawn('chromium', [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--remote-debugging-pipe', `--window-size=${width},${height}`,
    '--hide-scrollbars', '--mute-audio', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
  let stderr = '';
  browser.stderr.on('data', (d) => { stderr += d; });
  const input = browser.stdio[3];
  const output = browser.stdio[4];
  let nextId = 1;
  const pending = new Map();
  const listeners = new Set();
  let buffer = Buffer.alloc(0);
  output.on('data', (chunk) => {
    buffer = Buffer.concat([buffer, chunk]);
    let end;
    while ((end = buffer.indexOf(0)) >= 0) {
      const message = JSON.parse(buffer.subarray(0, end).toString());
      buffer = buffer.subarray(end + 1);
      if (message.id && pending.has(message.id)) {
        const { resolve, reject } = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) reject(new Error(`${message.error.message} ${message.error.data ?? ''}`));
        else resolve(message.result);
      } else {
        listeners.forEach((l) => l(message));
      }
    }
  });
  const exited = new Promise((resolve) => browser.on('exit', resolve));

  function send(method, params = {}, sessionId) {
    const id = nextId++;
    input.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      exited.then(() => reject(new Error(`chromium ended: ${stderr.slice(-2000)}`)));
    });
  }

  function waitFor(predicate, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { listeners.delete(l); reject(new Error('timed out waiting for chromium')); }, timeoutMs);
      const l = (m) => {
        if (predicate(m)) { clearTimeout(timer); listeners.delete(l); resolve(m); }
      };
      listeners.add(l);
    });
  }

  // A tab of its own; its methods go to it.
  async function newPage() {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const call = (method, params) => send(method, params, sessionId);
    await call('Page.enable');
    await call('Runtime.enable');
    return {
      call,
      async open(url) {
        const loaded = waitFor((m) => m.sessionId === sessionId && m.method === 'Page.loadEventFired');
        await call('Page.navigate', { url });
        await loaded;
      },
      // The value of a script expression (awaited when a promise).
      async evaluate(expression) {
        const r = await call('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
        if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
        return r.result.value;
      },
      async until(expression, timeoutMs = 30000) {
        const end = Date.now() + timeoutMs;
        for (;;) {
          const value = await this.evaluate(expression);
          if (value) return value;
          if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
          await new Promise((r) => setTimeout(r, 50));
        }
      },
      async screenshot() {
        return (await call('Page.captureScreenshot', { format: 'png' })).data;
      },
      close: () => send('Target.closeTarget', { targetId }),
    };
  }

  return {
    newPage,
    async close() {
      // Only the browser this started, through the process group it made.
      try { process.kill(-browser.pid, 'SIGTERM'); } catch { /* already gone */ }
      const timer = setTimeout(() => { try { process.kill(-browser.pid, 'SIGKILL'); } catch { /* gone */ } }, 5000);
      await exited;
      clearTimeout(timer);
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
