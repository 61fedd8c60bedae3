import { afterAll, beforeAll, describe, expect, it, type TestContext } from 'vitest';
import type { SchoolSummary, SchoolView } from '../src/ipc/types';
import { binary, binaryPresent, command, openBrowser, serve, type Browser, type Served } from './harness';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

describe.skipIf(!binaryPresent)('the interface against tessaryn --serve', () => {
  let served: Served;
  let browser: Browser;
  // The school commands and the demo school come with the school services; until the
  // program answers them, the cases that need them say so and skip.
  let schoolsAnswer = false;
  let demo: SchoolView | null = null;

  beforeAll(async () => {
    served = await serve();
    try {
      const schools = await command<SchoolSummary[]>(served, 'list_schools');
      schoolsAnswer = true;
      if (schools.length > 0) demo = await command<SchoolView>(served, 'get_school', { id: schools[0].id });
    } catch (error) {
      console.warn(`school cases skipped: ${String(error)}`);
    }
    browser = await openBrowser();
    await browser.page.goto(served.url);
  });

  function needSchools(context: TestContext) {
    if (!schoolsAnswer) context.skip();
  }

  function needDemo(context: TestContext): SchoolView {
    if (!demo) context.skip();
    return demo!;
  }

  afterAll(async () => {
    await browser?.close();
    await served?.stop();
  });

  const page = () => browser.page;
  const switcher = () => page().locator('.topbar-school-btn');

  // A successful form closes the dropdown once the store has finished.
  async function formDone() {
    await expect.poll(() => switcher().getAttribute('aria-expanded')).toBe('false');
  }

  async function openSwitcher() {
    if ((await switcher().getAttribute('aria-expanded')) !== 'true') await switcher().click();
  }

  it('loads the shell on the overview, keeps the token out of the address and shows no counts', async () => {
    await page().waitForURL(/\/overview$/);
    expect(new URL(page().url()).searchParams.has('token')).toBe(false);
    await expect.poll(() => page().locator('h1.page-title').textContent()).toBe('Overview');
    await expect.poll(() => switcher().textContent()).toMatch(demo ? /Select a school/ : /No schools yet|Select a school/);
    expect(await page().locator('.sidebar-link-count').count()).toBe(0);
  });

  it('lists the demo school with none selected', async (context) => {
    const demo = needDemo(context);
    await openSwitcher();
    await expect.poll(() => page().locator('.topbar-row-label').allTextContents()).toContain(demo.name);
  });

  it('shows the demo school\'s counts in the sidebar once it is selected', async (context) => {
    const demo = needDemo(context);
    await openSwitcher();
    await page().locator('.topbar-row-name', { hasText: demo.name }).click();
    await expect.poll(() => switcher().textContent()).toContain(demo.name);
    const count = (path: string) => page().locator(`a.sidebar-link[href="${path}"] .sidebar-link-count`);
    const expected: [string, number][] = [
      ['/subjects', demo.subjects.length],
      ['/departments', demo.departments.length],
      ['/teachers', demo.teachers.length],
      ['/rooms', demo.rooms.length],
      ['/classes', demo.classGroups.length],
      ['/bell-schedule', demo.bellSchedule.length],
      ['/simultaneous', demo.simultaneousGroups.length],
      ['/follows', demo.followsGroups.length],
    ];
    for (const [path, n] of expected) await expect.poll(() => count(path).textContent()).toBe(String(n));
    expect(await count('/assignments').count()).toBe(0);
  });

  it('creates, renames and deletes a school from the switcher', async (context) => {
    needSchools(context);
    await openSwitcher();
    await page().getByRole('button', { name: '+ New school' }).click();
    await page().getByPlaceholder('School name').fill('Browser Test School');
    await page().getByRole('button', { name: 'Create', exact: true }).click();
    await formDone();
    await expect.poll(() => switcher().textContent()).toContain('Browser Test School');
    expect((await command<SchoolSummary[]>(served, 'list_schools')).map((s) => s.name)).toContain('Browser Test School');

    await openSwitcher();
    await page().getByRole('button', { name: 'Rename Browser Test School' }).click();
    const field = page().getByPlaceholder('School name');
    await field.fill('  browser test school  ');
    expect(await page().getByRole('button', { name: 'Save' }).isDisabled()).toBe(true);
    await field.fill('Renamed Test School');
    await page().getByRole('button', { name: 'Save' }).click();
    await formDone();
    await expect.poll(() => switcher().textContent()).toContain('Renamed Test School');

    await openSwitcher();
    await page().getByRole('button', { name: 'Delete Renamed Test School' }).click();
    await page().locator('dialog.confirm-dialog').getByRole('button', { name: 'Delete' }).click();
    await expect.poll(async () => (await command<SchoolSummary[]>(served, 'list_schools')).map((s) => s.name)).not.toContain(
      'Renamed Test School',
    );
    await expect.poll(() => switcher().textContent()).toMatch(/Select a school|No schools yet/);
  });

  it('finds a teacher in the command palette and opens the teachers page', async (context) => {
    const demo = needDemo(context);
    if (demo.teachers.length === 0) context.skip();
    await openSwitcher();
    await page().locator('.topbar-row-name', { hasText: demo.name }).click();
    await expect.poll(() => switcher().textContent()).toContain(demo.name);
    await page().keyboard.press('Escape');
    const teacher = demo.teachers[0];
    await page().keyboard.press('Control+k');
    const palette = page().getByRole('dialog', { name: 'Command palette' });
    await palette.locator('input').fill(teacher.fullName);
    await expect.poll(() => palette.locator('.cmdk-row.is-active .cmdk-row-label').textContent()).toBe(teacher.fullName);
    await page().keyboard.press('Enter');
    await page().waitForURL(/\/teachers$/);
    expect(await palette.count()).toBe(0);
  });

  it('reaches every route, the two redirects included', async () => {
    const routes = ['/bell-schedule', '/departments', '/teachers', '/subjects', '/rooms', '/classes', '/assignments',
      '/complementaries', '/simultaneous', '/follows', '/tuning', '/pins', '/optimizer', '/results', '/events', '/settings', '/overview'];
    for (const path of routes) {
      await page().locator(`a.sidebar-link[href="${path}"]`).click();
      await page().waitForURL(new RegExp(`${path}$`));
      await expect.poll(() => page().locator('.page-layer.is-incoming h1.page-title').count()).toBe(1);
    }
    await page().goto(`${served.origin}/electives`);
    await page().waitForURL(/\/assignments$/);
    await page().goto(`${served.origin}/`);
    await page().waitForURL(/\/overview$/);
  });

  it('keeps the shell with an empty content area on a path that matches no route', async () => {
    const shellShown = async () => {
      await page().locator('.app-shell').waitFor();
      expect(await page().locator('.app-shell .sidebar a.sidebar-link').count()).toBeGreaterThan(10);
      expect(await page().locator('.app-main .topbar').count()).toBe(1);
      expect(await page().locator('.app-content h1.page-title:visible').count()).toBe(0);
    };
    await page().goto(`${served.origin}/nonexistent`);
    await shellShown();
    await page().locator('a.sidebar-link[href="/teachers"]').click();
    await expect.poll(() => page().locator('.page-layer.is-incoming h1.page-title').textContent()).toBe('Teachers');
    // Followed inside the page, as a link does.
    await page().evaluate(() => {
      history.pushState(null, '', '/nowhere/at/all');
      dispatchEvent(new PopStateEvent('popstate'));
    });
    await page().waitForURL(/\/nowhere\/at\/all$/);
    await expect.poll(() => page().locator('.page-layer.is-incoming h1.page-title').count()).toBe(0);
    await shellShown();
    await page().goto(`${served.origin}/overview`);
  });

  it('applies the stored theme and text size from the first paint', async () => {
    const fresh = await browser.context.newPage();
    await fresh.addInitScript(() => {
      localStorage.setItem('tessaryn.theme', 'dark');
      localStorage.setItem('tessaryn.textSize', 'xl');
    });
    await fresh.goto(`${served.origin}/overview`);
    await fresh.waitForSelector('.app-shell');
    expect(await fresh.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    expect(await fresh.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe('rgb(20, 22, 26)');
    expect(await fresh.evaluate(() => getComputedStyle(document.body).fontSize)).toBe('16.9px');
    await fresh.close();
  });
  // A tab kept open across a restart of the program holds the token of the one before.
  it('says that the schools could not be read, and why, with a token that is not the program\'s', async () => {
    const stale = await browser.context.newPage();
    await stale.goto(`${served.origin}/overview?token=${'0'.repeat(served.token.length)}`);
    const empty = stale.locator('.page-layer.is-incoming .empty-state');
    await expect.poll(() => empty.locator('.empty-state-title').textContent()).toBe('The schools could not be read');
    expect(await empty.locator('.empty-state-hint').textContent()).toMatch(/open the address that tessaryn --serve printed$/);
    await expect.poll(() => stale.locator('.topbar-school-btn').textContent()).toMatch(/The schools could not be read/);
    await stale.close();
  });
});
