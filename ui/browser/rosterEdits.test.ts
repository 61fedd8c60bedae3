import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { RosterResultEntry, RosterSolution, SchoolView } from '../src/ipc/types';
import { binary, binaryPresent } from './harness';
import { SchoolSession } from './schoolSession';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

const WEEKDAYS = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday'];
const clock = (time: string) => time.slice(0, 5);

describe.skipIf(!binaryPresent)('a roster of a small school on the results page against tessaryn --serve', () => {
  let session: SchoolSession;
  let school: SchoolView;
  let ada: SchoolView['teachers'][number];

  const page = () => session.page;
  const layer = () => session.layer();
  const cards = () => layer().locator('.roster-grid .grid-card');
  const latest = () => session.command<RosterSolution>('get_saved_roster', { schoolId: school.id });

  async function openLatest() {
    await page().locator('a.sidebar-link[href="/results"]').click();
    await page().waitForURL(/\/results$/);
    const back = layer().getByRole('button', { name: 'All rosters', exact: true });
    if ((await back.count()) > 0) await back.click();
    await layer().locator('.roster-list-row').filter({ has: page().locator('.roster-list-badge') }).locator('.roster-list-open').click();
    await layer().locator('.roster-grid').waitFor();
  }

  async function showTeacher(fullName: string) {
    await layer().getByRole('button', { name: 'By teacher', exact: true }).click();
    await session.choose(layer().locator('.roster-panel-head'), 'View', fullName);
  }

  beforeAll(async () => {
    session = await SchoolSession.start();
    const made = await session.newSchool('Roster School');
    const [maths, art] = ['Maths', 'Art'].map((name) => made.subjects.find((s) => s.name === name)!);
    const group = made.classGroups[0];
    ada = made.teachers.find((t) => t.fullName === 'Ada Lovelace')!;
    const blaise = made.teachers.find((t) => t.fullName === 'Blaise Pascal')!;
    await session.command('add_room', { schoolId: made.id, name: 'Room 1', capacity: 30, subjectIds: [] });
    for (const [subject, teacher, weeklySlots] of [
      [maths, ada, 4],
      [art, blaise, 3],
    ] as const) {
      await session.command('assign_weekly_subject_requirement', { schoolId: made.id, classGroupId: group.id, subjectId: subject.id, weeklySlots });
      await session.command('assign_teacher_to_class_group', { schoolId: made.id, classGroupId: group.id, subjectId: subject.id, teacherId: teacher.id });
    }
    school = await session.school(made.id);

    // One short run from the optimizer page stores the roster the tests work on.
    await session.runFromOptimizerPage(school);
  }, 150_000);

  afterAll(async () => {
    await session?.stop();
  });

  it('shows the roster for the class group and for one teacher', async () => {
    const roster = await latest();
    expect(roster.assignments).toHaveLength(7);
    await openLatest();
    await expect.poll(() => cards().count()).toBe(7);
    await showTeacher('Ada Lovelace');
    await expect.poll(() => cards().count()).toBe(roster.assignments.filter((a) => a.teacherId === ada.id).length);
    // The teacher's view names each lesson's class group and room, the room on a line of its own.
    const lines = await cards().locator('.card-line').allTextContents();
    expect(lines).toContain('Room 1');
    expect(lines.filter((line) => line.trim().startsWith('·'))).toEqual([]);
  });

  it("opens an empty cell's menu from the keyboard and gives the focus back to the cell", async () => {
    await openLatest();
    await showTeacher('Ada Lovelace');
    const cell = layer().locator('td.roster-grid-cell[tabindex="0"]').filter({ hasNot: page().locator('.grid-card') }).first();
    await cell.focus();
    await page().keyboard.press('Shift+F10');
    const item = page().getByRole('menuitem', { name: 'Assign on-call', exact: true });
    await expect.poll(() => item.evaluate((element) => element === document.activeElement)).toBe(true);
    await page().keyboard.press('Escape');
    await expect.poll(() => cell.evaluate((element) => element === document.activeElement)).toBe(true);
  });

  it('asks before a hand edit that breaks a rule and applies it anyway', async () => {
    const roster = await latest();
    const busy = new Set(roster.assignments.filter((a) => a.teacherId === ada.id).map((a) => `${a.slot.dayOfWeek} ${clock(a.slot.start)}`));
    const free = school.bellSchedule.find((s) => s.kind === 'Class' && !busy.has(`${s.dayOfWeek} ${clock(s.startTime)}`))!;
    // A blocked slot makes an on-call there break a rule, whatever else the roster holds.
    await session.command('set_teacher_slot_avoidances', { schoolId: school.id, teacherId: ada.id, timeSlotIds: [free.id], level: 'Blocked' });
    await page().reload();
    await openLatest();
    await showTeacher('Ada Lovelace');

    const row = layer().locator('.roster-grid tbody tr', { has: page().locator('th', { hasText: new RegExp(`^${clock(free.startTime)}–`) }) });
    const cell = row.locator('td').nth(WEEKDAYS.indexOf(free.dayOfWeek));
    await cell.click({ button: 'right' });
    await page().getByRole('menuitem', { name: 'Assign on-call', exact: true }).click();
    const confirm = session.confirmDialog();
    await expect.poll(() => confirm.locator('.confirm-title').textContent()).toBe("This change breaks the roster's constraints");
    expect(await confirm.locator('.confirm-details li').allTextContents()).toContainEqual(expect.stringContaining('This slot is blocked for Ada Lovelace'));
    await confirm.getByRole('button', { name: 'Apply anyway' }).click();

    await expect.poll(() => page().locator('.toast-message').allTextContents()).toContain('Roster updated');
    const onCall = (await latest()).onCallSessions.find((s) => s.slot.dayOfWeek === free.dayOfWeek && clock(s.slot.start) === clock(free.startTime));
    expect(onCall?.teacherIds).toEqual([ada.id]);
    await expect.poll(() => cell.locator('.grid-card').count()).toBe(1);
  });

  it('refuses in its own words a hand edit that another window made first', async () => {
    await openLatest();
    await showTeacher('Ada Lovelace');
    const roster = await latest();
    const taken = new Set([
      ...roster.assignments.filter((a) => a.teacherId === ada.id).map((a) => `${a.slot.dayOfWeek} ${clock(a.slot.start)}`),
      ...roster.onCallSessions.filter((s) => s.teacherIds.includes(ada.id)).map((s) => `${s.slot.dayOfWeek} ${clock(s.slot.start)}`),
    ]);
    const free = school.bellSchedule.find((s) => s.kind === 'Class' && !taken.has(`${s.dayOfWeek} ${clock(s.startTime)}`))!;
    const slot = { dayOfWeek: free.dayOfWeek, start: clock(free.startTime), end: clock(free.endTime) };
    // The other window assigns the on-call while this page still shows the slot free.
    await session.command('apply_roster_edit', { schoolId: school.id, version: roster.version, edit: { kind: 'assignOnCall', slot, teacherId: ada.id } });

    const row = layer().locator('.roster-grid tbody tr', { has: page().locator('th', { hasText: new RegExp(`^${clock(free.startTime)}–`) }) });
    await row.locator('td').nth(WEEKDAYS.indexOf(free.dayOfWeek)).click({ button: 'right' });
    await page().getByRole('menuitem', { name: 'Assign on-call', exact: true }).click();
    await expect
      .poll(() => page().locator('.toast-message').allTextContents())
      .toContain('That teacher is already on call in that slot: the roster changed in the meantime. Open it again.');
    const onCall = (await latest()).onCallSessions.find((s) => s.slot.dayOfWeek === free.dayOfWeek && clock(s.slot.start) === slot.start);
    expect(onCall?.teacherIds).toEqual([ada.id]);
  });

  it('exports the roster as PDFs into a typed folder', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'tessaryn-export-'));
    try {
      await openLatest();
      await layer().getByRole('button', { name: 'Export PDFs', exact: true }).click();
      const prompt = page().locator('dialog.edit-dialog[open]');
      const field = prompt.getByRole('textbox');
      const submit = prompt.getByRole('button', { name: 'Export PDFs', exact: true });
      await field.fill('relative/folder');
      expect(await submit.isDisabled()).toBe(true);
      // A folder that is not there is refused with the reason.
      await field.fill(join(folder, 'missing'));
      await submit.click();
      await page()
        .locator('.toast-message', { hasText: /^Could not export schedules: .*does not exist/ })
        .waitFor({ timeout: 30_000 });
      await prompt.waitFor({ state: 'hidden' });
      await layer().getByRole('button', { name: 'Export PDFs', exact: true }).click();
      await field.fill(folder);
      await submit.click();
      const done = page().locator('.toast-message', { hasText: /^Exported \d+ schedule PDFs$/ });
      await done.waitFor({ timeout: 30_000 });
      const count = Number(/\d+/.exec((await done.textContent())!)![0]);
      const pdfs = (readdirSync(folder, { recursive: true }) as string[]).filter((name) => name.endsWith('.pdf'));
      expect(count).toBeGreaterThan(0);
      expect(pdfs).toHaveLength(count);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
  it('asks before a run that would replace the hand edits of the roster at the school version', async () => {
    // The school changed since the roster edited above, so this run stores a new roster without asking.
    await session.runFromOptimizerPage(school);
    const roster = await latest();
    const blaise = school.teachers.find((t) => t.fullName === 'Blaise Pascal')!;
    const busy = new Set(roster.assignments.filter((a) => a.teacherId === blaise.id).map((a) => `${a.slot.dayOfWeek} ${clock(a.slot.start)}`));
    const free = school.bellSchedule.find((s) => s.kind === 'Class' && !busy.has(`${s.dayOfWeek} ${clock(s.startTime)}`))!;
    const slot = { dayOfWeek: free.dayOfWeek, start: clock(free.startTime), end: clock(free.endTime) };
    await session.command('apply_roster_edit', { schoolId: school.id, version: roster.version, edit: { kind: 'assignOnCall', slot, teacherId: blaise.id } });

    await session.open(school, '/optimizer');
    const start = layer().getByRole('button', { name: 'Run optimizer', exact: true });
    await expect.poll(() => start.isEnabled(), { timeout: 60_000 }).toBe(true);
    await start.click();
    const confirm = session.confirmDialog();
    await expect.poll(() => confirm.locator('.confirm-title').textContent()).toBe('Replace the edited roster?');
    expect(await confirm.locator('.confirm-body').textContent()).toContain('has 1 manual edit.');
    await confirm.getByRole('button', { name: 'Cancel' }).click();

    // Cancelled: no run, and the roster keeps its edit.
    await confirm.waitFor({ state: 'hidden' });
    expect(await layer().locator('.solve-card').count()).toBe(0);
    const listed = await session.command<RosterResultEntry[]>('list_roster_results', { schoolId: school.id });
    expect(listed.find((entry) => entry.version === roster.version)?.editCount).toBe(1);
  });
});
