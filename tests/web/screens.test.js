// The page's screen after the same keys as a native headless run: the same
// 640x480 indices and the same 16 registers as the run's --screenshot.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage } from './lib/browser.js';
import { screenAfter } from './lib/native.js';

// `otherRows`: text rows (1-30) left out of the comparison.
export function assertSameScreen(shown, native, otherRows = []) {
  assert.equal(shown.width, native.width);
  assert.equal(shown.height, native.height);
  assert.deepEqual(shown.palette, native.palette.slice(0, 16));
  let differing = 0, first = -1;
  for (let i = 0; i < native.indices.length; ++i)
    if (shown.indices[i] !== native.indices[i] && !otherRows.includes(Math.floor(i / 640 / 16) + 1)) {
      if (first < 0) first = i;
      ++differing;
    }
  assert.equal(differing, 0, `${differing} pixels differ, the first at (${first % 640}, ${Math.floor(first / 640)})`);
}

// The listing above a name's entry ends with the free space of the disk that
// holds the folder, which is the browser's memory in the page: row 7.
const freeSpace = [7];

const cases = [
  ['the menu', ''],
  ['help page 2', '{F1}{Down}'],
  ['VAISSEAU straightened', '4VAISSEAU{Enter}{Right*2}'],
  ['the export screen of VAISSEAU', '4VAISSEAU{Enter}{Right*2}{Enter}'],
  ['a name typed with accents, erased in part', '3ÉtéÇ{Backspace}ñ¿', freeSpace],
  ['a sprite name that is not in the folder', '1dir{Enter}'],
];

for (const [name, keys, otherRows] of cases)
  test(name, async () => {
    const page = await openPage();
    try {
      await page.load();
      await page.keys(keys);
      assertSameScreen(await page.screen(), screenAfter(keys), otherRows);
      assert.deepEqual(page.problems, []);
    } finally {
      await page.close();
    }
  });

test('ESC ends the program, the page says so and starts it again', async () => {
  const page = await openPage();
  try {
    await page.load();
    await page.keys('{Esc}');
    await page.page.waitForFunction(() => window.sprite12.state() === 'fini');
    assert.equal(await page.page.$eval('#fin-texte', (e) => e.textContent), 'Le programme est terminé.');
    assert.equal(await page.page.$eval('#fin', (e) => e.hidden), false);
    await page.page.click('#recommencer');
    await page.waiting();
    assertSameScreen(await page.screen(), screenAfter(''));
  } finally {
    await page.close();
  }
});
