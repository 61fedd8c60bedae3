import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { RosterResultEntry, RosterSolution, SchoolSummary, SchoolView } from '../src/ipc/types';
import { binary, binaryPresent, command, type Browser, type Served, waitForSchool } from './harness';
import { SchoolSession } from './schoolSession';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

const DONE_TITLES = /Your schedule is ready|Your timetable is saved — nearly complete|Not enough time to build the schedule|No possible schedule with these conditions/;

// A run of the demo school takes seconds, but a loaded machine's debug build may need a minute for it.
describe.skipIf(!binaryPresent)('optimizer runs against tessaryn --serve', { timeout: 150_000 }, () => {
  let session: SchoolSession;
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
    await expect.poll(() => startButton().isEnabled(), { timeout: 60_000 }).toBe(true);
    await startButton().click();
    await expect.poll(() => stage().locator('.solve-card-clock').count()).toBe(1);
  }

  beforeAll(async () => {
    session = await SchoolSession.start();
    served = session.served;
    browser = session.browser;
    const schools = await command<SchoolSummary[]>(served, 'list_schools');
    demo = await command<SchoolView>(served, 'get_school', { id: schools[0].id });
    // The demo's history leaves a class group larger than its laboratories, which no roster can seat.
    for (const group of demo.classGroups.filter((g) => g.numberOfStudents > 24)) {
      demo = await command<SchoolView>(served, 'set_class_group_size', { schoolId: demo.id, classGroupId: group.id, numberOfStudents: 24 });
    }
    await selectSchool(demo.name);
    await openOptimizer();
  });

  afterAll(async () => {
    await session?.stop();
  });

  // The cap counts from the command's start, reading and preparing the school included, which a
  // loaded machine's debug build can spend most of 5 s on.
  it('runs the demo school within a short cap and shows the roster it stored with its figures', async () => {
    await start('30 s');
    expect(await stage().locator('.solve-card-clock').textContent()).toMatch(/^\d+ s \/ 30 s$/);
    await expect.poll(() => cardTitle().textContent(), { timeout: 90_000 }).toMatch(DONE_TITLES);
    const saved = await command<RosterSolution | null>(served, 'get_saved_roster', { schoolId: demo.id });
    expect(saved).not.toBeNull();
    expect(saved!.assignments.length).toBeGreaterThan(0);
    // One count of sessions on the card, the last-roster summary and the stored-roster list: lessons and elective sessions.
    const placed = saved!.assignments.length + saved!.electiveSessions.length;
    const listed = await command<RosterResultEntry[]>(served, 'list_roster_results', { schoolId: demo.id });
    expect(listed.find((entry) => entry.version === saved!.version)?.sessionsPlaced).toBe(placed);
    const scale = `${placed} sessions · ${demo.teachers.length} teachers · ${demo.classGroups.length} groups`;
    expect(await stage().locator('.solve-card-scale').textContent()).toBe(scale);
    await stage().getByRole('button', { name: 'View results' }).click();
    await page().waitForURL(/\/results$/);

    // The workload chart tells each activity apart from Teaching, whatever colour the activity has.
    const legend = stage().locator('.workload-legend-item');
    await expect.poll(() => legend.count()).toBeGreaterThan(2);
    const paints = await legend.evaluateAll((items) =>
      items.map((item) => {
        const style = getComputedStyle(item.querySelector('.workload-swatch')!);
        return { legend: item.textContent, paint: `${style.backgroundColor} ${style.backgroundImage}` };
      }),
    );
    const teaching = paints.find((entry) => entry.legend === 'Teaching')!.paint;
    expect(paints.filter((entry) => entry.legend !== 'Teaching' && entry.paint === teaching)).toEqual([]);

    // By teacher and by room, every row is 64 px high and what does not fit is cut off at the cell's edge.
    for (const view of ['By teacher', 'By room']) {
      await stage().getByRole('button', { name: view, exact: true }).click();
      await expect.poll(() => stage().locator('.roster-panel-head button.view-pill.is-active').textContent()).toBe(view);
      const heights = await stage().locator('table.roster-grid tbody tr').evaluateAll((rows) => rows.map((row) => row.getBoundingClientRect().height));
      expect(heights.length).toBeGreaterThan(4);
      for (const height of heights) expect(height).toBeCloseTo(64, 0);
      const overflowing = await stage().locator('.roster-grid-cell-body').evaluateAll((bodies) =>
        bodies.filter((body) => body.scrollHeight > body.clientHeight).map((body) => getComputedStyle(body).overflow),
      );
      expect(overflowing.filter((overflow) => overflow !== 'hidden')).toEqual([]);
    }

    await openOptimizer();
    expect(await stage().locator('.optimizer-last dd').first().textContent()).toBe(String(placed));
  });

  it('stops a run on request and shows the best roster found so far', async () => {
    await start('20 m');
    // Stopped once a first roster is on the card, the run keeps that roster.
    await expect.poll(() => cardTitle().textContent(), { timeout: 90_000 }).toBe('Shaping the schedule');
    const stop = stage().getByRole('button', { name: 'Stop & keep best' });
    await stop.click();
    const stopping = stage().getByRole('button', { name: 'Stopping…' });
    await expect.poll(async () => (await stopping.count()) === 0 || (await stopping.isDisabled())).toBe(true);
    await expect.poll(() => cardTitle().textContent(), { timeout: 90_000 }).toMatch(DONE_TITLES);
    const saved = await command<RosterSolution | null>(served, 'get_saved_roster', { schoolId: demo.id });
    expect(saved?.metadata.elapsedSecs).toBeLessThan(1200);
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
    await expect.poll(() => cardTitle().textContent(), { timeout: 90_000 }).toMatch(DONE_TITLES);
    await stage().locator('.solve-card-close').click();
  });

  it('finds the run in progress after a reload and in a second window, shows its Stop and stops it there', async () => {
    await start('20 m');
    await expect.poll(() => cardTitle().textContent(), { timeout: 90_000 }).toBe('Shaping the schedule');
    const stopIn = (layer: ReturnType<typeof stage>) => layer.getByRole('button', { name: 'Stop & keep best' });

    await page().reload();
    await page().waitForURL(/\/optimizer$/);
    await expect.poll(() => stopIn(stage()).count()).toBe(1);
    expect(await stage().locator('.solve-card-clock').textContent()).toMatch(/^\d+ s \/ 20 min$/);
    expect(await startButton().count()).toBe(0);
    // On other pages the beacon says a run is going on.
    await page().locator('a.sidebar-link[href="/teachers"]').click();
    const beacon = page().getByRole('button', { name: 'The roster is being generated — open the optimizer' });
    await expect.poll(() => beacon.count()).toBe(1);
    await beacon.click();
    await page().waitForURL(/\/optimizer$/);

    const second = await browser.context.newPage();
    try {
      await second.goto(served.url);
      await waitForSchool(second, demo.name);
      await second.locator('a.sidebar-link[href="/optimizer"]').click();
      const secondStage = second.locator('.page-layer.is-incoming');
      await expect.poll(() => stopIn(secondStage).count()).toBe(1);
      await stopIn(secondStage).click();
      // Both windows see the run end with the roster it kept.
      await expect.poll(() => secondStage.locator('.solve-card .solve-card-title').textContent(), { timeout: 90_000 }).toMatch(DONE_TITLES);
      await expect.poll(() => cardTitle().textContent(), { timeout: 90_000 }).toMatch(DONE_TITLES);
    } finally {
      await second.close();
    }
    expect(await command(served, 'get_optimizer_run')).toBeNull();
    const saved = await command<RosterSolution | null>(served, 'get_saved_roster', { schoolId: demo.id });
    expect(saved?.metadata.elapsedSecs).toBeLessThan(1200);
    await stage().locator('.solve-card-close').click();
    await expect.poll(() => startButton().count()).toBe(1);
  });

  it('applies a one-click repair of an impossible school, explores other fixes, and the school changes', async () => {
    // A small school whose only Maths teacher may teach in no slot at all.
    const made = await session.newSchool('Repair Test School');
    const maths = made.subjects.find((s) => s.name === 'Maths')!;
    const ada = made.teachers.find((t) => t.fullName === 'Ada Lovelace')!;
    const group = made.classGroups[0];
    await command(served, 'add_room', { schoolId: made.id, name: 'Room 1', capacity: 30, subjectIds: [] });
    await command(served, 'assign_weekly_subject_requirement', { schoolId: made.id, classGroupId: group.id, subjectId: maths.id, weeklySlots: 2 });
    await command(served, 'assign_teacher_to_class_group', { schoolId: made.id, classGroupId: group.id, subjectId: maths.id, teacherId: ada.id });
    const school = await command<SchoolView>(served, 'set_teacher_slot_avoidances', {
      schoolId: made.id,
      teacherId: ada.id,
      timeSlotIds: made.bellSchedule.map((slot) => slot.id),
      level: 'Blocked',
    });
    await page().reload();
    await selectSchool('Repair Test School');
    await openOptimizer();
    await start('5 s');
    // Ada may teach in no slot: the roster is stored as incomplete, with repairs.
    await expect.poll(() => cardTitle().textContent(), { timeout: 60_000 }).toBe('Your timetable is saved — nearly complete');
    // Proven impossible as set up, yet every session is placed: the card says that a blocked slot was bent.
    expect(await stage().locator('.optimizer-proof').count()).toBe(1);
    expect(await stage().locator('.score-row', { hasText: 'Sessions placed' }).locator('.score-count').textContent()).toBe('2/2');
    expect(await stage().locator('.solve-card p.muted').textContent()).toMatch(/^Every session is placed, but only by bending a rule, such as a teacher's blocked slot/);

    // The scoreboard's bars start and end alike on every row.
    const bars = await stage().locator('.score-row .score-bar').evaluateAll((all) => all.map((bar) => bar.getBoundingClientRect()).map((b) => [b.left, b.width]));
    expect(bars.length).toBeGreaterThan(1);
    for (const bar of bars) expect(bar).toEqual(bars[0]);

    const alternatives = stage().locator('.optimizer-alternatives');
    await alternatives.getByRole('button', { name: 'Explore other fixes' }).click();
    await expect.poll(() => alternatives.getByRole('button', { name: 'Exploring…' }).count(), { timeout: 60_000 }).toBe(0);
    expect(await alternatives.locator('.optimizer-alternatives-error').count()).toBe(0);
    const found = await alternatives.locator('.optimizer-alternative').count();
    if (found === 0) expect(await alternatives.textContent()).toContain('No genuinely different correction was found within the time limit.');

    // A double click applies the repair once: one change in the history.
    const newest = async () => (await command<{ version: number }[]>(served, 'list_school_events', { schoolId: made.id, limit: 1 }))[0].version;
    const before = await newest();
    const apply = stage().locator('.optimizer-repairs').getByRole('button', { name: 'Apply' }).first();
    await apply.dblclick();
    await expect.poll(() => stage().locator('.optimizer-repairs').getByRole('button', { name: 'Applied' }).count()).toBe(1);
    const after = await command<SchoolView>(served, 'get_school', { id: made.id });
    expect(after).not.toEqual(school);
    expect(await newest()).toBe(before + 1);
  });
});
