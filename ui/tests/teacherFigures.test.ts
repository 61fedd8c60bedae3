import { describe, expect, it } from 'vitest';
import { complementaryEntriesByTeacher, idCardProblem, lessonSlotsByTeacher, onCallSignature, teachingLoad, totalLoad } from '../src/pages/teachers/teacherFigures';
import { assignedTeacherWorkload } from '../src/pages/teachers/workload';
import { coordinatorTooltip } from '../src/pages/teachers/TeacherWorkloadDialog';
import { translate } from '../src/i18n/language';
import type { ComplementaryActivityView } from '../src/ipc/types';
import { classGroup, elective, requirementView, school, subject, teacher } from './fixtures';

const t = (key: Parameters<typeof translate>[1], params?: Parameters<typeof translate>[2]) => translate('en', key, params);

function activity(id: string, extra: Partial<ComplementaryActivityView>): ComplementaryActivityView {
  return { id, name: id, code: id.toUpperCase(), color: '#aa0000', weeklyHours: 2, participants: { kind: 'all' }, scheduling: 'independent', countsAsTeachingLoad: false, ...extra };
}

describe('the ID card check of the add row', () => {
  const teachers = [teacher('a')];
  it.each([
    ['', null],
    ['   ', null],
    ['x'.repeat(32), null],
    ['x'.repeat(33), 'domainError.InvalidTeacherIdCard'],
    ['\u{1F600}'.repeat(32), null],
    ['ID-a', 'domainError.DuplicatedTeacherIdCard'],
    ['  ID-a ', 'domainError.DuplicatedTeacherIdCard'],
    ['id-A', null],
  ])('%j', (text, problem) => {
    expect(idCardProblem(text, teachers)).toBe(problem);
  });
});

describe('teacher load figures', () => {
  const view = school({
    teachers: [teacher('ana'), teacher('ben'), teacher('cai')],
    classGroups: [classGroup('1A', [requirementView('maths', 'ana', 'ben', 4), requirementView('art', 'ben', null, 2)])],
    electives: [{ ...elective('opt', ['music'], ['1A'], 'cai'), weeklySlotsRequired: 3 }],
    complementaryActivities: [
      activity('z', { weeklyHours: 1, countsAsTeachingLoad: true }),
      activity('b', { weeklyHours: 2, participants: { kind: 'specific', teacherIds: ['ana'] } }),
      activity('none', { weeklyHours: 0 }),
    ],
  });

  it('counts a co-teacher like the teacher and elective subjects by the block', () => {
    expect(Object.fromEntries(lessonSlotsByTeacher(view))).toEqual({ ana: 4, ben: 6, cai: 3 });
  });

  it('lists complementary activities with hours by code, an all-teachers one for everybody', () => {
    const entries = complementaryEntriesByTeacher(view);
    expect(entries.get('ana')!.map((e) => e.code)).toEqual(['B', 'Z']);
    expect(entries.get('cai')!.map((e) => e.code)).toEqual(['Z']);
  });

  it('adds on-call and complementary slots to the total and only teaching ones to the teaching slots', () => {
    const ana = complementaryEntriesByTeacher(view).get('ana')!;
    expect(totalLoad(4, 3, ana)).toBe(10);
    expect(teachingLoad(4, ana)).toBe(5);
  });

  it('writes the on-call signature in turn id order', () => {
    expect(onCallSignature({ pm: 1, am: 2 })).toBe('am:2|pm:1');
    expect(onCallSignature({})).toBe('');
  });
});

describe('assignedTeacherWorkload', () => {
  const view = school({
    subjects: [subject('maths', 'Maths', 'MAT'), subject('o1', 'Option 1', 'O1'), subject('o2', 'Option 2', 'O2'), subject('o3', 'Option 3', 'O3')],
    teachers: [{ ...teacher('me', 'Me'), weeklyOnCall: 2 }, teacher('x', 'Xavi'), teacher('a', 'Alba'), teacher('b', 'Bea'), teacher('c', 'Carl')],
    classGroups: [classGroup('1A', [requirementView('maths', 'me', 'x', 4), requirementView('gone', null, 'me', 1)])],
    electives: [
      {
        ...elective('blk', [], ['1A', 'zz']),
        name: 'Block',
        weeklySlotsRequired: 3,
        subjectAssignments: [
          { subjectId: 'o1', teacherId: 'me', coTeacherId: null },
          { subjectId: 'o2', teacherId: 'a', coTeacherId: 'b' },
          { subjectId: 'o3', teacherId: 'c', coTeacherId: null },
        ],
      },
    ],
    complementaryActivities: [
      activity('all', { weeklyHours: 1, countsAsTeachingLoad: true }),
      activity('duo', { weeklyHours: 0, participants: { kind: 'specific', teacherIds: ['me', 'x'] }, scheduling: 'together' }),
    ],
  });
  const w = assignedTeacherWorkload(view, 'me')!;

  it('lists class items with their co-teaching links and fallbacks for a missing subject', () => {
    expect(w.classAssignments.map((i) => [i.subjectName, i.subjectCode, i.subjectColor, i.role])).toEqual([
      ['?', '?', '#2f4ea8', 'co'],
      ['Maths', 'MAT', '#2f4ea8', 'primary'],
    ]);
    const maths = w.classAssignments[1];
    expect(coordinatorTooltip(t, maths.coordination)).toBe('Coordinate with:\n- Xavi - Co-teaching: 1A · MAT');
  });

  it('links an elective subject to the teachers of the other subjects of its block', () => {
    const [item] = w.electiveAssignments;
    expect(item.participatingClassGroupNames).toEqual(['1A']);
    expect(item.coordination.map((l) => `${l.teacherName}:${l.reason}:${l.context}`)).toEqual([
      'Alba:electiveBlock:O2',
      'Bea:electiveBlock:O2',
      'Carl:electiveBlock:O3',
    ]);
  });

  it('lists complementaries of 0 hours too, without links for an all-teachers activity', () => {
    expect(w.complementaries.map((c) => [c.code, c.weeklySlots, c.participantCount, c.coordination.length])).toEqual([
      ['ALL', 1, 5, 0],
      ['DUO', 0, 2, 1],
    ]);
    expect(w.complementaries[1].coordination[0].reason).toBe('complementaryTogether');
  });

  it('keeps the figures consistent', () => {
    expect({ classes: w.classSlots, electives: w.electiveSlots, total: w.totalSlots, teaching: w.teachingSlots }).toEqual({ classes: 5, electives: 3, total: 11, teaching: 9 });
    expect(w.totalSlots).toBe(w.lessonSlots + w.onCallSlots + w.teachingComplementarySlots + w.nonTeachingComplementarySlots);
  });

  it('is none for a teacher not in the view', () => {
    expect(assignedTeacherWorkload(view, 'nobody')).toBeNull();
  });
});
