// The web page's figures in headless Chromium at 1920x1080, device pixel
// ratio 1, first-run defaults:
//   - steps a second over SECONDS of the page's clock (target 64 within 1 %),
//   - milliseconds from the page's load event to its first frame shown
//     (target at most 300),
// in ROUNDS rounds that alternate the two, each on a fresh tab; then the
// medians, and the module's size (target at most 300 KB).
//
//   node bench/web_page.mjs PAGE_FOLDER [SECONDS] [ROUNDS]
import fs from 'node:fs';
import path from 'node:path';
import { launch, serve } from '../tests/web/chromium.mjs';

const folder = path.resolve(process.argv[2] ?? 'build-web/web');
const seconds = Number(process.argv[3] ?? 10);
const rounds = Number(process.argv[4] ?? 5);

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const server = await serve(folder);
const browser = await launch({ width: 1920, height: 1080 });
const rates = [];
const firstFrames = [];
try {
  for (let round = 0; round < rounds; ++round) {
    const page = await browser.newPage();
    await page.call('Emulation.setDeviceMetricsOverride', { width: 1920, height: 1080, deviceScaleFactor: 1, mobile: false });
    await page.open(`${server.url}index.html?seed=${round + 1}`);
    await page.until('window.pellexPage && window.pellexPage.firstFrameAt !== null');
    const firstFrame = await page.evaluate(
      "window.pellexPage.firstFrameAt - performance.getEntriesByType('navigation')[0].loadEventStart");
    const size = await page.evaluate('[window.pellexPage.engine.width, window.pellexPage.engine.height]');
    if (size[0] !== 1920 || size[1] !== 1080) throw new Error(`the canvas is ${size.join('x')}, not 1920x1080`);
    // One second of warm-up, then the measured stretch.
    await new Promise((r) => setTimeout(r, 1000));
    const sample = '[window.pellexPage.engine.stepsRun(), performance.now()]';
    const [steps0, t0] = await page.evaluate(sample);
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const [steps1, t1] = await page.evaluate(sample);
    const rate = ((steps1 - steps0) * 1000) / (t1 - t0);
    rates.push(rate);
    firstFrames.push(firstFrame);
    console.log(`round ${round + 1}: ${rate.toFixed(2)} steps/s, first frame ${firstFrame.toFixed(1)} ms after load`);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const moduleBytes = fs.statSync(path.join(folder, 'pellexsaver.wasm')).size;
console.log(`median: ${median(rates).toFixed(2)} steps/s (target 64 within 1 %), ` +
  `first frame ${median(firstFrames).toFixed(1)} ms after load (target <= 300), ` +
  `module ${(moduleBytes / 1024).toFixed(1)} KB (target <= 300)`);
