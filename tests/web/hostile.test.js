// PNGs that lie in their header or stop short, added to the page's folder:
// the page's own chunk reader (the pixels are the browser's) refuses them as
// libpng's reader does natively, and the program waiting at its menu goes on.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { openPage } from './lib/browser.js';
import { blankPng } from './lib/png.js';
import { repository, run, sampleFolder } from './lib/native.js';

const sheet = fs.readFileSync(path.join(repository, 'SPRITES', 'PIECE.PNG'));

// The sample sheet with IHDR's width (bytes 16-19) set to `width`; the CRC is
// left as it was, since both readers refuse the size before they check it.
function withWidth(width) {
  const bytes = Buffer.from(sheet);
  bytes.writeUInt32BE(width, 16);
  return bytes;
}

const cases = {
  'LARGE.PNG': withWidth(0xffffffff),
  'SIGNE.PNG': withWidth(0x80000000),
  'COUPE.PNG': sheet.subarray(0, sheet.length - 40),
};

// `check` on the page once it has taken in `files` ({name: bytes}) through
// its input, beside the native program in a folder holding them too; the
// program waiting at its menu still waits there afterwards.
async function withFiles(files, check) {
  const own = fs.mkdtempSync(path.join(os.tmpdir(), 'sprite12-hostile-'));
  const native = sampleFolder(files);
  const page = await openPage();
  try {
    await page.load();
    await page.add(Object.entries(files).map(([name, bytes]) => {
      fs.writeFileSync(path.join(own, name), bytes);
      return path.join(own, name);
    }));
    await check(page, native);
    assert.equal(await page.page.evaluate(() => window.sprite12.state()), 'touche');
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
    fs.rmSync(native, { recursive: true });
    fs.rmSync(own, { recursive: true });
  }
}

test('lying and cut PNGs are refused in the page as natively', () => withFiles(cases, async (page, native) => {
  for (const name of Object.keys(cases)) {
    const file = `SPRITES/${name}`;
    const { status, out, errors } = run(native, ['info', '--basic', '--', file]);
    assert.notEqual(status, 0, `${name}: ${out}`);
    await page.page.$eval('#sortie', (e) => { e.textContent = ''; });
    await page.page.select('#choisis', file);
    await page.page.click('#basic');
    await page.page.waitForFunction(() => document.getElementById('sortie').textContent !== '', { polling: 20 });
    assert.equal(await page.page.$eval('#sortie', (e) => e.textContent), `${out}${errors}(code de sortie ${status})\n`,
                 name);
  }
}));

// Beside small files, a PNG of 16000x16000 (31 KB on disk, 1 GB as the
// browser's RGBA), one of 1000x1000, larger than the screen, and one of
// 300x300, larger than an image array: each command has the browser decode
// the PNGs it names alone, and only those whose IHDR gives a size it may
// take. What the browser decodes is seen by the size of each PNG handed to
// it. `grid`: convert's --grid; the files are those chosen.
const large = { 'IMMENSE.PNG': blankPng(16000, 16000), 'MOYEN.PNG': blankPng(1000, 1000),
                'CARRE.PNG': blankPng(300, 300) };
const decodes = [
  { button: '#basic', files: ['SPRITES/BALLE.BMP'], decoded: [] },
  { button: '#basic', files: ['SPRITES/IMMENSE.PNG'], decoded: [] },
  { button: '#convertir', grid: '16x16', files: ['SPRITES/PIECE.PNG'], decoded: ['64x32'] },
  { button: '#convertir', grid: '16x16', files: ['SPRITES/IMMENSE.PNG'], decoded: [] },
  // Without a grid, the whole picture is one frame: convert refuses it from
  // its size, info takes it.
  { button: '#convertir', files: ['SPRITES/MOYEN.PNG'], decoded: [] },
  { button: '#convertir', files: ['SPRITES/CARRE.PNG'], decoded: [] },
  { button: '#basic', files: ['SPRITES/MOYEN.PNG'], decoded: ['1000x1000'] },
  { button: '#basic', files: ['SPRITES/BALLE.BMP', 'SPRITES/PIECE.PNG', 'SPRITES/IMMENSE.PNG'], decoded: ['64x32'] },
];

