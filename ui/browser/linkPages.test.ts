import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { SchoolView } from '../src/ipc/types';
import { binary, binaryPresent } from './harness';
import { SchoolSession } from './schoolSession';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

describe.skipIf(!binaryPresent)('elective blocks and simultaneous groups against tessaryn --serve', () => {
  let session: SchoolSession;
  beforeAll(async () => {
    session = await SchoolSession.start();
  });
  afterAll(async () => {
    await session?.stop();
  });

  const page = () => session.page;
  const layer = () => session.layer();
  const school = (id: string) => session.school(id);
  const command = <T>(name: string, args: Record<string, unknown>) => session.command<T>(name, args);
  const newSchool = (name: string) => session.newSchool(name);
  const open = (view: SchoolView, path: string) => session.open(view, path);

  it('creates an elective block from a class group\'s card', async () => {
    const view = await newSchool('Electives School');
    await open(view, '/assignments');
    await layer().getByRole('button', { name: /^1A/ }).click();
    await layer().getByRole('button', { name: '+ New elective block' }).click();
    const form = layer().locator('form.elective-new');
    await form.getByPlaceholder('Block name (e.g. Optativa 1)').fill('Optativa 1');
    expect(await form.getByRole('button', { name: 'Create', exact: true }).isDisabled()).toBe(true);
    // The popover stays open after each pick.
    await session.openPopover(form.getByRole('button', { name: '+ Add subject' }));
    for (const name of ['Maths', 'Art']) await page().locator('.search-select-popover').getByRole('option', { name, exact: true }).click();
    await page().keyboard.press('Escape');
    await form.getByRole('button', { name: 'Create', exact: true }).click();
    await expect.poll(() => form.count()).toBe(0);
    const after = await school(view.id);
    expect(after.electives.map((b) => [b.name, b.weeklySlotsRequired, b.participatingClassGroupIds, b.subjectAssignments.length])).toEqual([
      ['Optativa 1', 2, [view.classGroups[0].id], 2],
    ]);
    await expect.poll(() => layer().locator('.elective-row .elective-summary').textContent()).toBe('2 options');
  });

  it('links two requirements of different class groups as a simultaneous group', async () => {
    const view = await newSchool('Simultaneous School');
    const maths = view.subjects.find((s) => s.name === 'Maths')!;
    const art = view.subjects.find((s) => s.name === 'Art')!;
    const added = await command<SchoolView>('add_class_group', { schoolId: view.id, name: '1B', numberOfStudents: 20 });
    const group = (name: string) => added.classGroups.find((g) => g.name === name)!;
    const [a, b] = [group('1A'), group('1B')];
    for (const [group, subject] of [[a, maths], [b, art]] as const) {
      await command('assign_weekly_subject_requirement', { schoolId: view.id, classGroupId: group.id, subjectId: subject.id, weeklySlots: 2 });
    }
    await open(view, '/simultaneous');
    await layer().getByRole('button', { name: '+ New group' }).click();
    const card = layer().locator('form.link-new-card');
    await card.getByPlaceholder('Group name (e.g. PE block)').fill('Side by side');
    await session.openPopover(card.getByRole('button', { name: '+ Add member' }));
    await page().locator('.search-select-popover').getByRole('option', { name: '1A — Maths' }).click();
    await expect.poll(() => card.locator('.link-hint').textContent()).toBe('Add at least one more member to create the group.');
    // The popover stays open; 1A is taken, so only 1B's requirement is offered.
    await expect.poll(() => page().locator('.search-select-popover').getByRole('option').allTextContents()).toEqual(['1B — Art']);
    await page().locator('.search-select-popover').getByRole('option', { name: '1B — Art' }).click();
    await page().keyboard.press('Escape');
    await card.getByRole('button', { name: 'Create group' }).click();
    await expect.poll(async () => (await school(view.id)).simultaneousGroups.map((g) => [g.name, g.members])).toEqual([
      [
        'Side by side',
        [
          { kind: 'requirement', classGroupId: a.id, subjectId: maths.id },
          { kind: 'requirement', classGroupId: b.id, subjectId: art.id },
        ],
      ],
    ]);
    await expect.poll(() => layer().locator('.link-panel .link-member-label').allTextContents()).toEqual(['1A — Maths', '1B — Art']);
  });
});
