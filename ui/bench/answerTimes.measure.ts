import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { RosterSolution, SchoolSummary, SchoolView } from '../src/ipc/types';
import { binary, binaryPresent } from '../browser/harness';
import { SchoolSession } from '../browser/schoolSession';

// How long the page waits for the program's answers, measured in Debian's chromium against
// `tessaryn --serve` (TESSARYN_BINARY picks the program): a run with a 5 s cap from the press
// of Run to its card, and a stored roster of the demo from the press on its row to its grid,
// beside the answer's time in the page (its resource timing) and the command's own time (one
// call from Node). Prints the figures; nothing here fails on a figure.
describe.skipIf(!binaryPresent)(`answer times of ${binary}`, { timeout: 600_000 }, () => {
  let session: SchoolSession;
  let demo: SchoolView;
  const page = () => session.page;
  const layer = () => session.layer();
  const rounds = Number(process.env.ROUNDS ?? 3);

  beforeAll(async () => {
    session = await SchoolSession.start();
    const [first] = await session.command<SchoolSummary[]>('list_schools', {});
    demo = await session.school(first.id);
    for (const group of demo.classGroups.filter((g) => g.numberOfStudents > 24)) {
      demo = await session.command<SchoolView>('set_class_group_size', { schoolId: demo.id, classGroupId: group.id, numberOfStudents: 24 });
    }
  });

  afterAll(async () => {
    await session?.stop();
  });

  const answerTime = (command: string) =>
    page().evaluate((name) => {
      const entries = performance.getEntriesByType('resource').filter((entry) => entry.name.endsWith(`/ipc/${name}`));
      return entries.length > 0 ? entries[entries.length - 1].duration / 1000 : null;
    }, command);

  // Records, in the page's own clock, when `selector` first matches.
  const watchFor = (selector: string) =>
    page().evaluate((wanted) => {
      const record = window as unknown as { shownAt?: number };
      delete record.shownAt;
      const observer = new MutationObserver(() => {
        if (document.querySelector(wanted)) {
          record.shownAt = performance.now();
          observer.disconnect();
        }
      });
      observer.observe(document.body, { childList: true, subtree: true });
    }, selector);

  // Seconds from the end of the command's answer to the moment the watched element showed.
  const shownAfterAnswer = (command: string) =>
    page().evaluate((name) => {
      const entries = performance.getEntriesByType('resource').filter((entry) => entry.name.endsWith(`/ipc/${name}`)) as PerformanceResourceTiming[];
      const shownAt = (window as unknown as { shownAt?: number }).shownAt;
      return entries.length > 0 && shownAt !== undefined ? (shownAt - entries[entries.length - 1].responseEnd) / 1000 : null;
    }, command);

  it('a run with a 5 s cap, from Run to its card', async () => {
    for (let round = 1; round <= rounds; round++) {
      await session.open(demo, '/optimizer');
      await layer().locator('.optimizer-pill', { hasText: '5 s' }).click();
      const start = layer().getByRole('button', { name: 'Run optimizer', exact: true });
      await page().waitForFunction((button) => button instanceof HTMLButtonElement && !button.disabled, await start.elementHandle(), { timeout: 60_000 });
      await page().evaluate(() => performance.clearResourceTimings());
      await watchFor('.page-layer.is-incoming .solve-card-foot button:not(.outline)');
      const pressed = Date.now();
      await start.click();
      await layer().getByRole('button', { name: 'View results' }).waitFor({ timeout: 120_000 });
      const card = (Date.now() - pressed) / 1000;
      console.log(
        `run 5 s #${round}: card after ${card.toFixed(2)} s, answer in the page ${(await answerTime('run_optimizer'))?.toFixed(2)} s, card ${(await shownAfterAnswer('run_optimizer'))?.toFixed(3)} s after the answer`,
      );
    }
  });

  it('a stored roster of the demo, from its row to its grid', async () => {
    // The roster the runs above stored.
    const latest = (await session.command<RosterSolution | null>('get_saved_roster', { schoolId: demo.id }))!;
    expect(latest.assignments.length).toBeGreaterThan(0);
    for (let round = 1; round <= rounds; round++) {
      const own = Date.now();
      await session.command('open_roster_version', { schoolId: demo.id, version: latest.version });
      const ownSecs = (Date.now() - own) / 1000;
      await session.open(demo, '/results');
      const back = layer().getByRole('button', { name: 'All rosters' });
      if ((await back.count()) > 0) await back.click();
      const row = layer().locator('.roster-list-row').filter({ hasText: `#${latest.version}` }).locator('.roster-list-open');
      await row.waitFor();
      // The list reads each listed roster once to tell those stored without placements; those
      // reads are done first.
      await page().waitForTimeout(2_000);
      await page().evaluate(() => performance.clearResourceTimings());
      await watchFor('.page-layer.is-incoming table.roster-grid');
      const pressed = Date.now();
      await row.click();
      await layer().locator('table.roster-grid').waitFor({ timeout: 60_000 });
      const grid = (Date.now() - pressed) / 1000;
      console.log(
        `open roster #${latest.version} #${round}: grid after ${grid.toFixed(2)} s, answer in the page ${(await answerTime('open_roster_version'))?.toFixed(3)} s, grid ${(await shownAfterAnswer('open_roster_version'))?.toFixed(3)} s after the answer, command from Node ${ownSecs.toFixed(3)} s`,
      );
    }
  });
});
