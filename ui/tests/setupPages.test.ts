import { describe, expect, it } from 'vitest';
import { readiness, rosterStatusClass, formatWallTime, setupChecklist } from '../src/pages/overview/setupChecklist';
import { isValidRecordCode } from '../src/pages/setup/recordCode';
import { positiveWholeNumber } from '../src/pages/setup/positiveCount';
import { groupExpanded, subjectGroups, UNASSIGNED_GROUP } from '../src/pages/subjects/subjectGroups';
import { departmentRows } from '../src/pages/DepartmentsPage';
import type { TimeSlotView } from '../src/ipc/types';
import { classGroup, requirementView, school, subject, teacher } from './fixtures';

const slot = (id: string): TimeSlotView => ({
  id,
  dayOfWeek: 'Monday',
  startTime: '08:00',
  endTime: '09:00',
  onCallTeachersRequired: 0,
  kind: 'Class',
  turnId: null,
});

const everythingButRequirements = school({
  bellSchedule: [slot('t1')],
  departments: [{ id: 'd1', name: 'Sciences' }],
  teachers: [teacher('ana')],
  subjects: [subject('math')],
  rooms: [{ id: 'r1', name: 'Lab', capacity: 30, subjectIds: [] }],
  classGroups: [classGroup('1A')],
});

describe('the set-up checklist', () => {
  it.each([
    ['an empty school', school(), 0, 0],
    ['everything but requirements', everythingButRequirements, 6, 86],
    [
      'a complete school',
      { ...everythingButRequirements, classGroups: [classGroup('1A', [requirementView('math', null, null, 3), requirementView('math', null, null, 2)])] },
      7,
      100,
    ],
  ])('%s', (_, view, ready, percent) => {
    const result = readiness(setupChecklist(view));
    expect(result).toEqual({ ready, total: 7, percent, missing: 7 - ready });
  });

  it('counts the weekly slots of every requirement for the assignments step, in the fixed order', () => {
    const items = setupChecklist({ ...everythingButRequirements, classGroups: [classGroup('1A', [requirementView('math', null, null, 3)]), classGroup('1B', [requirementView('math', null, null, 4)])] });
    expect(items.map((item) => item.route)).toEqual(['/bell-schedule', '/departments', '/teachers', '/subjects', '/rooms', '/classes', '/assignments']);
    expect(items.at(-1)).toMatchObject({ count: 7, done: true });
  });

  it('names the roster status class and writes the wall time with two decimals', () => {
    expect(rosterStatusClass('Incomplete')).toBe('overview-roster-incomplete');
    expect(rosterStatusClass('Optimal')).toBe('overview-roster-optimal');
    expect(formatWallTime(3.14159)).toBe('3.14 s');
  });
});

describe('creation-dialog fields', () => {
  it.each([
    ['', true],
    ['  ', true],
    ['MA', true],
    ['é', true],
    ['λ', true],
    ['ABCD', true],
    ['ABCDE', false],
    ['A1', false],
    ['A B', false],
  ])('code %j is valid: %s', (code, valid) => expect(isValidRecordCode(code)).toBe(valid));

  it.each([
    ['30', 30],
    [' +30 ', 30],
    ['0', null],
    ['', null],
    ['abc', null],
    ['-3', null],
    ['150', 150],
    // Nothing but the number typed is ever stored.
    ['12abc', null],
    ['2.5', null],
    ['1e3', null],
    ['2147483647', 2147483647],
    ['2147483648', null],
  ])('count %j reads as %s', (text, value) => expect(positiveWholeNumber(text)).toBe(value));
});

describe('departments and subject groups', () => {
  const view = school({
    departments: [
      { id: 'd2', name: 'Sciences 10' },
      { id: 'd1', name: 'Sciences 9' },
      { id: 'd3', name: 'Arts' },
    ],
    subjects: [subject('bio', 'Biology', 'BIO', 'd1'), subject('chem', 'Chemistry', 'CHE', 'd1'), subject('pe', 'PE', 'PE', null)],
    teachers: [teacher('ana', 'Ana', 'd1'), teacher('bo', 'Bo', 'd3')],
  });

  it('counts the subjects and teachers linked to each department', () => {
    expect(departmentRows(view).map((row) => [row.department.id, row.subjects, row.teachers])).toEqual([
      ['d2', 0, 0],
      ['d1', 2, 1],
      ['d3', 0, 1],
    ]);
  });

  it('lists "No department" first, then the departments in natural order', () => {
    expect(subjectGroups(view).map((group) => [group.key, group.subjects.map((s) => s.id)])).toEqual([
      [UNASSIGNED_GROUP, ['pe']],
      ['d3', []],
      ['d1', ['bio', 'chem']],
      ['d2', []],
    ]);
    expect(subjectGroups({ ...view, subjects: view.subjects.filter((s) => s.id !== 'pe') })[0].key).toBe('d3');
  });

  it.each([
    [false, true, 0, false],
    [false, false, 0, true],
    [true, true, 1, true],
    [true, false, 0, false],
  ])('filtering %s, collapsed %s, %i matching: expanded %s', (filtering, collapsed, matching, expanded) => {
    expect(groupExpanded('d1', new Set(collapsed ? ['d1'] : []), filtering, matching)).toBe(expanded);
  });
});
