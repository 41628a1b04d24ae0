// The frames of a sheet converted on the page, played beside the listing: each
// frame on the small canvas holds the colours native render --frame K draws of
// the same file.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { openPage } from './lib/browser.js';
import { run, sampleFolder } from './lib/native.js';
import { readIndexedPng } from './lib/png.js';

test('a sheet converted on the page plays beside the listing, frame by frame as render draws it', async () => {
  const native = sampleFolder();
  const page = await openPage();
  try {
    assert.equal(run(native, ['convert', '--mask', '--grid', '16x16', 'SPRITES/PIECE.PNG']).status, 0);
    await page.load();
    await page.page.$eval('#opt-grid', (field) => { field.value = '16x16'; });
    await page.page.select('#choisis', 'SPRITES/PIECE.PNG');
    await page.page.click('#convertir');
    await page.page.waitForFunction(() => window.sprite12.player()?.path === 'SPRITES/PIECE.spt',
                                    { polling: 20, timeout: 10000 });
    const played = await page.page.evaluate(() => window.sprite12.player());
    assert.equal(played.count, 8);
    assert.deepEqual([played.width, played.height], [16, 16]);
    assert.deepEqual(played.durations, Array(8).fill(100));
    for (let k = 0; k < played.count; ++k) {
      const shot = path.join(native, `frame${k}.png`);
      const rendered = run(native, ['render', 'SPRITES/PIECE.spt', '--frame', String(k), '-o', shot]);
      assert.equal(rendered.status, 0, rendered.errors);
      const png = readIndexedPng(fs.readFileSync(shot));
      const pixels = await page.page.evaluate((frame) => {
        window.sprite12.showFrame(frame);
        const canvas = document.getElementById('anime');
        return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
      }, k);
      const { scale } = played;
      for (let y = 0; y < 16; ++y)
        for (let x = 0; x < 16; ++x) {
          const at = 4 * ((y * scale) * 16 * scale + x * scale);
          assert.deepEqual(pixels.slice(at, at + 3), png.palette[png.indices[y * 16 + x]], `frame ${k} at ${x},${y}`);
        }
    }
    assert.match(await page.page.$eval('#apercu-texte', (e) => e.textContent), /^SPRITES\/PIECE\.spt : image 7 \(de 0 à 7\), 100 ms/);
    assert.equal(await page.page.evaluate(() => window.sprite12.state()), 'touche');
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
    fs.rmSync(native, { recursive: true });
  }
});

// A picture of colours neither the standard ones nor the sample palette's:
// the palette form's defaults write its palette as SPRITES/PAL.BMP, as the
// native program does, and its sprite converted with the form's defaults
// then plays in the picture's own colours.
test('the palette form writes SPRITES/PAL.BMP, whose colours the next sprite plays in', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'sprite12-pal-'));
  const picture = path.join(folder, 'TUILE.PNG');
  // Levels each v / 4 and v * 63 / 255 give alike: 0x20, 0x40, 0x60, 0x80, 0xFF.
  execFileSync('convert', ['-size', '8x6', 'xc:#2060FF', '-fill', '#FF8000', '-draw', 'rectangle 0,0 3,5',
                           '-fill', '#20FF40', '-draw', 'rectangle 6,2 7,5', `PNG24:${picture}`]);
  const native = sampleFolder({ 'TUILE.PNG': fs.readFileSync(picture) });
  const page = await openPage();
  try {
    const chosen = run(native, ['palette', '-o', 'SPRITES/PAL.BMP', '--', 'SPRITES/TUILE.PNG']);
    assert.equal(chosen.status, 0, chosen.errors);
    await page.load();
    assert.equal(await page.page.$eval('#opt-palette-out', (field) => field.value), 'SPRITES/PAL.BMP');
    await page.add([picture]);
    await page.page.select('#choisis', 'SPRITES/TUILE.PNG');
    await page.page.click('#choisir-palette');
    await page.page.waitForFunction((text) => document.getElementById('sortie').textContent === text,
                                    { polling: 20, timeout: 10000 }, chosen.out + chosen.errors);
    assert.ok((await page.download('SPRITES/PAL.BMP')).equals(fs.readFileSync(path.join(native, 'SPRITES/PAL.BMP'))));
    assert.deepEqual((await page.listed()).filter((f) => /PALETTE/.test(f)), []);

    await page.page.select('#choisis', 'SPRITES/TUILE.PNG');
    await page.page.click('#convertir');
    await page.page.waitForFunction(() => window.sprite12.player()?.path === 'SPRITES/TUILE.spt',
                                    { polling: 20, timeout: 10000 });
    const { scale } = await page.page.evaluate(() => window.sprite12.player());
    const pixels = await page.page.evaluate(() => {
      window.sprite12.showFrame(0);
      const canvas = document.getElementById('anime');
      return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
    });
    const shown = (v) => ((v >> 2) << 2) | (v >> 6);
    const colour = (x, y) => (x < 4 ? [0xFF, 0x80, 0x00] : x >= 6 && y >= 2 ? [0x20, 0xFF, 0x40] : [0x20, 0x60, 0xFF]);
    for (let y = 0; y < 6; ++y)
      for (let x = 0; x < 8; ++x) {
        const at = 4 * ((y * scale) * 8 * scale + x * scale);
        assert.deepEqual(pixels.slice(at, at + 3), colour(x, y).map(shown), `at ${x},${y}`);
      }
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
    fs.rmSync(native, { recursive: true });
    fs.rmSync(folder, { recursive: true });
  }
});

test('a GIF is the installed program\'s: the page says so and writes nothing', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'sprite12-gif-'));
  const gif = path.join(folder, 'ANIME.GIF');
  execFileSync('convert', ['-size', '4x4', 'xc:red', 'xc:blue', gif]);
  const page = await openPage();
  try {
    await page.load();
    await page.add([gif]);
    const before = await page.listed();
    await page.page.$eval('#opt-grid', (field) => { field.value = ''; });
    await page.page.select('#choisis', 'SPRITES/ANIME.GIF');
    await page.page.click('#convertir');
    await page.page.waitForFunction(() => document.getElementById('sortie').textContent !== '', { polling: 20 });
    assert.equal(await page.page.$eval('#sortie', (e) => e.textContent),
                 'sprite12 convert : SPRITES/ANIME.GIF : les GIF ne sont lus que par le programme installé ' +
                 '(sprite12 convert), pas par la page\n(code de sortie 1)\n');
    assert.deepEqual(await page.listed(), before);
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
    fs.rmSync(folder, { recursive: true });
  }
});
