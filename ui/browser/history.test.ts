import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { HistoryEntry, SchoolSummary, SchoolView } from '../src/ipc/types';
import { binaryPresent, command, openBrowser, serve, type Browser, type Served, waitForSchool } from './harness';

describe.skipIf(!binaryPresent)('the history page against tessaryn --serve', () => {
  let served: Served;
  let browser: Browser;
  let demo: SchoolView;

  beforeAll(async () => {
    served = await serve();
    const [first] = await command<SchoolSummary[]>(served, 'list_schools');
    demo = await command<SchoolView>(served, 'get_school', { id: first.id });
    browser = await openBrowser();
    await browser.page.addInitScript((id) => localStorage.setItem('tessaryn.activeSchoolId', id), demo.id);
    await browser.page.goto(served.url);
    await browser.page.waitForURL(/\/overview$/);
    await waitForSchool(browser.page, demo.name);
    await browser.page.locator('a.sidebar-link[href="/events"]').click();
    await browser.page.waitForURL(/\/events$/);
  });

  afterAll(async () => {
    await browser?.close();
    await served?.stop();
  });

  const page = () => browser.page;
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
    const history = await command<HistoryEntry[]>(served, 'describe_school_history', { schoolId: demo.id, limit: 26 });
    const roomAdded = history.find((entry) => entry.kind === 'created' && entry.entity.label === 'Taller 2')!;
    expect(demo.followsGroups).toHaveLength(1);

    await page().getByTitle(`Restore to version ${roomAdded.version}`).click();
    const confirm = page().locator('dialog.confirm-dialog[open]');
    await expect.poll(() => confirm.locator('.confirm-title').textContent()).toBe('Restore this version?');
    await confirm.getByRole('button', { name: 'Restore' }).click();

    await expect.poll(() => page().locator('.toast-message').allTextContents()).toContain(`Restored to version ${roomAdded.version}`);
    await expect.poll(async () => (await sentences())[0]).toBe(`Restored the school to version #${roomAdded.version}`);
    expect(await page().locator('.history-item.is-restored .history-restore-tag').first().textContent()).toBe('Restore point');
    const restored = await command<SchoolView>(served, 'get_school', { id: demo.id });
    expect(restored.followsGroups).toEqual([]);
    expect(restored.rooms.map((r) => r.name)).toContain('Taller 2');
  });
});
