import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { SchoolView } from '../src/ipc/types';
import { binary, binaryPresent, schoolRecordId } from '../browser/harness';
import { SchoolSession } from '../browser/schoolSession';

// What the Assignments page of a large real school holds the page for, measured in Debian's
// chromium against `tessaryn --serve` (TESSARYN_BINARY picks the program): every card opened
// with "Expand all" and scrolled through, all closed and opened again, a filter typed a key at a
// time and cleared, and leaving the page.
// SCHOOL_RECORD names a stored school record (by default pbs of the shared benchmark schools,
// read where it lies).
// Prints the longest main-thread tasks (50 ms or more) and the slowest input-to-paint of each
// step, and how long after its click "Expand all" has the cards on the screen open; nothing here
// fails on a figure.
const record = resolve(process.env.SCHOOL_RECORD ?? `${__dirname}/../../../shared/benchmarks/schools/pbs.json`);

describe.skipIf(!binaryPresent || !existsSync(record))(`the Assignments page of ${record} in ${binary}`, () => {
  let session: SchoolSession;
  let school: SchoolView;
  const page = () => session.page;
  const layer = () => session.layer();
  const rounds = Number(process.env.ROUNDS ?? 3);

  beforeAll(async () => {
    session = await SchoolSession.start([record]);
    school = await session.school(schoolRecordId(record));
    await page().addInitScript(() => {
      const seen = window as unknown as { longTasks: number[]; inputs: number[] };
      seen.longTasks = [];
      seen.inputs = [];
      new PerformanceObserver((list) => list.getEntries().forEach((entry) => seen.longTasks.push(entry.duration))).observe({ type: 'longtask' });
      new PerformanceObserver((list) => list.getEntries().forEach((entry) => seen.inputs.push(entry.duration))).observe({ type: 'event', durationThreshold: 16 } as PerformanceObserverInit);
    });
  });

  afterAll(async () => {
    await session?.stop();
  });

  // The tasks and inputs since the last call, once the page has had a second to finish them.
  const taken = async () => {
    await page().waitForTimeout(1_000);
    return page().evaluate(() => {
      const seen = window as unknown as { longTasks: number[]; inputs: number[] };
      const figures = { longest: Math.max(0, ...seen.longTasks), total: seen.longTasks.reduce((sum, d) => sum + d, 0), input: Math.max(0, ...seen.inputs) };
      seen.longTasks = [];
      seen.inputs = [];
      return figures;
    });
  };
  const report = (what: string, figures: { longest: number; total: number; input: number }) =>
    console.log(`${what}: longest task ${Math.round(figures.longest)} ms, long tasks ${Math.round(figures.total)} ms in all, slowest input to paint ${Math.round(figures.input)} ms`);

  it('opens every card, filters them and leaves the page', async () => {
    for (let round = 1; round <= rounds; round++) {
      await session.open(school, '/assignments');
      const expandAll = layer().getByRole('button', { name: 'Expand all' });
      await expandAll.waitFor();
      await taken();
      // From the click's own time to the frame in which every card on the screen has its body open.
      await page().evaluate(() => {
        const seen = window as unknown as { cardsOnScreenOpen: Promise<number> };
        seen.cardsOnScreenOpen = new Promise((done) => {
          document.addEventListener(
            'click',
            (event) => {
              const screen = document.querySelector('.app-content')!.getBoundingClientRect();
              const onScreen = () =>
                [...document.querySelectorAll('.page-layer.is-incoming .collapsible-group')].filter((card) => {
                  const box = card.getBoundingClientRect();
                  return box.bottom > screen.top && box.top < screen.bottom;
                });
              const frame = () => (onScreen().every((card) => card.querySelector('.collapsible-body.is-open')) ? done(performance.now() - event.timeStamp) : requestAnimationFrame(frame));
              requestAnimationFrame(frame);
            },
            { capture: true, once: true },
          );
        });
      });
      await expandAll.click();
      await expect.poll(() => layer().locator('.collapsible-group.is-collapsed').count()).toBe(0);
      const onScreenOpen = await page().evaluate(() => (window as unknown as { cardsOnScreenOpen: Promise<number> }).cardsOnScreenOpen);
      report(`round ${round}, Expand all (${school.classGroups.length} cards, those on the screen open after ${Math.round(onScreenOpen)} ms)`, await taken());
      // Down to the last card and back, a screen at a time, as a reader scrolls.
      const content = page().locator('.app-content');
      const scrolled = async (down: boolean) => {
        for (;;) {
          const moved = await content.evaluate((element, step) => {
            const before = element.scrollTop;
            element.scrollBy(0, step * element.clientHeight);
            return element.scrollTop !== before;
          }, down ? 1 : -1);
          if (!moved) return;
          await page().waitForTimeout(100);
        }
      };
      await scrolled(true);
      await scrolled(false);
      report(`round ${round}, every card open scrolled through, a screen every 100 ms, and back`, await taken());
      await layer().getByRole('button', { name: 'Collapse all' }).click();
      await expect.poll(() => layer().locator('.collapsible-body').count()).toBe(0);
      await taken();
      await expandAll.click();
      await expect.poll(() => layer().locator('.collapsible-group.is-collapsed').count()).toBe(0);
      report(`round ${round}, Collapse all, then Expand all again`, await taken());
      // A text no card holds: the filter leaves out every card, and clearing it shows them all.
      const typed = 'xqzj';
      const filter = layer().locator('input.list-controls-input').first();
      await filter.pressSequentially(typed, { delay: 80 });
      const left = await layer().locator('.collapsible-group:visible').count();
      report(`round ${round}, "${typed}" typed in the filter (${left} cards left)`, await taken());
      await filter.fill('');
      report(`round ${round}, the filter cleared`, await taken());
      await page().locator('a.sidebar-link[href="/overview"]').click();
      await layer().locator('h1.page-title').waitFor();
      report(`round ${round}, leaving the page`, await taken());
    }
  });
});
