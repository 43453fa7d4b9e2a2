// Opens the web build in headless Chromium as a touch phone and checks that it starts: the page
// loads, the game draws through WebGL2, the loader hands over to the menu, a tap on Play starts
// stage 101 and a drag steers. A screenshot of each step goes to the artifacts folder.
// Usage: node smoke.mjs URL [ARTIFACT_DIR]
import { chromium } from 'playwright-core';
import fs from 'node:fs';

const url = process.argv[2] || 'http://127.0.0.1:8080/monowheel.html';
const out = process.argv[3] || new URL('artifacts', import.meta.url).pathname;
fs.mkdirSync(out, { recursive: true });

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // SwiftShader: WebGL2 on the CPU, the same on every machine.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--no-sandbox'],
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
// A console line matching re, among those from line `from` on.
async function waitForLine(re, ms, from = 0) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (lines.slice(from).some((l) => re.test(l))) return true;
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
// From loopback the loader is often over by now: this is the first picture, whatever it shows.
await page.screenshot({ path: `${out}/started.png` });
check(await waitForLine(/UIManager> open MAIN_MENU/, 90000), 'the loader reached the menu');
console.log(`     ${((Date.now() - t0) / 1000).toFixed(1)} s from load to menu`);
await page.waitForTimeout(1500);
await page.screenshot({ path: `${out}/menu.png` });

// Play sits at the same place of the portrait menu on every phone: the green button.
const play = { x: 195, y: 655 };
let mark = lines.length;
await page.touchscreen.tap(play.x, play.y);
check(await waitForLine(/event level_start/, 20000, mark), 'a tap on Play started stage 101');
await page.waitForTimeout(2000);
await page.screenshot({ path: `${out}/round.png` });

// The finger as SDL sees it: touch events on the canvas.
async function touch(type, x, y) {
  await page.evaluate(([kind, px, py]) => {
    const c = document.getElementById('canvas');
    const t = new Touch({ identifier: 7, target: c, clientX: px, clientY: py, pageX: px, pageY: py });
    const down = kind === 'touchend' ? [] : [t];
    c.dispatchEvent(new TouchEvent(kind, { touches: down, targetTouches: down, changedTouches: [t],
                                            bubbles: true, cancelable: true }));
  }, [type, x, y]);
}
// Where the robot is: the mean column of its orange body in the lower half of the picture.
async function robotColumn() {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
    const c = document.getElementById('canvas');
    const probe = document.createElement('canvas');
    probe.width = c.width; probe.height = c.height;
    const ctx = probe.getContext('2d');
    ctx.drawImage(c, 0, 0);
    const img = ctx.getImageData(0, Math.floor(c.height * 0.45), c.width, Math.floor(c.height * 0.2));
    let sum = 0, n = 0;
    for (let i = 0; i < img.data.length; i += 4) {
      const [r, g, b] = [img.data[i], img.data[i + 1], img.data[i + 2]];
      if (r > 200 && g > 100 && g < 170 && b < 80) { sum += (i / 4) % img.width; n++; }
    }
    resolve(n > 50 ? sum / n / c.width : -1);
  })));
}
// On the road above the tutorial's finger and its caption, which take a touch for themselves
// while they show (their timing varies with the machine's load).
const dragY = 450;
async function drag(dx) {
  await touch('touchstart', 195, dragY);
  for (let i = 1; i <= 30; i++) {
    await touch('touchmove', 195 + (i * dx) / 30, dragY);
    await page.waitForTimeout(40);
  }
  await touch('touchend', 195 + dx, dragY);
  await page.waitForTimeout(500);
  return robotColumn();
}
// The camera follows the robot, so it moves less on the screen than on the road: a drag each
// way, each seen moving the robot its own way.
const before = await robotColumn();
const right = await drag(150);
await page.screenshot({ path: `${out}/steered.png` });
const left = await drag(-150);
console.log(`     robot at ${before.toFixed(3)} of the width, ${right.toFixed(3)} after a drag right, ` +
            `${left.toFixed(3)} after one left`);
check(before > 0 && right > before + 0.02, 'a drag to the right moved the robot right');
check(left > 0 && left < right - 0.02, 'a drag to the left moved it back left');
// A phone turned on its side: the page keeps a portrait column, drawn at the pixel ratio.
await page.setViewportSize({ width: 844, height: 390 });
await page.waitForTimeout(1000);
const turned = await page.evaluate(() => {
  const c = document.getElementById('canvas');
  return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
           scrolls: document.documentElement.scrollWidth > innerWidth ||
                    document.documentElement.scrollHeight > innerHeight };
});
console.log('     turned: ' + JSON.stringify(turned));
check(turned.cssHeight === 390 && Math.abs(turned.cssWidth - 390 * 9 / 16) < 1 && !turned.scrolls,
      'turned sideways, the canvas is a portrait column the page\'s height, no scrollbars');
check(turned.width === Math.round(turned.cssWidth * 2) && turned.height === 780,
      'and its drawing buffer followed the new size');
await page.screenshot({ path: `${out}/turned.png` });

// The round is lost (nobody steers any more, nobody throws): the save then holds the run, in
// the page's IndexedDB, and a reload keeps it.
const folder = (lines.map((l) => l.match(/data folder (\S+?)\/? kept in IndexedDB/)).find((m) => m) || [])[1];
check(!!folder, `the data folder is kept in IndexedDB (${folder})`);
async function savedRuns(mapId) {
  return page.evaluate(async ([dir, id]) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open(dir);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    try {
      if (!db.objectStoreNames.contains('FILE_DATA')) return -1;
      const rec = await new Promise((resolve, reject) => {
        const g = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
          .get(dir + '/save_file.json');
        g.onsuccess = () => resolve(g.result);
        g.onerror = () => reject(g.error);
      });
      if (!rec || !rec.contents) return -1;
      const save = JSON.parse(new TextDecoder().decode(rec.contents));
      const res = (save.map_result || []).find((m) => m.id === id);
      return res ? res.run_count : -1;
    } finally {
      db.close();
    }
  }, [folder, 101]);
}
check(await waitForLine(/UIManager> open GAME_DEFEAT/, 120000), 'the round left to itself was lost');
await page.waitForTimeout(1500);
await page.screenshot({ path: `${out}/defeat.png` });
const runsBefore = await savedRuns(101);
check(runsBefore >= 1, `the lost round's run is in the stored save (${runsBefore})`);
mark = lines.length;
await page.reload({ waitUntil: 'load' });
check(await waitForLine(/UIManager> open MAIN_MENU/, 90000, mark), 'the reloaded page reached the menu');
check(!lines.slice(mark).some((l) => /NetCore> First run/.test(l)), 'the reload is no first run');
const runsAfter = await savedRuns(101);
check(runsAfter === runsBefore, `the save kept its run count over the reload (${runsAfter})`);
await page.screenshot({ path: `${out}/reloaded.png` });

check(!lines.some((l) => /PAGE ERROR|bad_function_call|Aborted/.test(l)), 'no error on the page');
fs.writeFileSync(`${out}/console.txt`, lines.join('\n') + '\n');
await browser.close();
process.exit(failed ? 1 : 0);
