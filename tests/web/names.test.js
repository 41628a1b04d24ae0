// Names from outside the page: a dropped file lands in SPRITES by the last
// component of its name or is refused with a word on the page, the rest of
// the drop going on; the form's --out writes inside the page's folder or not
// at all.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { openPage } from './lib/browser.js';
import { repository } from './lib/native.js';

const samples = fs.readdirSync(path.join(repository, 'SPRITES')).map((name) => `SPRITES/${name}`);
const sorted = (list) => [...list].sort();

// Dropped in this order, each with bytes of its own: the name given, and
// where it lands in the folder (null: refused, with the reason the page gives).
const dropped = [
  ['BON.BMP', 'SPRITES/BON.BMP'],
  ['../x.bmp', 'SPRITES/x.bmp'],
  ['..', null, 'pas un nom de fichier'],
  ['../../evil.bmp', 'SPRITES/evil.bmp'],
  ['', null, 'nom vide'],
  ['.hidden.png', null, 'un nom qui commence par un point serait caché'],
  ['C:\\Images\\dos.bmp', 'SPRITES/dos.bmp'],
  ['dossier/', null, 'nom vide'],
  ['.', null, 'pas un nom de fichier'],
  ['AUSSI.BMP', 'SPRITES/AUSSI.BMP'],
];

test('a drop keeps each file by its last name and refuses the names that are none, the rest of the drop going on', async () => {
  const page = await openPage();
  try {
    await page.load();
    const outside = () => page.page.evaluate(() => [Module.FS.readdir('/'), Module.FS.readdir('/sprite12')]);
    const before = await outside();
    await page.page.evaluate((names) => {
      const data = new DataTransfer();
      names.forEach((name, i) => data.items.add(new File([`fichier ${i}`], name)));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, dropped.map(([name]) => name));
    const landed = dropped.filter(([, to]) => to);
    await page.page.waitForFunction((n) => document.querySelectorAll('#fichiers a').length === n, { polling: 20 },
                                    samples.length + landed.length);
    assert.deepEqual(sorted(await page.listed()), sorted([...samples, ...landed.map(([, to]) => to)]));
    for (const [name, to] of landed)
      assert.equal((await page.download(to)).toString(), `fichier ${dropped.findIndex(([n]) => n === name)}`, to);
    // Nothing lands beside the folder or beside SPRITES.
    assert.deepEqual(await outside(), before);

    const added = landed.map(([name, to]) => {
      const kept = path.posix.basename(to);
      return kept === name ? kept : `${kept} (donné comme « ${name} »)`;
    });
    const refused = dropped.filter(([, to]) => !to).map(([name, , why]) => `« ${name} » (${why})`);
    assert.equal(await page.page.$eval('#etat', (e) => e.textContent),
                 `Ajouté à SPRITES : ${added.join(', ')} ; Refusé : ${refused.join(', ')}`);
    await page.saved();
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});

// --out as typed in the form, and where convert's sprite of BALLE.BMP goes
// (null: the command does not run).
const outs = [
  ['/', null],
  ['..', null],
  ['/tmp', null],
  ['SPRITES/../..', null],
  ['../sprite12x', null],
  ['.', 'BALLE.spt'],
  ['SPRITES/..', 'BALLE.spt'],
  ['../sprite12/SPRITES', 'SPRITES/BALLE.spt'],
];

test('--out names a folder inside the page\'s folder, else the command does not run', async () => {
  const page = await openPage();
  try {
    await page.load();
    await page.page.$eval('#opt-mask', (box) => { box.checked = false; });
    await page.page.select('#choisis', 'SPRITES/BALLE.BMP');
    const seen = () => page.page.evaluate(() => [Module.FS.readdir('/'), Module.FS.readdir('/tmp')]);
    for (const [out, sprite] of outs) {
      const listed = await page.listed();
      const before = await seen();
      await page.page.$$eval('#ligne, #sortie', (all) => all.forEach((e) => { e.textContent = ''; }));
      await page.page.$eval('#opt-out', (field, value) => { field.value = value; }, out);
      await page.page.click('#convertir');
      if (sprite) {
        await page.page.waitForFunction((file) => Module.FS.analyzePath(`/sprite12/${file}`).exists, { polling: 20 },
                                        sprite);
        assert.equal(await page.page.$eval('#ligne', (e) => e.textContent),
                     `sprite12 convert --out ${out} -- SPRITES/BALLE.BMP`);
        await page.page.evaluate((file) => Module.FS.unlink(`/sprite12/${file}`), sprite);
        continue;
      }
      await page.page.waitForFunction(() => document.getElementById('ligne').textContent !== '', { polling: 20 });
      assert.equal(await page.page.$eval('#ligne', (e) => e.textContent),
                   `--out « ${out} » : le dossier de sortie doit être dans le dossier de la page (SPRITES par exemple)`);
      assert.equal(await page.page.$eval('#sortie', (e) => e.textContent), '', out);
      assert.deepEqual(await page.listed(), listed, out);
      assert.deepEqual(await seen(), before, out);
    }
    assert.equal(await page.page.evaluate(() => window.sprite12.state()), 'touche');
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});
