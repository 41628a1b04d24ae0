// While the program waits for a key, the page gives the browser its thread
// back: no polling loop, no timer that resumes the program.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage } from './lib/browser.js';

const idle = 2000;  // milliseconds

test('waiting at the menu for a key, the page does no work', async (t) => {
  const page = await openPage();
  try {
    // After the menu's one-second credit, the program waits for a key.
    await page.load();
    // Each time the program is resumed, it ends by waiting again.
    await page.page.evaluate(() => {
      window.resumed = 0;
      const wait = Module.page.wait;
      Module.page.wait = (...args) => { ++window.resumed; return wait(...args); };
    });
    const metrics = await page.page.createCDPSession();
    await metrics.send('Performance.enable');
    const busy = async () => {
      const { metrics: list } = await metrics.send('Performance.getMetrics');
      const of = (name) => list.find((m) => m.name === name).value;
      return { task: of('TaskDuration'), script: of('ScriptDuration'), at: of('Timestamp') };
    };
    const before = await busy();
    await new Promise((resolve) => setTimeout(resolve, idle));
    const after = await busy();

    const elapsed = after.at - before.at, task = after.task - before.task, script = after.script - before.script;
    t.diagnostic(`${(1000 * task).toFixed(1)} ms of tasks, ${(1000 * script).toFixed(1)} ms of script in ` +
                 `${(1000 * elapsed).toFixed(0)} ms waiting`);
    assert.equal(await page.page.evaluate(() => window.resumed), 0);
    assert.equal(await page.page.evaluate(() => window.sprite12.state()), 'touche');
    // A busy loop would take the whole interval; an idle page takes the
    // metrics' own calls.
    assert.ok(task < 0.1 * elapsed, `${task} s of tasks in ${elapsed} s`);
  } finally {
    await page.close();
  }
});