test('a huge PNG among small files: a command decodes the PNGs it names, of a size it takes, and frees them',
     () => withFiles(large, async (page, native) => {
  await page.page.evaluate(() => {
    window.decoded = [];
    const decode = window.createImageBitmap;
    window.createImageBitmap = async (blob, ...options) => {
      const header = new DataView(await blob.slice(16, 24).arrayBuffer());
      window.decoded.push(`${header.getUint32(0)}x${header.getUint32(4)}`);
      return decode(blob, ...options);
    };
  });
  await page.page.$eval('#opt-mask', (box) => { box.checked = false; });
  for (const { button, grid = '', files, decoded } of decodes) {
    const args = [...(button === '#basic' ? ['info', '--basic'] : ['convert', ...(grid ? ['--grid', grid] : [])]),
                  '--', ...files];
    const { status, out, errors } = run(native, args);
    await page.page.$$eval('#ligne, #sortie', (all) => all.forEach((e) => { e.textContent = ''; }));
    await page.page.$eval('#opt-grid', (field, value) => { field.value = value; }, grid);
    await page.page.evaluate(() => { window.decoded = []; });
    await page.page.select('#choisis', ...files);
    await page.page.click(button);
    // Until the command has printed what the native one prints; what it
    // printed is compared below.
    const shown = `${out}${errors}${status ? `(code de sortie ${status})\n` : ''}`;
    await page.page.waitForFunction((text) => document.getElementById('sortie').textContent === text,
                                    { polling: 20, timeout: 10000 }, shown).catch(() => {});
    const line = args.join(' ');
    assert.equal(await page.page.$eval('#sortie', (e) => e.textContent), shown, line);
    assert.deepEqual(await page.page.evaluate(() => window.decoded), decoded, line);
  }
  // The pixels of the last command are no longer the page's.
  const kept = await page.page.evaluate((file) => {
    const bytes = Module.FS.readFile(file);
    const at = Module._malloc(bytes.length), rgba = Module._malloc(64 * 32 * 4);
    Module.HEAPU8.set(bytes, at);
    const given = Module.page.pngPixels(at, bytes.length, rgba, 64, 32);
    Module._free(at);
    Module._free(rgba);
    return given;
  }, '/sprite12/SPRITES/PIECE.PNG');
  assert.equal(kept, 0);
}));

// A command the module cannot end itself (a stack that overflows throws out
// of the module) ends in the page as a failing service does natively: one
// line and its exit status, the page still alive.
test('a command that throws out of the module says so with its exit status', () => withFiles({}, async (page) => {
  await page.page.evaluate(() => {
    window.Module._sprite12_command = () => { throw new RangeError('Maximum call stack size exceeded'); };
  });
  await page.page.$eval('#sortie', (e) => { e.textContent = ''; });
  await page.page.select('#choisis', 'SPRITES/BALLE.BMP');
  await page.page.click('#basic');
  await page.page.waitForFunction(() => document.getElementById('sortie').textContent !== '', { polling: 20 });
  assert.equal(await page.page.$eval('#sortie', (e) => e.textContent),
               "sprite12 : la commande s'est arrêtée dans la page (RangeError: Maximum call stack size exceeded) : " +
               'rechargez la page\n(code de sortie 1)\n');
}));

// Groups nested 20,000 deep, each composited on its own: the page converts
// them as the native program does (they once overflowed the module's stack),
// and info --basic gives the same lines.
test('groups nested thousands deep convert in the page as natively', async () => {
  const own = fs.mkdtempSync(path.join(os.tmpdir(), 'sprite12-deep-'));
  const file = path.join(own, 'PROFOND.ASE');
  execFileSync(path.join(repository, 'build', 'tools', 'bench_aseprite'), ['composited', '20000', file]);
  try {
    await withFiles({ 'PROFOND.ASE': fs.readFileSync(file) }, async (page, native) => {
      const converted = run(native, ['convert', '--mask', '--', 'SPRITES/PROFOND.ASE']);
      assert.equal(converted.status, 0, converted.errors);
      await page.page.$eval('#opt-grid', (e) => { e.value = ''; });
      await page.page.$eval('#opt-mask', (box) => { box.checked = true; });
      await page.page.select('#choisis', 'SPRITES/PROFOND.ASE');
      await page.page.click('#convertir');
      await page.page.waitForFunction(() => window.sprite12.files().some((f) => f.path === 'SPRITES/PROFOND.spt'),
                                      { polling: 50 });
      for (const name of ['PROFOND.spt', 'PROFOND.msk'])
        assert.ok((await page.download(`SPRITES/${name}`)).equals(fs.readFileSync(path.join(native, 'SPRITES', name))), name);
      const basic = run(native, ['info', '--basic', '--', 'SPRITES/PROFOND.ASE']);
      await page.page.$eval('#sortie', (e) => { e.textContent = ''; });
      await page.page.select('#choisis', 'SPRITES/PROFOND.ASE');
      await page.page.click('#basic');
      await page.page.waitForFunction(() => document.getElementById('sortie').textContent !== '', { polling: 20 });
      assert.equal(await page.page.$eval('#sortie', (e) => e.textContent), `${basic.out}${basic.errors}`);
    });
  } finally {
    fs.rmSync(own, { recursive: true });
  }
});
