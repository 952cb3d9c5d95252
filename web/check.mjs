// Drives the pages in headless Chromium (puppeteer-core) and checks them against the
// native build. Run by scripts/web-check.sh, which serves the pages, makes the native
// snapshots and the references' raw pixels, and installs puppeteer-core.
//
//   node web/check.mjs BASE_URL CHECK_DIR TASK...
//
// Tasks (NAME is a page, BASE_URL/NAME/):
//   rest:NAME     the canvas at rest against CHECK_DIR/rest/NAME.rgba, the headless
//                 backend's snapshot of the same program after 3 s
//   script:NAME   the page run on web/check/NAME.script (the headless backend's script
//                 language, on a virtual clock): each snapshot it takes against the
//                 headless run's snapshot of the same script, CHECK_DIR/script/NAME/
//   robot         a robot solves a level of slider, looking only at the canvas
//   fps           blaster's frames per second in play, by the page's clock
//   console       the example info's output after closegraph reaches the page's panel
//   viewport      a maximised window (the page check-maximised) follows the viewport
//   memory        a window too large for the page's memory: the page says so
//   figures:NAME,...  each page's size, its start-up time, Chromium's CPU while it waits
//
// Pictures are compared channel by channel. A difference of 1 is the last bit of a
// glyph's edge (WebAssembly's FreeType rounds a few coverage values the other way):
// those pixels are counted and reported with the box they lie in; any larger
// difference fails. Raw pictures are RGBA bytes with their size in NAME.size ("W H").
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';
import {execFileSync} from 'node:child_process';

const puppeteer = createRequire(path.join(process.env.BGI_WEB_NODE || '.', 'index.js'))('puppeteer-core');
const here = path.dirname(new URL(import.meta.url).pathname);
const [base, checkdir, ...tasks] = process.argv.slice(2);

// ---- Chromium ------------------------------------------------------------------------

function chromium() {
  if (process.env.BGI_CHROMIUM) return process.env.BGI_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {}
  }
  throw new Error('no Chromium on PATH (set BGI_CHROMIUM)');
}

const profile = fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'bgi-web-check-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromium(), headless: true, args,
                                        userDataDir: profile});

const sleep = ms => new Promise(r => setTimeout(r, ms));

// A page of a program, running; `script` runs it on that script.
async function open(name, {script, viewport = {width: 1280, height: 900}} = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on('pageerror', e => problems.push(e.message));
  if (script !== undefined) await page.evaluateOnNewDocument(s => { window.bgiScript = s; }, script);
  await page.goto(`${base}/${name}/`);
  await page.waitForFunction(() => document.getElementById('state').textContent !== 'Loading…',
                             {timeout: 30000});
  return {page, problems};
}

async function ended(page, timeout = 60000) {
  await page.waitForFunction(() => /ended|stopped|ran out/.test(document.getElementById('state').textContent),
                             {timeout});
  return page.$eval('#state', e => e.textContent);
}

// The canvas's pixels, or a snapshot the program kept (Module.bgiSnaps[name]).
async function pixels(page, snap) {
  const got = await page.evaluate(snap => {
    let w, h, data;
    if (snap === undefined) {
      const canvas = document.getElementById('canvas');
      [w, h] = [canvas.width, canvas.height];
      data = canvas.getContext('2d').getImageData(0, 0, w, h).data;
    } else {
      const s = Module.bgiSnaps && Module.bgiSnaps[snap];
      if (!s) return null;
      [w, h, data] = [s.width, s.height, s.data];
    }
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return {width: w, height: h, data: btoa(text)};
  }, snap);
  return got && {width: got.width, height: got.height, data: Buffer.from(got.data, 'base64')};
}

function raw(file) {
  const [width, height] = fs.readFileSync(`${file}.size`, 'utf8').trim().split(/\s+/).map(Number);
  return {width, height, data: fs.readFileSync(`${file}.rgba`)};
}

