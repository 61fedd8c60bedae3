import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { HistoryEntry, SchoolView } from '../src/ipc/types';
import { binaryPresent } from './harness';
import { SchoolSession } from './schoolSession';

describe.skipIf(!binaryPresent)('the history page against tessaryn --serve', () => {
  let session: SchoolSession;
  let demo: SchoolView;

  beforeAll(async () => {
    session = await SchoolSession.start();
    demo = await session.openDemo();
    await session.page.locator('a.sidebar-link[href="/events"]').click();
    await session.page.waitForURL(/\/events$/);
  });

  afterAll(async () => {
    await session?.stop();
  });

  const page = () => session.page;
  const sentences = () => page().locator('.page-layer.is-incoming .history-sentence').allTextContents();

  it('reads the demo school\'s changes as sentences under day headings, runs of one type folded', async () => {
    await expect.poll(sentences).toContain('Added the room Taller 2');
    expect(await page().locator('.history-day').count()).toBeGreaterThan(0);
    const fold = page().locator('.history-item.is-folded', { hasText: 'to avoid for' });
    expect(await fold.locator('.history-icon-badge').textContent()).toBe('3');
    await fold.locator('summary').click();
    expect(await fold.locator('.history-item.is-compact').count()).toBe(3);
  });

  it('restores the school to an earlier version and shows the restore on top', async () => {
    const history = await session.command<HistoryEntry[]>('describe_school_history', { schoolId: demo.id, limit: 26 });
    const roomAdded = history.find((entry) => entry.kind === 'created' && entry.entity.label === 'Taller 2')!;
    expect(demo.followsGroups).toHaveLength(1);

    await page().getByTitle(`Restore to version ${roomAdded.version}`).click();
    const confirm = page().locator('dialog.confirm-dialog[open]');
    await expect.poll(() => confirm.locator('.confirm-title').textContent()).toBe('Restore this version?');
    await confirm.getByRole('button', { name: 'Restore' }).click();

    await expect.poll(() => page().locator('.toast-message').allTextContents()).toContain(`Restored to version ${roomAdded.version}`);
    await expect.poll(async () => (await sentences())[0]).toBe(`Restored the school to version #${roomAdded.version}`);
    expect(await page().locator('.history-item.is-restored .history-restore-tag').first().textContent()).toBe('Restore point');
    const restored = await session.school(demo.id);
    expect(restored.followsGroups).toEqual([]);
    expect(restored.rooms.map((r) => r.name)).toContain('Taller 2');
  });
});
