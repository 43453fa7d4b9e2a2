// Opens the web build in headless Chromium as a touch phone and checks that it starts: the page
// loads, the game draws through WebGL2, and the loader hands over to the menu. A screenshot of
// each step goes to the artifacts folder.
// Usage: node smoke.mjs URL [ARTIFACT_DIR]
import { chromium } from 'playwright-core';
import fs from 'node:fs';

const url = process.argv[2] || 'http://127.0.0.1:8080/monowheel.html';
const out = process.argv[3] || 'artifacts';
fs.mkdirSync(out, { recursive: true });

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // SwiftShader: WebGL2 on the CPU, the same on every machine.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const lines = [];
page.on('console', (m) => { lines.push(m.text()); });
page.on('pageerror', (e) => { lines.push('PAGE ERROR: ' + e.message); });

let failed = false;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failed = true;
}
async function waitForLine(re, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (lines.some((l) => re.test(l))) return true;
    await page.waitForTimeout(250);
  }
  return false;
}

const t0 = Date.now();
await page.goto(url, { waitUntil: 'load' });
check(await waitForLine(/Render> OpenGL/, 60000), 'the game made its renderer');
const gl = await page.evaluate(() => {
  const c = document.getElementById('canvas');
  const ctx = c.getContext('webgl2');
  return { webgl2: !!ctx, version: ctx ? ctx.getParameter(ctx.VERSION) : '',
           width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
});
console.log('     ' + JSON.stringify(gl));
check(gl.webgl2 && /WebGL 2/.test(gl.version), 'the canvas draws through WebGL2');
check(gl.width === Math.round(gl.cssWidth * 2) && gl.height === Math.round(gl.cssHeight * 2),
      'the drawing buffer is the canvas size at the device pixel ratio');
await page.screenshot({ path: `${out}/loader.png` });
check(await waitForLine(/UIManager> open MAIN_MENU/, 90000), 'the loader reached the menu');
await page.waitForTimeout(1500);
await page.screenshot({ path: `${out}/menu.png` });
console.log(`     ${((Date.now() - t0) / 1000).toFixed(1)} s from load to menu`);
fs.writeFileSync(`${out}/console.txt`, lines.join('\n') + '\n');
await browser.close();
process.exit(failed ? 1 : 0);