// Compares `got` with `want` outside the `masks` ([x, y, w, h] each): what is wrong (or
// '') and the pixels off by 1 with their box.
function compare(got, want, masks = []) {
  if (got.width !== want.width || got.height !== want.height)
    return {wrong: `${got.width}x${got.height}, expected ${want.width}x${want.height}`, off: 0};
  let off = 0, bad = 0, worst = 0;
  let [x0, y0, x1, y1] = [Infinity, Infinity, -1, -1];
  for (let y = 0; y < want.height; ++y)
    for (let x = 0; x < want.width; ++x) {
      if (masks.some(([mx, my, mw, mh]) => x >= mx && x < mx + mw && y >= my && y < my + mh)) continue;
      const i = 4 * (y * want.width + x);
      let d = 0;
      for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(want.data[i + c] - got.data[i + c]));
      if (d === 0) continue;
      worst = Math.max(worst, d);
      if (d > 1) { ++bad; continue; }
      ++off;
      [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x), Math.max(y1, y)];
    }
  return {wrong: bad ? `${bad} pixels differ, by up to ${worst}` : '', off,
          box: off ? `${x1 - x0 + 1}x${y1 - y0 + 1} at (${x0}, ${y0})` : ''};
}

const offnote = r => r.off ? `${r.off} pixels off by 1 in ${r.box}` : 'exact';

// ---- the tasks -------------------------------------------------------------------------

// Where each program's picture depends on its own random draws (slider's scramble and
// title corners, seeded from the clock): left out of the comparison. A scramble that
// happens to walk back to the whole picture shows "DONE!" over the board's lower left,
// from x = 200 on.
const masks = {
  slider: {'title.png': [[0, 0, 60, 480], [580, 0, 60, 480]], 'play.png': [[200, 80, 341, 321]]},
};

async function rest(name) {
  const {page, problems} = await open(name);
  // The snapshot's moment (3 s in), then at rest: the canvas the same over half a second.
  await sleep(3000);
  let last = null, now = null;
  for (let tries = 0; tries < 40; ++tries) {
    await sleep(500);
    now = await pixels(page);
    if (last && now.data.equals(last.data)) break;
    last = now;
  }
  const r = compare(now, raw(path.join(checkdir, 'rest', name)));
  await page.close();
  if (r.wrong) problems.push(r.wrong);
  return [problems, offnote(r)];
}

async function scripted(name) {
  const script = fs.readFileSync(path.join(here, 'check', `${name}.script`), 'utf8');
  const {page, problems} = await open(name, {script});
  const state = await ended(page);
  if (state !== 'The program has ended.') problems.push(`${state}`);
  const dir = path.join(checkdir, 'script', name);
  const notes = [];
  for (const file of fs.readdirSync(dir).filter(f => f.endsWith('.rgba')).sort()) {
    const snap = file.replace(/\.rgba$/, '');
    const got = await pixels(page, `${snap}.png`);
    if (!got) { problems.push(`${snap}: not taken in the page`); continue; }
    const r = compare(got, raw(path.join(dir, snap)), masks[name]?.[`${snap}.png`]);
    if (r.wrong) {
      // What the page showed, beside the snapshot, to look at.
      fs.writeFileSync(path.join(dir, `${snap}.page.rgba`), got.data);
      problems.push(`${snap}: ${r.wrong} (the page's picture: ${snap}.page.rgba)`);
    }
    if (r.off) notes.push(`${snap}: ${offnote(r)}`);
  }
  await page.close();
  return [problems, notes.length ? notes.join('; ') : 'every snapshot exact'];
}

// ---- the slider robot: what sight.cpp and solver.cpp of the native robot do ----

const refs = name => raw(path.join(checkdir, 'ref', name));
const area = (x, y, width, height) => ({x, y, width, height});
const areas = {title: area(60, 0, 520, 480), scrambletext: area(0, 0, 220, 160),
               board: area(220, 80, 321, 321), done: area(200, 320, 260, 80),
               completeabove: area(0, 0, 640, 195), completebelow: area(0, 240, 640, 240)};
const cellarea = (column, row) => area(140 + 80 * column, 80 * row, 81, 81);
const at = (img, x, y) => { const i = 4 * (y * img.width + x); return [img.data[i], img.data[i + 1], img.data[i + 2]]; };
const near = (a, b) => Math.abs(a[0] - b[0]) <= 1 && Math.abs(a[1] - b[1]) <= 1 && Math.abs(a[2] - b[2]) <= 1;

// The area of the screen shows the reference (every channel within 1).
function shows(screen, a, name) {
  const ref = refs(name);
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x)
      if (!near(at(screen, a.x + x, a.y + y), at(ref, x, y))) return false;
  return true;
}

