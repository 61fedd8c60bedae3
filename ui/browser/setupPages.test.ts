import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { SchoolView, ValidationReport } from '../src/ipc/types';
import { issueFixTarget } from '../src/helpers/validationMessage';
import { readiness, setupChecklist } from '../src/pages/overview/setupChecklist';
import { binary, binaryPresent } from './harness';
import { SchoolSession } from './schoolSession';

if (!binaryPresent) console.warn(`browser tests skipped: ${binary} is not built`);

describe.skipIf(!binaryPresent)('the school set-up pages against tessaryn --serve', () => {
  let session: SchoolSession;
  let demo: SchoolView;

  const page = () => session.page;
  const stage = () => page().locator('.page-layer.is-incoming');
  const school = () => session.school(demo.id);

  async function open(path: string) {
    await page().locator(`a.sidebar-link[href="${path}"]`).click();
    await page().waitForURL(new RegExp(`${path}$`));
  }

  async function confirmDelete(title: string) {
    const dialog = page().locator('dialog.confirm-dialog');
    await expect.poll(() => dialog.locator('.confirm-title').textContent()).toBe(title);
    const details = await dialog.locator('.confirm-details li').allTextContents();
    await dialog.getByRole('button', { name: 'Delete' }).click();
    return details.map((line) => line.replace(/^→ /, ''));
  }

  beforeAll(async () => {
    session = await SchoolSession.start();
    demo = await session.openDemo();
  });

  afterAll(async () => {
    await session?.stop();
  });

  it('the overview shows how far the demo school has come and leads to each step', async () => {
    const { ready, total } = readiness(setupChecklist(demo));
    await expect.poll(() => stage().locator('.overview-ready-of').textContent()).toBe(`${ready} of ${total} ready`);
    const counts = await stage().locator('.overview-item-count').allTextContents();
    expect(counts).toEqual(setupChecklist(demo).map((item) => String(item.count)));
    await stage().getByRole('button', { name: /Departments/ }).click();
    await page().waitForURL(/\/departments$/);
  });

  it('the overview gives the optimizer\'s pre-flight verdict on the demo school, with the way to each fix', async () => {
    const { errors } = await session.command<ValidationReport>('validate_roster', { schoolId: demo.id });
    await open('/overview');
    const card = stage().locator('.overview-cta');
    if (errors.length === 0) {
      await expect.poll(() => card.locator('.eyebrow').textContent()).toBe('Ready when you are');
      return;
    }
    await expect.poll(() => card.locator('.overview-cta-title').textContent()).toBe(errors.length === 1 ? '1 issue to resolve' : `${errors.length} issues to resolve`);
    expect(await card.textContent()).not.toContain('Ready when you are');
    expect(await card.locator('.preflight-issue').count()).toBe(errors.length);
    const target = issueFixTarget(errors[0])!;
    await card.locator('.preflight-issue').first().getByRole('button', { name: 'Fix →' }).click();
    await page().waitForURL((url) => url.pathname === target.route);
  });

  it('adds a department with a trimmed name, renames it and removes it after the confirmation', async () => {
    await open('/departments');
    const field = stage().getByPlaceholder('e.g. Mathematics');
    await field.fill('   ');
    expect(await stage().getByRole('button', { name: 'Add', exact: true }).isDisabled()).toBe(true);
    await field.fill('  Browser Studies  ');
    await field.press('Enter');
    await expect.poll(async () => (await school()).departments.map((d) => d.name)).toContain('Browser Studies');
    await expect.poll(() => field.inputValue()).toBe('');

    await stage().getByRole('button', { name: 'Browser Studies', exact: true }).click();
    const editor = stage().locator('input.editable-input');
    await editor.fill('Browser Arts');
    await editor.press('Enter');
    await expect.poll(async () => (await school()).departments.map((d) => d.name)).toContain('Browser Arts');

    await stage().getByRole('button', { name: 'Remove Browser Arts' }).click();
    await confirmDelete('Remove Browser Arts?');
    await expect.poll(async () => (await school()).departments.map((d) => d.name)).not.toContain('Browser Arts');
    await expect.poll(() => page().locator('.toast').allTextContents()).toContainEqual(expect.stringContaining('Department deleted'));
  });

  it('lists what removing a department with subjects unlinks', async () => {
    const withSubjects = demo.departments.find((d) => demo.subjects.some((s) => s.departmentId === d.id));
    expect(withSubjects).toBeDefined();
    if (!withSubjects) return;
    const count = demo.subjects.filter((s) => s.departmentId === withSubjects.id).length;
    await open('/departments');
    await stage().getByRole('button', { name: `Remove ${withSubjects.name}` }).click();
    const dialog = page().locator('dialog.confirm-dialog');
    await expect.poll(() => dialog.locator('.confirm-details li').allTextContents()).toContainEqual(`→ Subjects that will be unlinked: ${count}`);
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    expect((await school()).departments.map((d) => d.id)).toContain(withSubjects.id);
  });

  it('creates a subject only with a valid code', async () => {
    await open('/subjects');
    await stage().getByRole('button', { name: '+ New subject' }).click();
    const dialog = page().locator('dialog.create-dialog');
    await dialog.getByPlaceholder('e.g. Mathematics').fill('Browser Science');
    const code = dialog.getByPlaceholder('Code');
    const create = dialog.getByRole('button', { name: 'Create', exact: true });
    for (const bad of ['ABCDE', 'B1']) {
      await code.fill(bad);
      expect(await create.isDisabled()).toBe(true);
      expect(await dialog.locator('.create-field-error').textContent()).toBe('Subject code must be 1 to 4 letters.');
    }
    await code.fill('bq');
    await create.click();
    await expect.poll(async () => (await school()).subjects.find((s) => s.name === 'Browser Science')?.code).toBe('BQ');
    await expect.poll(() => stage().locator('tr.is-row-flash').count()).toBe(1);
  });

  it('creates rooms one after another with "create another"', async () => {
    await open('/rooms');
    await stage().getByRole('button', { name: '+ New room' }).click();
    const dialog = page().locator('dialog.create-dialog');
    const capacity = dialog.getByPlaceholder('Capacity');
    const create = dialog.getByRole('button', { name: 'Create', exact: true });
    await dialog.getByPlaceholder('Room name (e.g. Lab 2)').fill('Browser Lab');
    for (const bad of ['0', '']) {
      await capacity.fill(bad);
      expect(await create.isDisabled()).toBe(true);
    }
    await capacity.fill('12');
    await dialog.getByRole('switch', { name: 'Create another' }).click();
    await create.click();
    await expect.poll(async () => (await school()).rooms.find((r) => r.name === 'Browser Lab')?.capacity).toBe(12);
    await expect.poll(() => dialog.getByPlaceholder('Room name (e.g. Lab 2)').inputValue()).toBe('');
    expect(await dialog.isVisible()).toBe(true);
    expect(await capacity.inputValue()).toBe('12');
    await dialog.getByRole('button', { name: 'Cancel' }).click();

    await stage().getByRole('button', { name: 'Remove Browser Lab' }).click();
    expect(await confirmDelete('Remove Browser Lab?')).toEqual([]);
    await expect.poll(async () => (await school()).rooms.map((r) => r.name)).not.toContain('Browser Lab');
  });

  it('makes one change for a double click on Create or Enter pressed twice', async () => {
    await open('/complementaries');
    await stage().getByRole('button', { name: 'New complementary activity' }).click();
    const dialog = page().locator('dialog.create-dialog');
    await dialog.getByPlaceholder('e.g. Family attention').fill('Browser Duty');
    await dialog.getByRole('button', { name: 'Create', exact: true }).dblclick();
    await expect.poll(() => dialog.isVisible()).toBe(false);
    const named = async (name: string) => (await school()).complementaryActivities.filter((a) => a.name === name).length;
    expect(await named('Browser Duty')).toBe(1);

    await open('/teachers');
    await stage().getByPlaceholder('Full name').fill('Twice Entered');
    const card = stage().getByPlaceholder('ID card', { exact: true });
    await card.fill('T-TWICE');
    await card.press('Enter');
    await card.press('Enter');
    await expect.poll(() => card.inputValue()).toBe('');
    expect((await school()).teachers.filter((teacher) => teacher.idCard === 'T-TWICE').length).toBe(1);
    // The second Enter sent nothing that the school could refuse.
    expect(await page().getByRole('alert').count()).toBe(0);
  });

  it('paints blocked slots on a class: a drag sends one command, a day toggle blocks the whole day', async () => {
    const group = demo.classGroups[0];
    const before = new Set(demo.classGroupSlotBlocks.filter((b) => b.classGroupId === group.id).map((b) => b.timeSlotId));
    await open('/classes');
    await stage().locator(`tr[data-class-id="${group.id}"] .class-available`).click();
    const dialog = page().locator('dialog.blocked-dialog');
    await expect.poll(() => dialog.locator('.blocked-title').textContent()).toBe(group.name);
    const cells = dialog.locator('.blocked-cell');
    const ids = await Promise.all([0, 1, 2].map((i) => cells.nth(i).getAttribute('data-slot-id')));
    expect(ids.filter((id) => id !== null && !before.has(id))).toHaveLength(3);

    const box = async (i: number) => (await cells.nth(i).boundingBox())!;
    const [a, c] = [await box(0), await box(2)];
    await page().mouse.move(a.x + a.width / 2, a.y + a.height / 2);
    await page().mouse.down();
    await page().mouse.move(c.x + c.width / 2, c.y + c.height / 2, { steps: 8 });
    await page().mouse.up();
    const blocked = async () => new Set((await school()).classGroupSlotBlocks.filter((b) => b.classGroupId === group.id).map((b) => b.timeSlotId));
    await expect.poll(async () => {
      const now = await blocked();
      return ids.filter((id) => now.has(id!)).length;
    }).toBe(3);
    await expect.poll(() => cells.nth(1).textContent()).toBe('Blocked');

    const monday = dialog.getByRole('button', { name: 'Monday' });
    await monday.click();
    const mondaySlots = demo.bellSchedule.filter((s) => s.kind === 'Class' && s.dayOfWeek === 'Monday').map((s) => s.id);
    await expect.poll(async () => {
      const now = await blocked();
      return mondaySlots.every((id) => now.has(id));
    }).toBe(true);
    await dialog.getByRole('button', { name: 'Close' }).click();
    const total = demo.bellSchedule.filter((s) => s.kind === 'Class').length;
    const count = (await blocked()).size;
    await expect.poll(() => stage().locator(`tr[data-class-id="${group.id}"] .class-available`).textContent()).toBe(`${total - count}/${total}`);
  });

  it('a tuning rule switched off is stored and still off after a reload', async () => {
    await open('/tuning');
    const rule = stage().getByRole('switch', { name: 'Enable Compact class-group days' });
    const was = (await rule.getAttribute('aria-checked')) === 'true';
    await rule.click();
    await expect.poll(async () => (await school()).rosteringObjectives.compactGroupDays.enabled).toBe(!was);
    const objectives = (await school()).rosteringObjectives;
    expect(objectives.solverBalance).toEqual(demo.rosteringObjectives.solverBalance);
    await page().reload();
    await expect.poll(() => stage().getByRole('switch', { name: 'Enable Compact class-group days' }).getAttribute('aria-checked')).toBe(String(!was));
  });

  it('switches the theme and the text size at once and keeps them after a reload', async () => {
    await open('/settings');
    await stage().getByRole('radio', { name: /^Dark/ }).click();
    await expect.poll(() => page().evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    await stage().getByRole('radio', { name: /^Extra large/ }).click();
    await expect.poll(() => page().evaluate(() => document.documentElement.dataset.textSize)).toBe('xl');
    await page().reload();
    await expect.poll(() => stage().getByRole('radio', { name: /^Dark/ }).getAttribute('aria-checked')).toBe('true');
    expect(await page().evaluate(() => document.documentElement.dataset.textSize)).toBe('xl');
    await stage().getByRole('radio', { name: /^Default/ }).click();
    await expect.poll(() => page().evaluate(() => document.documentElement.dataset.textSize)).toBe('md');
    expect(await stage().locator('.settings-update').textContent()).toContain('Updates are managed by the desktop app.');
  });
});
