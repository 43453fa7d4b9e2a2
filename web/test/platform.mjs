// The browser's platform behaviour of the web build, in headless Chromium as a touch phone:
// the audio starts after a drag alone (the first gesture a player makes may be no tap), the
// store link opens the store's web page in a new tab, a hidden page pauses the game at once,
// a reload finds the data folder as the last visit left it, and a desktop's mouse still clicks.
// Usage: node platform.mjs URL
import { chromium } from 'playwright-core';

const url = process.argv[2] || 'http://127.0.0.1:8080/monowheel.html';
const dataDir = '/libsdl/monowheel/monowheel';

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // No autoplay switch here: the page must start its audio under the browser's own rule.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--no-sandbox'],
});
const context = await browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
});
// The page reports what it does on its own: an evaluate from the test would count as the
// player's gesture and start the audio by itself.
await context.addInitScript(() => {
  window.open = (uri, target, features) => {
    console.log(`window.open ${uri} ${target} ${features}`);
    return null;
  };
  setInterval(() => {
    if (typeof AL == 'undefined') return;
    const states = Object.values(AL.contexts).map((c) => c.audioCtx.state);
    if (states.length) console.log('audio ' + states.join(','));
  }, 100);
});
const page = await context.newPage();
let lines = [];
page.on('console', (m) => lines.push(m.text()));
page.on('pageerror', (e) => lines.push('PAGE ERROR: ' + e.message));

let failed = false;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failed = true;
}
async function waitForLine(re, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (lines.some((l) => re.test(l))) return true;
    await page.waitForTimeout(100);
  }
  return false;
}
const lastAudio = () => lines.filter((l) => l.startsWith('audio ')).pop() || 'audio none';
const cdp = await context.newCDPSession(page);
const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
  { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
const menu = /UIManager> open MAIN_MENU/;

await page.goto(url, { waitUntil: 'load' });
check(await waitForLine(/Platform> data folder .* kept in IndexedDB/, 60000),
      'the data folder is kept in IndexedDB');
check(await waitForLine(menu, 90000), 'the game reached the menu');
check(lines.some((l) => /NetCore> First run/.test(l)), 'a new browser profile starts as a first run');
await page.waitForTimeout(1000);
check(lastAudio() === 'audio suspended', `no audio before the player acts (${lastAudio()})`);

// A drag on the road, no tap: the browser lets the audio start on its end.
await touch('touchStart', 150, 450);
for (let k = 1; k <= 6; ++k) {
  await touch('touchMove', 150 + 15 * k, 450);
  await page.waitForTimeout(30);
}
await touch('touchEnd');
check(await waitForLine(/^audio running$/, 2000), `a drag alone starts the audio (${lastAudio()})`);

// The menu's Rate button: the store's page, in a tab of its own that gets no handle on this one.
await touch('touchStart', 234, 743);
await page.waitForTimeout(60);
await touch('touchEnd');
check(await waitForLine(/^window\.open /, 3000), 'the Rate button opens a page');
const opened = lines.filter((l) => l.startsWith('window.open '));
console.log('     ' + opened.join(' | '));
check(opened.length === 1 &&
      opened[0] === 'window.open https://play.google.com/store/apps/details?id=com.monowheel.game _blank noopener',
      'one tap opens the store page once, in a new tab, without a handle on the game');

// Hiding the page as a phone does when the player leaves the browser.
const setHidden = (hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                        get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
}, hidden);
// A file no atomic write flushed: only the page's hiding stores it.
await page.evaluate((dir) => FS.writeFile(dir + '/hidden_check.txt', 'kept'), dataDir);
await setHidden(true);
check(await waitForLine(/Platform> page hidden/, 2000), 'a hidden page pauses the game at once');
await setHidden(false);

// At once, no pause for the writes' flushes: the page's hiding on reload must carry them.
lines = [];
await page.reload({ waitUntil: 'load' });
check(await waitForLine(menu, 90000), 'the reloaded game reached the menu');
check(!lines.some((l) => /NetCore> First run/.test(l)), 'the reload is no first run: the save was kept');
const kept = await page.evaluate((dir) => {
  try {
    return FS.readFile(dir + '/hidden_check.txt', { encoding: 'utf8' });
  } catch (e) {
    return 'missing';
  }
}, dataDir);
check(kept === 'kept', `a file written before the page was hidden is there after the reload (${kept})`);
const errors = lines.filter((l) => /PAGE ERROR/.test(l));
check(errors.length === 0, 'no page error' + (errors.length ? ': ' + errors[0] : ''));

// A desktop browser: the mouse is the finger, with no touch to be taken for.
const desktop = await browser.newContext({ viewport: { width: 390, height: 844 } });
await desktop.addInitScript(() => {
  window.open = (uri) => {
    console.log('window.open ' + uri);
    return null;
  };
});
const mousePage = await desktop.newPage();
lines = [];
mousePage.on('console', (m) => lines.push(m.text()));
await mousePage.goto(url, { waitUntil: 'load' });
check(await waitForLine(menu, 90000), 'the game reached the menu in a desktop browser');
await mousePage.waitForTimeout(1000);
await mousePage.mouse.click(234, 743);
check(await waitForLine(/^window\.open https:/, 3000), 'a mouse click on Rate opens the store page');
await browser.close();
process.exit(failed ? 1 : 0);
