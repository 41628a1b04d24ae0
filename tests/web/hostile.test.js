// PNGs that lie in their header or stop short, added to the page's folder:
// the page's own chunk reader (the pixels are the browser's) refuses them as
// libpng's reader does natively, and the program waiting at its menu goes on.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { openPage } from './lib/browser.js';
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

test('lying and cut PNGs are refused in the page as natively', async () => {
  const own = fs.mkdtempSync(path.join(os.tmpdir(), 'sprite12-hostile-'));
  const native = sampleFolder(cases);
  const page = await openPage();
  try {
    const files = Object.entries(cases).map(([name, bytes]) => {
      fs.writeFileSync(path.join(own, name), bytes);
      return path.join(own, name);
    });
    await page.load();
    await page.add(files);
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
    assert.equal(await page.page.evaluate(() => window.sprite12.state()), 'touche');
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
    fs.rmSync(native, { recursive: true });
    fs.rmSync(own, { recursive: true });
  }
});
