import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { SchoolSummary, SchoolView, TimeSlotView } from '../src/ipc/types';
import { binary, binaryPresent } from './harness';
import { SchoolSession } from './schoolSession';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

describe.skipIf(!binaryPresent)('the school pages against tessaryn --serve', () => {
  let session: SchoolSession;
  // The demo, the only school of the fresh data directory.
  let demoId: string;
  beforeAll(async () => {
    session = await SchoolSession.start();
    [{ id: demoId }] = await session.command<SchoolSummary[]>('list_schools', {});
  });
  afterAll(async () => {
    await session?.stop();
  });

  const page = () => session.page;
  const layer = () => session.layer();
  const confirmDialog = () => session.confirmDialog();
  const school = (id: string) => session.school(id);
  const command = <T>(name: string, args: Record<string, unknown>) => session.command<T>(name, args);
  const newSchool = (name: string) => session.newSchool(name);
  const open = (view: SchoolView, path: string) => session.open(view, path);
  const choose = (scope: ReturnType<typeof layer>, name: string, option: string) => session.choose(scope, name, option);

  it('checks a new teacher\'s ID card, adds the teacher and steps the on-call of a turn', async () => {
    let view = await newSchool('Teachers School');
    await command('add_turn', { schoolId: view.id, name: 'Morning' });
    await open(view, '/teachers');

    await layer().getByPlaceholder('Full name').fill('Carl Gauss');
    await layer().getByPlaceholder('ID card').fill('T-1');
    await expect.poll(() => layer().locator('.row-form-error').textContent()).toBe('Another teacher already has this ID.');
    expect(await layer().getByRole('button', { name: 'Add', exact: true }).isDisabled()).toBe(true);
    await layer().getByPlaceholder('ID card').fill('x'.repeat(33));
    await expect.poll(() => layer().locator('.row-form-error').textContent()).toBe('Teacher ID must be between 1 and 32 characters.');
    await layer().getByPlaceholder('ID card').fill('T-3');
    expect(await layer().locator('.row-form-error').count()).toBe(0);
    await layer().getByRole('button', { name: 'Add', exact: true }).click();
    await expect.poll(() => layer().getByPlaceholder('Full name').inputValue()).toBe('');
    view = await school(view.id);
    expect(view.teachers.map((t) => [t.fullName, t.idCard])).toContainEqual(['Carl Gauss', 'T-3']);

    const row = layer().locator('tr', { hasText: 'Carl Gauss' });
    const field = row.getByLabel('Carl Gauss on-call in Morning');
    await expect.poll(() => field.inputValue()).toBe('0');
    await row.getByRole('button', { name: 'Increase' }).click();
    await expect.poll(() => field.inputValue()).toBe('1');
    await row.getByRole('button', { name: 'Increase' }).click();
    await expect.poll(async () => (await school(view.id)).teachers.find((t) => t.fullName === 'Carl Gauss')!.onCallByTurn).toEqual({
      [view.turns[0].id]: 2,
    });
    await expect.poll(() => row.locator('.load-chip-total').textContent()).toBe('2');
  });

  it('sets a teacher\'s avoidance by clicking and dragging in the grid', async () => {
    const view = await newSchool('Avoidance School');
    const ada = view.teachers.find((t) => t.fullName === 'Ada Lovelace')!;
    const monday = (start: string) => view.bellSchedule.find((s) => s.dayOfWeek === 'Monday' && s.startTime === start)!;
    await open(view, '/teachers');

    await layer().locator('tr', { hasText: 'Ada Lovelace' }).getByRole('button', { name: 'Set', exact: true }).click();
    const dialog = page().locator('dialog.availability-dialog');
    await expect.poll(() => dialog.locator('.detail-dialog-title').textContent()).toBe('Ada Lovelace');
    const cells = dialog.locator('button.availability-toggle');
    await cells.first().click();
    await expect.poll(async () => (await school(view.id)).teacherSlotAvoidances).toEqual([
      { teacherId: ada.id, timeSlotId: monday('08:00').id, level: 'Soft' },
    ]);
    await expect.poll(() => cells.first().textContent()).toBe('Avoid');

    // From the Soft cell down the Monday column: both become Strong in one command.
    const from = await cells.nth(0).boundingBox();
    const to = await cells.nth(5).boundingBox();
    await page().mouse.move(from!.x + from!.width / 2, from!.y + from!.height / 2);
    await page().mouse.down();
    await page().mouse.move(to!.x + to!.width / 2, to!.y + to!.height / 2, { steps: 4 });
    await page().mouse.up();
    await expect.poll(async () => {
      const levels = (await school(view.id)).teacherSlotAvoidances.map((a) => `${a.timeSlotId}:${a.level}`);
      return levels.sort();
    }).toEqual([`${monday('08:00').id}:Strong`, `${monday('09:00').id}:Strong`].sort());
    await page().keyboard.press('Escape');
    await expect.poll(() => layer().locator('tr', { hasText: 'Ada Lovelace' }).locator('.avoid-summary').textContent()).toBe('2 slots');
  });

  it('adds a slot to one day, copies the day and adds a turn from the turns dialog', async () => {
    const view = await newSchool('Bell School');
    await open(view, '/bell-schedule');
    const times = layer().locator('form.row-form input[type="time"]');
    await times.nth(0).fill('10:00');
    await times.nth(1).fill('10:45');
    await layer().getByRole('button', { name: 'Add slot', exact: true }).click();
    const mondayCards = layer().locator('.week-day[data-day="Monday"] .bell-slot');
    await expect.poll(() => mondayCards.count()).toBe(3);
    await expect.poll(() => mondayCards.nth(2).locator('.bell-slot-time').textContent()).toBe('10:00–10:45 · 45m');

    const monday = layer().locator('.week-day[data-day="Monday"]');
    await monday.hover();
    await monday.getByRole('button', { name: 'Copy slots to other days' }).click();
    await page().locator('.copy-day-menu').getByRole('menuitem', { name: 'Tuesday', exact: true }).click();
    await expect.poll(async () => (await school(view.id)).bellSchedule.filter((s) => s.dayOfWeek === 'Tuesday').map((s) => s.startTime).sort()).toEqual([
      '08:00',
      '09:00',
      '10:00',
    ]);

    await choose(layer(), 'Slot type', 'Break');
    await expect.poll(() => layer().getByLabel('On-call teachers required', { exact: true }).inputValue()).toBe('3');
    await choose(layer().locator('form.row-form'), 'Monday', 'Weekdays (Mon–Fri)');
    await times.nth(0).fill('11:00');
    await times.nth(1).fill('11:30');
    await layer().getByRole('button', { name: 'Add slot', exact: true }).click();
    await expect.poll(async () => (await school(view.id)).bellSchedule.filter((s: TimeSlotView) => s.kind === 'Break').map((s) => s.dayOfWeek).sort()).toEqual(
      ['Friday', 'Monday', 'Thursday', 'Tuesday', 'Wednesday'],
    );

    await layer().getByRole('button', { name: 'Turns & on-call' }).click();
    const dialog = page().locator('dialog.oncall-turns-dialog');
    await dialog.getByPlaceholder('Turn name').fill('Morning');
    await dialog.getByRole('button', { name: 'Add turn' }).click();
    await expect.poll(() => dialog.getByPlaceholder('Turn name').inputValue()).toBe('');
    await dialog.locator('.turn-cell').first().click();
    await expect.poll(async () => {
      const after = await school(view.id);
      return after.bellSchedule.filter((s) => s.turnId === after.turns[0]?.id).length;
    }).toBe(1);
    await expect.poll(() => dialog.locator('.turn-cell.has-turn').first().textContent()).toBe('Morning');
    await dialog.getByRole('button', { name: 'Close' }).click();
    await expect.poll(() => layer().getByRole('button', { name: 'Turns & on-call (1)' }).count()).toBe(1);
  });

  it('assigns a teacher, asks before changing a co-taught one, and changes the block pattern', async () => {
    let view = await newSchool('Assignments School');
    const maths = view.subjects.find((s) => s.name === 'Maths')!;
    const group = view.classGroups[0];
    const ada = view.teachers.find((t) => t.fullName === 'Ada Lovelace')!;
    const blaise = view.teachers.find((t) => t.fullName === 'Blaise Pascal')!;
    const withCarl = await command<SchoolView>('add_teacher', { schoolId: view.id, idCard: 'T-3', fullName: 'Carl Gauss' });
    const carl = withCarl.teachers.find((t) => t.fullName === 'Carl Gauss')!;
    await command('assign_weekly_subject_requirement', { schoolId: view.id, classGroupId: group.id, subjectId: maths.id, weeklySlots: 4 });
    await open(view, '/assignments');
    await layer().getByRole('button', { name: /^1A/ }).click();
    const row = layer().locator('table.assign-table tbody tr').first();

    await choose(row, 'Teacher', 'Ada Lovelace');
    await expect.poll(async () => (await school(view.id)).classGroups[0].weeklySubjectRequirements[0].teacherId).toBe(ada.id);
    await choose(row, 'Co-teacher', 'Blaise Pascal');
    await expect.poll(async () => (await school(view.id)).classGroups[0].weeklySubjectRequirements[0].coTeacherId).toBe(blaise.id);

    // A co-taught requirement asks first; declining sends nothing.
    await choose(row, 'Teacher', 'Carl Gauss');
    await expect.poll(() => confirmDialog().locator('.confirm-body').textContent()).toBe(
      'The timetable is set up and this affects: the co-teaching of this subject.',
    );
    await confirmDialog().getByRole('button', { name: 'Cancel' }).click();
    view = await school(view.id);
    expect(view.classGroups[0].weeklySubjectRequirements[0].teacherId).toBe(ada.id);
    await choose(row, 'Teacher', 'Carl Gauss');
    await confirmDialog().getByRole('button', { name: 'Change anyway' }).click();
    await expect.poll(async () => (await school(view.id)).classGroups[0].weeklySubjectRequirements[0].teacherId).toBe(carl.id);

    await choose(row, 'Shape', 'Fixed blocks');
    await expect.poll(async () => (await school(view.id)).classGroups[0].weeklySubjectRequirements[0].blockPattern).toEqual({
      kind: 'fixedBlocks',
      blocks: [2, 2],
      gaps: [],
    });
  });

  it('copies a class group\'s assignments with their teachers, as its confirmation says', async () => {
    let view = await newSchool('Copy School');
    const maths = view.subjects.find((s) => s.name === 'Maths')!;
    const [ada, blaise] = [view.teachers.find((t) => t.fullName === 'Ada Lovelace')!, view.teachers.find((t) => t.fullName === 'Blaise Pascal')!];
    const source = view.classGroups[0];
    const schoolId = view.id;
    await command('add_class_group', { schoolId, name: '1B', numberOfStudents: 20 });
    await command('assign_weekly_subject_requirement', { schoolId, classGroupId: source.id, subjectId: maths.id, weeklySlots: 3 });
    await command('assign_teacher_to_class_group', { schoolId, classGroupId: source.id, subjectId: maths.id, teacherId: ada.id });
    view = await command<SchoolView>('assign_co_teacher_to_class_group', { schoolId, classGroupId: source.id, subjectId: maths.id, coTeacherId: blaise.id });
    await open(view, '/assignments');

    // The card's actions show while its bar is hovered.
    await layer().locator('.collapsible-bar', { hasText: '1A' }).hover();
    await session.openPopover(layer().getByRole('button', { name: 'Copy assignments to…' }));
    await session.popover().getByRole('option', { name: '1B', exact: true }).click();
    const body = confirmDialog().locator('.confirm-body');
    await expect.poll(() => body.textContent()).toContain('teacher and co-teacher');
    expect(await body.textContent()).not.toMatch(/won't be copied/);
    await confirmDialog().getByRole('button', { name: 'Copy', exact: true }).click();

    const copied = async () => (await school(schoolId)).classGroups.find((group) => group.name === '1B')!.weeklySubjectRequirements;
    await expect.poll(copied).toEqual([expect.objectContaining({ subjectId: maths.id, weeklySlotsRequired: 3, teacherId: ada.id, coTeacherId: blaise.id })]);
  });

  it('filters the class groups\' cards and shows them all again once the filter is cleared', async () => {
    const view = await newSchool('Filter School');
    await command('add_class_group', { schoolId: view.id, name: '2C', numberOfStudents: 20 });
    await open(view, '/assignments');
    const shown = () => layer().locator('.collapsible-group:visible .collapsible-title').allTextContents();
    await expect.poll(shown).toEqual(['1A', '2C']);
    const filter = layer().locator('input.list-controls-input');
    await filter.fill('2c');
    await expect.poll(shown).toEqual(['2C']);
    await filter.fill('no such class');
    await expect.poll(shown).toEqual([]);
    expect(await layer().getByText('Clear filter').count()).toBe(1);
    await filter.fill('');
    await expect.poll(shown).toEqual(['1A', '2C']);
  });

  it('opens every class group\'s card with Expand all, each card\'s table there once the card is scrolled to', async () => {
    // The demo's 29 cards: with every one open, the last is far below the screen.
    const demo = await school(demoId);
    await open(demo, '/assignments');
    await layer().getByRole('button', { name: 'Expand all' }).click();
    await expect.poll(() => layer().locator('.collapsible-group.is-collapsed').count()).toBe(0);
    const cards = layer().locator('.collapsible-group');
    expect(await cards.count()).toBe(demo.classGroups.length);
    await expect.poll(() => cards.first().locator('table.assign-table').count()).toBe(1);
    const last = cards.last();
    await last.scrollIntoViewIfNeeded();
    await expect.poll(() => last.locator('table.assign-table tbody tr').count()).toBeGreaterThan(0);
    await expect.poll(() => last.locator('.collapsible-body.is-open').count()).toBe(1);

    // Closed and opened again, the cards wait for the screen once more, and still come.
    await layer().getByRole('button', { name: 'Collapse all' }).click();
    await expect.poll(() => layer().locator('.collapsible-body').count()).toBe(0);
    await layer().getByRole('button', { name: 'Expand all' }).click();
    await expect.poll(() => cards.first().locator('.collapsible-body.is-open table.assign-table').count()).toBe(1);
    await last.scrollIntoViewIfNeeded();
    await expect.poll(() => last.locator('.collapsible-body.is-open table.assign-table').count()).toBe(1);
  });

  it('opens a select below the visible part of the page at the first click, the page scrolled to it', async () => {
    const demo = await school(demoId);
    await open(demo, '/assignments');
    await layer().getByRole('button', { name: 'Expand all' }).click();
    const screenBottom = await page().evaluate(() => document.querySelector('.app-content')!.getBoundingClientRect().bottom);
    // The first teacher select that the page has built below the screen: its click scrolls to it first.
    const triggers = layer().getByRole('button', { name: 'Teacher', exact: true });
    await expect.poll(() => triggers.count()).toBeGreaterThan(0);
    let below = -1;
    for (let index = 0, count = await triggers.count(); index < count && below < 0; index++) {
      if ((await triggers.nth(index).boundingBox())!.y > screenBottom) below = index;
    }
    expect(below).toBeGreaterThanOrEqual(0);
    await triggers.nth(below).click();
    await session.popover().waitFor();
    await page().evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await page().waitForTimeout(200);
    expect(await session.popover().count()).toBe(1);
    await page().keyboard.press('Escape');
    await expect.poll(() => session.popover().count()).toBe(0);
  });

  it('reaches the card actions by Tab, gives focus back on Escape and rings the focused inline fields', async () => {
    const view = await newSchool('Keyboard School');
    const schoolId = view.id;
    const maths = view.subjects.find((s) => s.name === 'Maths')!;
    await command('add_class_group', { schoolId, name: '1B', numberOfStudents: 20 });
    await command('assign_weekly_subject_requirement', { schoolId, classGroupId: view.classGroups[0].id, subjectId: maths.id, weeklySlots: 3 });
    await command('add_room', { schoolId, name: 'Room 1', capacity: 30, subjectIds: [] });
    await command('add_complementary_activity', { schoolId, name: 'Library' });
    const focused = (locator: ReturnType<typeof layer>) => locator.evaluate((element) => element === document.activeElement);
    const ring = (locator: ReturnType<typeof layer>) =>
      locator.evaluate((element) => {
        const style = getComputedStyle(element);
        return style.outlineStyle !== 'none' || style.boxShadow !== 'none';
      });

    // The copy action shows on keyboard focus as on hover, and Escape in its popover returns to it.
    await open(view, '/assignments');
    await page().mouse.move(0, 0);
    const bar = layer().locator('.collapsible-bar', { hasText: '1A' });
    const copy = bar.getByRole('button', { name: 'Copy assignments to…' });
    const actionsShown = () =>
      bar.locator('.collapsible-actions').evaluate((element) => {
        const style = getComputedStyle(element);
        return style.visibility !== 'hidden' && style.opacity === '1';
      });
    expect(await actionsShown()).toBe(false);
    await bar.locator('button.collapsible-head').focus();
    await page().keyboard.press('Tab');
    await expect.poll(() => focused(copy)).toBe(true);
    expect(await actionsShown()).toBe(true);
    await page().keyboard.press('Enter');
    await session.popover().waitFor();
    await page().keyboard.press('Escape');
    await expect.poll(() => session.popover().count()).toBe(0);
    await expect.poll(() => focused(copy)).toBe(true);

    // An inline editor left with Escape gives focus back to the text it edits; both show a ring.
    await open(view, '/rooms');
    const name = layer().locator('.editable-display', { hasText: 'Room 1' });
    await name.focus();
    await page().keyboard.press('Enter');
    const input = layer().locator('input.editable-input');
    await input.waitFor();
    expect(await ring(input)).toBe(true);
    await page().keyboard.press('Escape');
    await expect.poll(() => focused(name)).toBe(true);
    expect(await name.evaluate((element) => element.matches(':focus-visible'))).toBe(true);
    expect(await ring(name)).toBe(true);

    // The stepper shows the focus of its field.
    await open(view, '/complementaries');
    const hours = layer().getByRole('spinbutton', { name: 'Hours/week' }).or(layer().locator('input.stepper-input')).first();
    await hours.focus();
    expect(await ring(layer().locator('.stepper').first())).toBe(true);
  });

  it('pins a lesson from the week grid and shows the pin after a reload', async () => {
    const view = await newSchool('Pins School');
    const maths = view.subjects.find((s) => s.name === 'Maths')!;
    const group = view.classGroups[0];
    await command('assign_weekly_subject_requirement', { schoolId: view.id, classGroupId: group.id, subjectId: maths.id, weeklySlots: 2 });
    await open(view, '/pins');
    const mondayFirst = view.bellSchedule.find((s) => s.dayOfWeek === 'Monday' && s.startTime === '08:00')!;
    await layer().locator(`td.pins-cell[data-slot="${mondayFirst.id}"]`).click();
    await layer().getByRole('menuitem', { name: 'Pin Maths here', exact: true }).click();
    await expect.poll(() => page().locator('.toast .toast-message').allTextContents()).toContain('Maths pinned');
    await expect.poll(async () => (await school(view.id)).rosterPins).toEqual([
      { kind: 'session', classGroupId: group.id, subjectId: maths.id, timeSlotId: mondayFirst.id },
    ]);

    await page().reload();
    const chip = layer().locator(`td.pins-cell[data-slot="${mondayFirst.id}"] .pins-chip`);
    await expect.poll(() => chip.textContent()).toBe('Maths');
    await expect.poll(() => layer().locator('.pins-group-chip').textContent()).toBe('1 pinned');
    await chip.click();
    await layer().getByRole('menuitem', { name: 'Unpin', exact: true }).click();
    await expect.poll(async () => (await school(view.id)).rosterPins).toEqual([]);
  });
});
