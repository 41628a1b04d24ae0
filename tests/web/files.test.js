// The page's folder: files in through the file input, sprites out of the
// program's choice 4 and of the command form, each download holding what the
// native program writes; the browser's storage keeps them across a reload
// until the folder is emptied.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { imageMagickBitmap } from './lib/bitmaps.js';
import { openPage } from './lib/browser.js';
import { repository, runAdding, sampleFolder } from './lib/native.js';

const samples = fs.readdirSync(path.join(repository, 'SPRITES')).map((name) => `SPRITES/${name}`);

// The user's own bitmaps, on this machine, ready for the file input: one
// plain name, one with accents and a space, which the program takes as typed.
function ownBitmaps() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'sprite12-own-'));
  const files = ['OBJET.BMP', 'Été en mer.bmp'].map((name) => imageMagickBitmap(folder, name));
  const extra = Object.fromEntries(files.map((f) => [path.basename(f), fs.readFileSync(f)]));
  return { folder, files, extra };
}

const sorted = (list) => [...list].sort();

async function assertDownloads(page, expected) {
  for (const [file, bytes] of Object.entries(expected))
    assert.ok((await page.download(file)).equals(bytes), `${file} downloads other bytes`);
}

// Choice 4 of each bitmap: its name typed, the presses of Right that
// straighten it (as the native headless run finds them: its export is then
// convert's), Enter to export.
const exports = [
  ['OBJET.BMP', 'OBJET', '{Right}'],
  ['VAISSEAU.BMP', 'VAISSEAU', '{Right*2}'],
  ['Été en mer.bmp', 'été en mer', '{Right}'],
];

test('choice 4 on bitmaps added through the input writes what convert --mask writes; a reload keeps them, emptying leaves the samples', async () => {
  const own = ownBitmaps();
  const native = sampleFolder(own.extra);
  const { status, errors, added: converted } =
    runAdding(native, ['convert', '--mask', '--', ...exports.map(([file]) => `SPRITES/${file}`)]);
  assert.equal(status, 0, errors);
  // The export is named as the name was typed; its bytes are convert's.
  const expected = {};
  for (const [file, typed] of exports)
    for (const extension of ['spt', 'msk'])
      expected[`SPRITES/${typed}.${extension}`] = converted[`SPRITES/${path.parse(file).name}.${extension}`];
  for (const [name, bytes] of Object.entries(own.extra)) expected[`SPRITES/${name}`] = bytes;

  const page = await openPage();
  try {
    await page.load();
    await page.add(own.files);
    await page.keys(`4${exports.map(([, typed, straighten]) => `${typed}{Enter}${straighten}{Enter}`).join('{Enter}')}`);
    await page.page.waitForFunction((n) => document.querySelectorAll('#fichiers a').length === n, { polling: 20 },
                                    samples.length + Object.keys(expected).length);
    assert.deepEqual(sorted(await page.listed()), sorted([...samples, ...Object.keys(expected)]));
    await assertDownloads(page, expected);

    await page.saved();
    await page.reload();
    assert.deepEqual(sorted(await page.listed()), sorted([...samples, ...Object.keys(expected)]));
    await assertDownloads(page, expected);

    await page.empty();
    await page.page.waitForFunction((n) => document.querySelectorAll('#fichiers a').length === n, { polling: 20 },
                                    samples.length);
    await page.saved();
    await page.reload();
    assert.deepEqual(sorted(await page.listed()), sorted(samples));
    await assertDownloads(page, Object.fromEntries(samples.map((s) => [s, fs.readFileSync(path.join(repository, s))])));
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
    fs.rmSync(native, { recursive: true });
    fs.rmSync(own.folder, { recursive: true });
  }
});

