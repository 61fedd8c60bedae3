import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { RosterResultEntry, SchoolView } from '../src/ipc/types';
import type { Response } from 'playwright-core';
import { binaryPresent, waitForSchool } from './harness';
import { SchoolSession } from './schoolSession';

describe.skipIf(!binaryPresent)('the results page against tessaryn --serve', () => {
  let session: SchoolSession;
  let demo: SchoolView;

  beforeAll(async () => {
    session = await SchoolSession.start();
    demo = await session.openDemo();
  });

  afterAll(async () => {
    await session?.stop();
  });

  const page = () => session.page;
  const layer = () => page().locator('.page-layer.is-incoming');
  const rows = () => layer().locator('.roster-list-row');

  async function openResults() {
    await page().locator('a.sidebar-link[href="/results"]').click();
    await page().waitForURL(/\/results$/);
  }

  // Compressing over the loopback interface only delays the answer.
  it('answers the page and serves its files without compressing them', async () => {
    const encodings: string[] = [];
    const seen = (response: Response) => {
      const url = new URL(response.url());
      if (url.origin === session.served.origin) encodings.push(`${url.pathname} ${response.headers()['content-encoding'] ?? 'identity'}`);
    };
    page().on('response', seen);
    try {
      await page().reload();
      await waitForSchool(page(), demo.name);
      await openResults();
      await expect.poll(() => rows().count()).toBeGreaterThan(0);
    } finally {
      page().off('response', seen);
    }
    expect(encodings.filter((entry) => entry.startsWith('/ipc/')).length).toBeGreaterThan(2);
    expect(encodings.filter((entry) => !entry.endsWith(' identity'))).toEqual([]);
  });

  it('lists the stored rosters, makes the opened one active and deletes another', async () => {
    const stored = await session.command<RosterResultEntry[]>('list_roster_results', { schoolId: demo.id });
    expect(stored.length).toBeGreaterThanOrEqual(2);
    await openResults();
    await expect.poll(() => rows().count()).toBe(stored.length);
    // The demo runs are saved versions only: none is active until one is opened.
    expect(await rows().filter({ has: page().locator('.roster-list-badge') }).count()).toBe(0);

    // The demo's runs are stored with their figures only, as seeded: each row says so rather than count its sessions.
    for (const entry of stored) {
      const row = rows().filter({ hasText: `#${entry.version}` });
      await expect.poll(() => row.locator('.roster-list-sessions').textContent()).toBe('Stored without placements');
      expect(await row.locator('.roster-list-sessions').getAttribute('title')).toBe(
        `Only this run's figures were stored: it placed ${entry.sessionsPlaced} of ${entry.sessionsTotal} sessions, but opening it shows no timetable.`,
      );
    }

    const other = stored.find((entry) => entry.version !== stored[0].version && entry.status === 'Optimal') ?? stored[1];
    await rows().filter({ hasText: `#${other.version}` }).locator('.roster-list-open').click();
    await expect.poll(() => layer().locator('.roster-panel .empty-state-title').textContent()).toBe(`Roster #${other.version} was stored without its placements`);
    expect(await layer().locator('.roster-grid').count()).toBe(0);

    await layer().getByRole('button', { name: 'All rosters' }).click();
    await expect.poll(() => rows().filter({ has: page().locator('.roster-list-badge') }).textContent()).toContain(`#${other.version}`);

    const doomed = stored.find((entry) => entry.version !== other.version)!;
    await layer().getByRole('button', { name: `Delete roster #${doomed.version}` }).click();
    await page().locator('dialog.confirm-dialog[open]').getByRole('button', { name: 'Delete' }).click();
    await expect.poll(() => page().locator('.toast-message').allTextContents()).toContain(`Roster #${doomed.version} deleted`);
    await expect.poll(() => rows().count()).toBe(stored.length - 1);
    const left = await session.command<RosterResultEntry[]>('list_roster_results', { schoolId: demo.id });
    expect(left.map((entry) => entry.version)).not.toContain(doomed.version);
  });

  it('says a run stored without placements is one wherever it is shown, and that it has nothing to export', async () => {
    const [run] = await session.command<RosterResultEntry[]>('list_roster_results', { schoolId: demo.id });
    await openResults();
    const all = layer().getByRole('button', { name: 'All rosters' });
    if ((await all.count()) > 0) await all.click();
    await rows().filter({ hasText: `#${run.version}` }).locator('.roster-list-open').click();
    await expect.poll(() => layer().locator('.roster-panel .empty-state-title').textContent()).toBe(`Roster #${run.version} was stored without its placements`);

    // No folder is asked for, no success is claimed.
    await layer().getByRole('button', { name: 'Export PDFs' }).click();
    await expect.poll(() => page().locator('.toast-info .toast-message').allTextContents()).toContain('Nothing to export: this roster holds no placements');
    expect(await page().locator('dialog[open] .export-folder-field').count()).toBe(0);
    expect(await page().locator('.toast-success .toast-message').allTextContents()).not.toContainEqual(expect.stringMatching(/^Exported/));

    await page().locator('a.sidebar-link[href="/overview"]').click();
    const latest = layer().locator('.overview-roster');
    await expect.poll(() => latest.locator('.overview-figures dd').first().textContent()).toBe('Stored without placements');
    expect(await latest.getAttribute('class')).not.toMatch(/overview-roster-(optimal|feasible)/);

    await page().locator('a.sidebar-link[href="/events"]').click();
    const chips = layer().locator('.history-roster-chip');
    await expect.poll(() => chips.count()).toBeGreaterThan(0);
    await expect.poll(async () => [...new Set(await chips.allTextContents())]).toEqual(['Stored without placements']);
  });
});
