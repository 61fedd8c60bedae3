import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { RosterSolution, SchoolSummary, SchoolView } from '../src/ipc/types';
import { binary, binaryPresent, command, openBrowser, serve, type Browser, type Served, waitForSchool } from './harness';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

const DONE_TITLES = /Your schedule is ready|Your timetable is saved — nearly complete|Not enough time to build the schedule|No possible schedule with these conditions/;

// Waits for the program's run_optimizer and stop_optimizer commands, which answer "not available yet".
describe.skip('optimizer runs against tessaryn --serve', () => {
  let served: Served;
  let browser: Browser;
  let demo: SchoolView;

  const page = () => browser.page;
  const stage = () => page().locator('.page-layer.is-incoming');
  const switcher = () => page().locator('.topbar-school-btn');
  const pill = (label: string) => stage().locator('.optimizer-pill', { hasText: label });
  const startButton = () => stage().getByRole('button', { name: 'Run optimizer', exact: true });
  const cardTitle = () => stage().locator('.solve-card .solve-card-title');

  async function selectSchool(name: string) {
    await switcher().click();
    await page().locator('.topbar-row-name', { hasText: name }).click();
    await waitForSchool(page(), name);
    await page().keyboard.press('Escape');
  }

  async function openOptimizer() {
    await page().locator('a.sidebar-link[href="/optimizer"]').click();
    await page().waitForURL(/\/optimizer$/);
  }

  async function start(cap: string) {
    await pill(cap).click();
    await expect.poll(() => startButton().isEnabled(), { timeout: 15_000 }).toBe(true);
    await startButton().click();
    await expect.poll(() => stage().locator('.solve-card-clock').count()).toBe(1);
  }

  beforeAll(async () => {
    served = await serve();
    const schools = await command<SchoolSummary[]>(served, 'list_schools');
    demo = await command<SchoolView>(served, 'get_school', { id: schools[0].id });
    browser = await openBrowser();
    await browser.page.goto(served.url);
    await selectSchool(demo.name);
    await openOptimizer();
  });

  afterAll(async () => {
    await browser?.close();
    await served?.stop();
  });

  it('runs the demo school within a short cap and shows the roster it stored with its figures', async () => {
    await start('5 s');
    expect(await stage().locator('.solve-card-clock').textContent()).toMatch(/^\d+ s \/ 5 s$/);
    await expect.poll(() => cardTitle().textContent(), { timeout: 60_000 }).toMatch(DONE_TITLES);
    const saved = await command<RosterSolution | null>(served, 'get_saved_roster', { schoolId: demo.id });
    expect(saved).not.toBeNull();
    expect(saved!.assignments.length).toBeGreaterThan(0);
    const scale = `${saved!.assignments.length} sessions · ${demo.teachers.length} teachers · ${demo.classGroups.length} groups`;
    expect(await stage().locator('.solve-card-scale').textContent()).toBe(scale);
    await stage().getByRole('button', { name: 'View results' }).click();
    await page().waitForURL(/\/results$/);
    await openOptimizer();
    expect(await stage().locator('.optimizer-last dd').first().textContent()).toBe(String(saved!.assignments.length));
  });

  it('stops a run on request and shows the best roster found so far', async () => {
    await start('20 m');
    const stop = stage().getByRole('button', { name: 'Stop & keep best' });
    await stop.click();
    const stopping = stage().getByRole('button', { name: 'Stopping…' });
    await expect.poll(async () => (await stopping.count()) === 0 || (await stopping.isDisabled())).toBe(true);
    await expect.poll(() => cardTitle().textContent(), { timeout: 60_000 }).toMatch(DONE_TITLES);
    const saved = await command<RosterSolution>(served, 'get_saved_roster', { schoolId: demo.id });
    expect(saved.metadata.elapsedSecs).toBeLessThan(1200);
    await stage().locator('.solve-card-close').click();
    await expect.poll(() => startButton().count()).toBe(1);
  });

  it('shows the beacon on other pages during a run and leads back to the optimizer', async () => {
    await start('30 s');
    await page().locator('a.sidebar-link[href="/teachers"]').click();
    const beacon = page().getByRole('button', { name: 'The roster is being generated — open the optimizer' });
    await expect.poll(() => beacon.count()).toBe(1);
    await beacon.click();
    await page().waitForURL(/\/optimizer$/);
    expect(await beacon.count()).toBe(0);
    await stage().getByRole('button', { name: 'Stop & keep best' }).click();
    await expect.poll(() => cardTitle().textContent(), { timeout: 60_000 }).toMatch(DONE_TITLES);
    await stage().locator('.solve-card-close').click();
  });

  it('applies a one-click repair of an impossible school and the school changes', async () => {
    // A copy of the demo school whose first teacher may teach in no slot at all.
    const copy = await command<SchoolSummary>(served, 'copy_school', { sourceId: demo.id, newName: 'Repair Test School' });
    const school = await command<SchoolView>(served, 'get_school', { id: copy.id });
    const busiest = school.teachers.find((teacher) =>
      school.classGroups.some((group) => group.weeklySubjectRequirements.some((r) => r.teacherId === teacher.id)),
    )!;
    await command(served, 'set_teacher_slot_avoidances', {
      schoolId: copy.id,
      teacherId: busiest.id,
      timeSlotIds: school.bellSchedule.map((slot) => slot.id),
      level: 'Blocked',
    });
    await page().reload();
    await selectSchool('Repair Test School');
    await openOptimizer();
    await start('30 s');
    await expect.poll(() => cardTitle().textContent(), { timeout: 90_000 }).toMatch(DONE_TITLES);
    const apply = stage().locator('.optimizer-repairs').getByRole('button', { name: 'Apply' }).first();
    await expect.poll(() => apply.count()).toBe(1);
    await apply.click();
    await expect.poll(() => stage().locator('.optimizer-repairs').getByRole('button', { name: 'Applied' }).count()).toBe(1);
    const after = await command<SchoolView>(served, 'get_school', { id: copy.id });
    const blocked = (view: SchoolView) => view.teacherSlotAvoidances.filter((a) => a.teacherId === busiest.id && a.level === 'Blocked').length;
    expect(blocked(after)).toBeLessThan(school.bellSchedule.length);
  });
});