// The form's commands one after the other, each on the files chosen (the
// form gives them in the order of the listing), as the native program runs
// them in a folder holding the same files.
const commands = [
  { button: '#convertir', files: ['SPRITES/OBJET.BMP', 'SPRITES/VAISSEAU.BMP'], args: ['convert', '--mask'] },
  // One file, written (and synced) by itself, while the program waits.
  { button: '#convertir', mask: false, files: ['SPRITES/BALLE.BMP'], args: ['convert'] },
  // A sheet of RGBA PNG: the page decodes it with the browser's decoder, the
  // native program with libpng.
  { button: '#convertir', grid: '16x16', files: ['SPRITES/PIECE.PNG'], args: ['convert', '--mask', '--grid', '16x16'] },
  { button: '#basic', files: ['SPRITES/OBJET.BMP', 'SPRITES/PAL.BMP', 'SPRITES/PIECE.PNG', 'SPRITES/VAISSEAU.spt'],
    args: ['info', '--basic'] },
  // One palette for a bitmap and the sheet, written where the player and
  // every command take it by default, then another bitmap dithered onto it,
  // magenta (which it has not) its transparent colour.
  { button: '#choisir-palette', files: ['SPRITES/OBJET.BMP', 'SPRITES/PIECE.PNG'], keep: '0=#000000',
    args: ['palette', '-o', 'SPRITES/PAL.BMP', '--keep', '0=#000000'] },
  { button: '#convertir', dither: 'ordered', key: '#FF00FF', palette: 'SPRITES/PAL.BMP', files: ['SPRITES/COEUR.BMP'],
    args: ['convert', '--mask', '--dither', 'ordered', '--transparent-colour', '#FF00FF', '--palette', 'SPRITES/PAL.BMP'] },
];

test('the form runs convert, palette and info --basic as the native program does', async () => {
  const own = ownBitmaps();
  const native = sampleFolder(own.extra);
  const page = await openPage();
  try {
    await page.load();
    await page.add(own.files);
    for (const { button, mask = true, grid = '', dither = '', key = '', keep = '', palette = '', files, args } of commands) {
      const { status, out, errors, added: made } = runAdding(native, [...args, '--', ...files]);
      assert.equal(status, 0, errors);

      const listedBefore = await page.listed();
      await page.page.$eval('#opt-mask', (box, value) => { box.checked = value; }, mask);
      for (const [id, value] of [['#opt-grid', grid], ['#opt-dither', dither], ['#opt-key', key], ['#opt-keep', keep]])
        await page.page.$eval(id, (field, text) => { field.value = text; }, value);
      await page.page.select('#opt-palette', palette);
      await page.page.select('#choisis', ...files);
      await page.page.click(button);
      // Until the command's files are listed and its lines shown; what the
      // page shows is compared below.
      await page.page.waitForFunction((names, text) =>
        names.every((n) => document.querySelector(`#fichiers a[data-path="${n}"]`)) &&
          document.getElementById('sortie').textContent === text,
        { polling: 20, timeout: 10000 }, Object.keys(made), out + errors).catch(() => {});
      // As a shell takes it: a word with '#' or a quote is quoted.
      const line = `sprite12 ${[...args, '--', ...files].map((a) => (/^[\w./:=-]+$/.test(a) ? a : `'${a}'`)).join(' ')}`;
      assert.equal(await page.page.$eval('#ligne', (e) => e.textContent), line);
      assert.equal(await page.page.$eval('#sortie', (e) => e.textContent), out + errors, line);
      const added = (await page.listed()).filter((f) => !listedBefore.includes(f));
      assert.deepEqual(sorted(added), sorted(Object.keys(made)), line);
      await assertDownloads(page, made);
    }
    // The program, waiting at its menu all along, still waits there.
    assert.equal(await page.page.evaluate(() => window.sprite12.state()), 'touche');
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
    fs.rmSync(native, { recursive: true });
    fs.rmSync(own.folder, { recursive: true });
  }
});

test('a bitmap dropped on the page joins the folder', async () => {
  const bytes = fs.readFileSync(path.join(repository, 'SPRITES', 'BALLE.BMP'));
  const page = await openPage();
  try {
    await page.load();
    // What the browser hands a drop of a file from the desktop: a DataTransfer holding it.
    await page.page.evaluate((base64) => {
      const data = new DataTransfer();
      data.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'LACHE.BMP'));
      document.body.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, bytes.toString('base64'));
    await page.page.waitForFunction(() => document.querySelector('#fichiers a[data-path="SPRITES/LACHE.BMP"]'),
                                    { polling: 20 });
    assert.ok((await page.download('SPRITES/LACHE.BMP')).equals(bytes));
    assert.equal(await page.page.$eval('#etat', (e) => e.textContent), 'Ajouté à SPRITES : LACHE.BMP');
    assert.equal(await page.page.evaluate(() => document.body.classList.contains('depot')), false);
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});