// A cell shows tile `v`: each pixel the tile's, or where the instructions lie over the
// board (the overlay is cyan where they do not), the text's inside its black boxes
// and anything at the glyphs' soft edges past them.
function cellshows(screen, column, row, tile, overlay) {
  const c = cellarea(column, row);
  for (let y = 0; y < c.height; ++y)
    for (let x = 0; x < c.width; ++x) {
      const seen = at(screen, c.x + x, c.y + y);
      if (near(seen, at(tile, x, y))) continue;
      const text = at(overlay, c.x - areas.board.x + x, c.y - areas.board.y + y);
      if (text[0] === 0 && text[1] === 255 && text[2] === 255) return false;
      if (text[1] === 0 && text[2] === 0 && !near(seen, text)) return false;
    }
  return true;
}

// cells[column - 1][row - 1]: the values the board shows, -1 where none.
function recognise(screen) {
  const tiles = [...Array(16).keys()].map(v => refs(`tile${String(v).padStart(2, '0')}`));
  const overlay = refs('instructions-over-board');
  return [1, 2, 3, 4].map(column => [1, 2, 3, 4].map(row =>
    tiles.findIndex(t => cellshows(screen, column, row, t, overlay))));
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const solved = cells => cells.every((col, c) => col.every((v, r) => v === (4 * r + c + 1) % 16));
const complete = cells => same(cells.flat().sort((a, b) => a - b), [...Array(16).keys()]);

// The shortest clicks that solve the board: iterative deepening on the tiles' distances.
function solve(cells) {
  const s = []; let blank = 0;
  for (let r = 0; r < 4; ++r) for (let c = 0; c < 4; ++c) s.push(cells[c][r]);
  blank = s.indexOf(0);
  const home = v => (v === 0 ? 15 : v - 1);
  const distance = () => s.reduce((sum, v, i) => v ? sum + Math.abs((i >> 2) - (home(v) >> 2)) +
                                                    Math.abs((i & 3) - (home(v) & 3)) : sum, 0);
  const path = [];
  const deepen = (depth, bound, from) => {
    const h = distance();
    if (h === 0) return true;
    if (depth + h > bound) return false;
    for (const [dr, dc] of [[0, 1], [0, -1], [1, 0], [-1, 0]]) {
      const r = (blank >> 2) + dr, c = (blank & 3) + dc;
      if (r < 0 || r > 3 || c < 0 || c > 3) continue;
      const tile = r * 4 + c;
      if (tile === from) continue;
      const was = blank;
      [s[was], s[tile]] = [s[tile], s[was]];
      blank = tile;
      path.push([c + 1, r + 1]);
      if (deepen(depth + 1, bound, was)) return true;
      path.pop();
      blank = was;
      [s[was], s[tile]] = [s[tile], s[was]];
    }
    return false;
  };
  for (let bound = distance(); bound <= 40; bound += 2) if (deepen(0, bound, -1)) return path;
  return null;
}
function afterclick(cells, [column, row]) {
  const next = cells.map(col => col.slice());
  const [c, r] = [column - 1, row - 1];
  for (const [dc, dr] of [[1, 0], [-1, 0], [0, -1], [0, 1]]) {
    const [bc, br] = [c + dc, r + dr];
    if (bc < 0 || bc > 3 || br < 0 || br > 3 || next[bc][br] !== 0) continue;
    next[bc][br] = next[c][r];
    next[c][r] = 0;
    break;
  }
  return next;
}

async function robot() {
  const {page, problems} = await open('slider');
  const canvas = await page.$('#canvas');
  const box = await canvas.boundingBox();
  const look = () => pixels(page);
  // Until the canvas has not changed for 300 ms, looking every 50 ms.
  const settle = async () => {
    let last = await look();
    for (let unchanged = 0, n = 0; unchanged < 6 && n < 400; ++n) {
      await sleep(50);
      const now = await look();
      unchanged = now.data.equals(last.data) ? unchanged + 1 : 0;
      last = now;
    }
    return last;
  };
  const waitfor = async (a, name, limit = 5000) => {
    for (const end = Date.now() + limit; Date.now() < end; await sleep(50))
      if (shows(await look(), a, name)) return true;
    return false;
  };
  const click = async ([column, row], expected) => {
    await page.mouse.click(box.x + 140 + 80 * column + 40, box.y + 80 * row + 40);
    await sleep(100);
    for (const end = Date.now() + 2000; Date.now() < end; await sleep(50)) {
      const screen = await look();
      if (same(recognise(screen), expected)) return true;
      if (solved(expected) && shows(screen, areas.done, 'done')) return true;
    }
    problems.push(`after the click on (${column}, ${row}) the board is not the one expected`);
    return false;
  };
  try {
    await canvas.focus();
    if (!shows(await settle(), areas.title, 'title')) throw new Error('no title screen');
    await page.keyboard.press('Space');
    if (!await waitfor(areas.scrambletext, 'scramble-text', 2000)) throw new Error('no opening scramble');
    await sleep(400);
    await page.keyboard.press('Space');
    let moves = 0;
    for (let level = 1; level <= 4 && moves === 0; ++level) {
      const screen = await settle();
      if (!shows(screen, areas.done, 'done')) {
        const cells = recognise(screen);
        if (!complete(cells)) throw new Error(`the board as seen: ${JSON.stringify(cells)}`);
        const clicks = solve(cells);
        if (!clicks) throw new Error(`no solution for ${JSON.stringify(cells)}`);
        let now = cells;
        for (const c of clicks) {
          now = afterclick(now, c);
          if (!await click(c, now)) throw new Error('the robot lost the board');
        }
        moves = clicks.length;
      }
      if (!await waitfor(areas.completeabove, 'complete-above', 5000)) throw new Error('no level-complete screen');
      if (!shows(await settle(), areas.completebelow, 'complete-below')) throw new Error('a wrong level-complete screen');
      await page.keyboard.press(moves ? 'n' : 'y');
    }
    if (!moves) throw new Error('every scramble left the picture whole');
    const state = await ended(page, 5000);
    if (state !== 'The program has ended.') problems.push(state);
    await page.close();
    return [problems, `solved a level in ${moves} clicks`];
  } catch (e) {
    problems.push(e.message);
    await page.close();
    return [problems, ''];
  }
}

// blaster's frames in play: the pictures it gave the page a second over 5 s, by the
// page's clock (Module.bgi.frames: the presents between two of the page's turns).
async function fps() {
  const {page, problems} = await open('blaster');
  const canvas = await page.$('#canvas');
  const box = await canvas.boundingBox();
  await canvas.focus();
  for (let screen = 0; screen < 3; ++screen) {  // two screens of the intro, the instructions
    await sleep(500);
    await page.keyboard.press('Space');
  }
  await page.mouse.move(box.x + 400, box.y + 500);
  await sleep(1000);
  const rate = await page.evaluate(async () => {
    const [f0, t0] = [Module.bgi.frames, performance.now()];
    await new Promise(r => setTimeout(r, 5000));
    return (Module.bgi.frames - f0) / ((performance.now() - t0) / 1000);
  });
  await page.close();
  if (!(rate >= 60)) problems.push(`${rate.toFixed(1)} frames a second (below 60)`);
  return [problems, `${rate.toFixed(1)} frames a second`];
}

async function consoleout() {
  const {page, problems} = await open('info');
  await (await page.$('#canvas')).focus();
  await sleep(500);
  await page.keyboard.press('x');
  const state = await ended(page, 10000);
  const text = await page.$eval('#output', e => e.textContent);
  if (!/^\d+ by \d+, 16 colours\nPress a key\.\n$/.test(text)) problems.push(`the panel shows ${JSON.stringify(text)}`);
  if (state !== 'The program has ended.') problems.push(state);
  await page.close();
  return [problems, JSON.stringify(text.split('\n')[0])];
}

// A window made larger than the page's memory holds (two 1 GB surfaces at once, the
// old and the new, beyond the 2 GB the page may have): the program ends, the page
// says that its memory ran out, and the panel gives the line on standard error.
async function memory() {
  const {page, problems} = await open('house', {script: 'wait 10\nresize 16384 16384\nwait 10\n' +
                                                        'resize 16384 16383\nwait 10\nclose\n'});
  const state = await ended(page, 60000);
  const text = (await page.$eval('#output', e => e.textContent)).trim();
  if (state !== 'The program ran out of memory (status 4).') problems.push(`the page says ${JSON.stringify(state)}`);
  if (!/^out of memory: /.test(text)) problems.push(`the panel shows ${JSON.stringify(text)}`);
  await page.close();
  return [problems, `${JSON.stringify(state)}; the panel: ${JSON.stringify(text)}`];
}

// A window opened maximised fills the viewport less the frame (8 by 27) and follows it:
// grown, it shows from the backing page what lay below its edge (the red bar at 700..799
// by 560..599 of the 800 by 600 page, on blue); shrunk, it keeps what fits.
async function viewport() {
  const {page, problems} = await open('check-maximised', {viewport: {width: 800, height: 600}});
  const look = async (width, height, points) => {
    await page.setViewport({width, height});
    await sleep(500);
    const got = await pixels(page);
    if (got.width !== width - 8 || got.height !== height - 27)
      return problems.push(`at ${width}x${height} the canvas is ${got.width}x${got.height}`);
    for (const [x, y, colour] of points) {
      const seen = at(got, x, y).map(v => v.toString(16).padStart(2, '0')).join('');
      if (seen !== colour) problems.push(`at ${width}x${height} (${x}, ${y}) is #${seen}, not #${colour}`);
    }
  };
  const [red, blue, black] = ['ff0000', '0000ff', '000000'];
  await look(800, 600, [[750, 565, red], [10, 10, blue]]);
  await look(1000, 800, [[750, 590, red], [650, 590, blue], [850, 300, black]]);
  await look(640, 480, [[10, 10, blue], [631, 452, blue]]);
  await (await page.$('#canvas')).focus();
  await page.keyboard.press('x');
  const state = await ended(page, 5000);
  if (state !== 'The program has ended.') problems.push(state);
  await page.close();
  return [problems, 'followed 800x600, 1000x800, 640x480'];
}

// The CPU time of Chromium's processes (the browser and all below it), in seconds.
function chromiumcpu() {
  const root = browser.process().pid;
  const tick = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
  const procs = fs.readdirSync('/proc').filter(p => /^\d+$/.test(p)).map(pid => {
    try {
      const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      return {pid: Number(pid), ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / tick};
    } catch { return null; }
  }).filter(Boolean);
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of procs) if (!tree.has(p.pid) && tree.has(p.ppid)) { tree.add(p.pid); grew = true; }
  }
  return procs.filter(p => tree.has(p.pid)).reduce((s, p) => s + p.cpu, 0);
}

