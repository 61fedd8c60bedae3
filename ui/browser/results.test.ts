import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { RosterResultEntry, SchoolView } from '../src/ipc/types';
import { binaryPresent } from './harness';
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
});
