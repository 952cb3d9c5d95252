// Loads pages in headless Chromium (puppeteer-core) and compares what each canvas
// shows with the headless backend's snapshot of the same program at rest: every
// channel of every pixel within 1 (a few edge pixels of glyphs come out one step
// lighter or darker in WebAssembly than natively). Run by scripts/web-check.sh, which
// serves the pages, makes the snapshots and installs puppeteer-core.
//
//   node web/check.mjs BASE_URL SNAPSHOT_DIR NAME...
//
// Each NAME is a page (BASE_URL/NAME/) whose snapshot is SNAPSHOT_DIR/NAME.rgba: raw
// RGBA bytes, with its size in SNAPSHOT_DIR/NAME.size ("W H").
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';

// puppeteer-core from the folder BGI_WEB_NODE names (npm's node_modules lie there).
const puppeteer = createRequire(path.join(process.env.BGI_WEB_NODE || '.', 'index.js'))('puppeteer-core');

const [base, snapshots, ...names] = process.argv.slice(2);
const profile = fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'bgi-web-check-'));
const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                        headless: true, args, userDataDir: profile});
let passed = 0, failed = 0;
try {
  for (const name of names) {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 900});
    const problems = [];
    page.on('pageerror', e => problems.push(e.message));
    await page.goto(`${base}/${name}/`);
    await page.waitForFunction(() => document.getElementById('state').textContent === 'Running',
                               {timeout: 20000});
    // The snapshot's moment (3 s in), then at rest: the canvas the same over half a second.
    await new Promise(r => setTimeout(r, 3000));
    const pixels = await page.evaluate(async () => {
      const canvas = document.getElementById('canvas');
      const read = () => canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let last = null;
      for (let tries = 0; tries < 40; ++tries) {
        await new Promise(r => setTimeout(r, 500));
        const now = read();
        if (last && now.every((v, i) => v === last[i])) break;
        last = now;
      }
      return {width: canvas.width, height: canvas.height, data: Array.from(read())};
    });
    const [w, h] = fs.readFileSync(path.join(snapshots, `${name}.size`), 'utf8').trim().split(/\s+/).map(Number);
    const want = fs.readFileSync(path.join(snapshots, `${name}.rgba`));
    let off = 0, worst = 0;
    if (pixels.width !== w || pixels.height !== h) {
      problems.push(`canvas ${pixels.width}x${pixels.height}, snapshot ${w}x${h}`);
    } else {
      for (let i = 0; i < want.length; i += 4) {
        let d = 0;
        for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(want[i + c] - pixels.data[i + c]));
        if (d > 0) ++off;
        worst = Math.max(worst, d);
      }
      if (worst > 1) problems.push(`${off} pixels differ, by up to ${worst}`);
    }
    if (problems.length) {
      ++failed;
      console.log(`FAIL ${name}: ${problems.join('; ')}`);
    } else {
      ++passed;
      console.log(`ok   ${name} (${off} pixels off by 1)`);
    }
    await page.close();
  }
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
