// Frames per second of an autoplayed round of stage 101: the web build in headless Chromium
// against the native build (its offscreen driver), both drawing with the same software
// renderer, Mesa's llvmpipe (Chromium's ANGLE on Mesa's EGL; WEB_GL=swiftshader for
// Chromium's own), same size, same fixed step, one run of each; prints both and the ratio
// (web / native).
// Usage: node bench/web/fps.mjs PAGE_URL NATIVE_BUILD_DIR [SECONDS]
//   e.g. node bench/web/fps.mjs http://127.0.0.1:8080/monowheel.html build 10
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import path from 'node:path';

const require = createRequire(new URL('../../web/test/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const [pageUrl, nativeDir, secondsArg] = process.argv.slice(2);
if (!pageUrl || !nativeDir) {
  console.error('usage: node bench/web/fps.mjs PAGE_URL NATIVE_BUILD_DIR [SECONDS]');
  process.exit(2);
}
const seconds = Number(secondsArg || 10);
const [width, height] = [540, 960];  // the native window's size in points
const flags = 'scene=a_game&stage=101.json&autoplay&fps=60';

const renderer = process.env.WEB_GL === 'swiftshader'
  ? { name: 'SwiftShader', args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] }
  : { name: 'Mesa llvmpipe', args: ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'] };
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [...renderer.args, '--no-sandbox', '--disable-frame-rate-limit', '--disable-gpu-vsync'],
});
const page = await (await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 }))
  .newPage();
await page.goto(`${pageUrl}?${flags}`);
const used = await page.evaluate(() => {
  const gl = document.createElement('canvas').getContext('webgl2');
  const e = gl && gl.getExtension('WEBGL_debug_renderer_info');
  return gl ? gl.getParameter(e ? e.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'no WebGL2';
});
await page.waitForFunction(() => typeof Browser !== 'undefined' && Browser.mainLoop.currentFrameNumber > 30,
                           null, { timeout: 60000 });
const web = await page.evaluate(async (ms) => {
  const f0 = Browser.mainLoop.currentFrameNumber, t0 = performance.now();
  await new Promise((r) => setTimeout(r, ms));
  return (Browser.mainLoop.currentFrameNumber - f0) / ((performance.now() - t0) / 1000);
}, seconds * 1000);
await browser.close();

// The native game: as many frames as the web build ran, timed by the game itself.
const frames = Math.max(60, Math.round(web * seconds));
const run = spawnSync(path.join(nativeDir, 'bin', 'monowheel'),
  ['--scene', 'a_game', '--stage', '101.json', '--autoplay', '--fps', '60', '--frames', String(frames),
   '--data-dir', '/tmp/monowheel-fps-bench'],
  { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', ALSOFT_DRIVERS: 'null' }, encoding: 'utf8' });
// The game logs "Engine> ran N frames in S s" on standard error.
const m = /ran (\d+) frames in ([\d.]+) s/.exec(run.stderr || '');
if (!m) { console.error('no frame count from the native game:\n' + run.stdout + run.stderr); process.exit(1); }
const native = Number(m[1]) / Number(m[2]);
console.log(`web     ${web.toFixed(1)} frames/s (headless Chromium, ${used}, ${width}x${height})`);
console.log(`native  ${native.toFixed(1)} frames/s (offscreen driver, Mesa, ${width}x${height})`);
console.log(`ratio   ${(web / native).toFixed(2)} (goal: at least 0.7)`);
