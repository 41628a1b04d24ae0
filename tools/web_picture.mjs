// Makes docs/web.png, the page of the README's "Dans le navigateur": the page
// served from build-web/ in Debian's Chromium, on its screen the export of
// VAISSEAU.BMP straightened, in the folder's list the files it wrote.
// After bash tools/test.sh --web (the page built, puppeteer-core installed):
//   node tools/web_picture.mjs [OUT.png]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage } from '../tests/web/lib/browser.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const out = path.resolve(process.argv[2] || path.join(root, 'docs', 'web.png'));
const page = await openPage();
try {
  await page.page.setViewport({ width: 900, height: 820 });
  await page.load();
  await page.keys('4VAISSEAU{Enter}{Right*2}{Enter}');
  await page.page.screenshot({ path: out });
  console.log(`${path.relative(root, out)} refait`);
} finally {
  await page.close();
}
