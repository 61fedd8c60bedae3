import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { SchoolSummary, SchoolView } from '../src/ipc/types';
import { binary, binaryPresent, command, openBrowser, serve, type Browser, type Served } from './harness';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

describe.skipIf(!binaryPresent)('the optimizer page against tessaryn --serve', () => {
  let served: Served;
  let browser: Browser;
  let demo: SchoolView;

  beforeAll(async () => {
    served = await serve();
    const schools = await command<SchoolSummary[]>(served, 'list_schools');
    demo = await command<SchoolView>(served, 'get_school', { id: schools[0].id });
    browser = await openBrowser();
    await browser.page.goto(served.url);
    await page().locator('.topbar-school-btn').click();
    await page().locator('.topbar-row-name', { hasText: demo.name }).click();
    await expect.poll(() => page().locator('.topbar-school-btn').textContent()).toContain(demo.name);
    await page().keyboard.press('Escape');
    await page().locator('a.sidebar-link[href="/optimizer"]').click();
    await page().waitForURL(/\/optimizer$/);
  });

  afterAll(async () => {
    await browser?.close();
    await served?.stop();
  });

  const page = () => browser.page;
  const stage = () => page().locator('.page-layer.is-incoming');

  it('checks the demo school before a run and reports what the core found', async () => {
    let expected: RegExp;
    try {
      const report = await command<{ errors: unknown[] }>(served, 'validate_roster', { schoolId: demo.id });
      expected = report.errors.length === 0 ? /Ready to solve/ : /issues? to resolve/;
    } catch {
      expected = /Not checked/;
    }
    const start = stage().getByRole('button', { name: 'Run optimizer', exact: true });
    await expect.poll(() => stage().locator('.preflight').count()).toBe(1);
    await expect.poll(() => stage().locator('.preflight .preflight-meta').textContent(), { timeout: 10_000 }).toMatch(expected);
    expect(await start.isEnabled()).toBe(true);
    const steps = demo.rosteringObjectives.minDailyTeachingSlots.enabled ? 9 : 8;
    expect(await stage().locator('.preflight-step').count()).toBe(expected.source === 'Ready to solve' ? steps : 0);
  });

  it('keeps the cap when the no-cap warning is declined and takes it when confirmed', async () => {
    const pill = (label: string) => stage().locator('.optimizer-pill', { hasText: label });
    await pill('2 m').click();
    await expect.poll(() => pill('2 m').getAttribute('aria-pressed')).toBe('true');
    await pill('No cap').click();
    const dialog = page().locator('dialog.confirm-dialog');
    await expect.poll(() => dialog.locator('.confirm-title').textContent()).toBe('Run without a time cap?');
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => pill('2 m').getAttribute('aria-pressed')).toBe('true');
    expect(await pill('No cap').getAttribute('aria-pressed')).toBe('false');
    await pill('No cap').click();
    await dialog.getByRole('button', { name: 'Run without a cap' }).click();
    await expect.poll(() => pill('No cap').getAttribute('aria-pressed')).toBe('true');
    await pill('5 s').click();
    await expect.poll(() => pill('5 s').getAttribute('aria-pressed')).toBe('true');
  });
});