async function figures(names) {
  const lines = [];
  for (const name of names) {
    const dir = path.join(checkdir, '..', 'pages', name);
    const sizes = ['index.html', 'program.js', 'program.wasm', 'program.data'].map(f => fs.statSync(path.join(dir, f)).size);
    const total = sizes.reduce((a, b) => a + b, 0);
    const {page} = await open(name);
    await page.waitForFunction(() => Module.bgi && Module.bgi.firstPresent, {timeout: 30000});
    const first = await page.evaluate(() => Module.bgi.firstPresent);
    // At rest in getch (the games' title screens, the examples' finished pictures).
    await sleep(4000);
    const before = chromiumcpu(), t0 = Date.now();
    await sleep(10000);
    const cpu = (chromiumcpu() - before) / ((Date.now() - t0) / 1000);
    await page.close();
    lines.push(`${name}: ${(total / 1e6).toFixed(2)} MB (html ${sizes[0]}, js ${sizes[1]}, wasm ${sizes[2]}, ` +
               `data ${sizes[3]}); first frame ${first.toFixed(0)} ms; CPU at rest ${(100 * cpu).toFixed(1)}% of a core`);
  }
  return [[], lines.join('\n     ')];
}

// ---- the run ---------------------------------------------------------------------------

let passed = 0, failed = 0;
try {
  for (const task of tasks) {
    const [kind, name = ''] = task.split(':');
    const run = {rest: () => rest(name), script: () => scripted(name), robot, fps, console: consoleout, viewport,
                 memory, figures: () => figures(name.split(','))}[kind];
    if (!run) throw new Error(`unknown task ${task}`);
    let problems, note;
    try {
      [problems, note] = await run();
    } catch (e) {
      [problems, note] = [[e.message], ''];
    }
    if (problems.length) {
      ++failed;
      console.log(`FAIL ${task}: ${problems.join('; ')}`);
    } else {
      ++passed;
      console.log(`ok   ${task}: ${note}`);
    }
  }
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
