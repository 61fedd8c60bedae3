import { describe, expect, it } from 'vitest';
import { buildInSchoolInput } from '../src/helpers/inSchool';
import { schoolLookups } from '../src/helpers/useSchoolLookups';
import type { RosterSessionRef } from '../src/ipc/types';
import { assignmentRef, electiveSubjectRef, freeRooms, sameSessionRef, slotRef, swapCandidates } from '../src/results/handEdits';
import { initials, orderWorkload, segmentValue, rosterWorkloadPerTeacher } from '../src/results/workload';
import { classGroup, elective, objectives, school, subject, teacher } from './fixtures';
import { electiveSession, lesson, roster, slot } from './rosterFixtures';

const rooms = ['Aula 10', 'Aula 2', 'Aula 1', 'Lab'].map((name, i) => ({ id: `r${i}`, name, capacity: 30, subjectIds: [] }));
const demo = school({
  classGroups: [classGroup('g1', [], '1A'), classGroup('g2', [], '1B')],
  teachers: [teacher('t1', 'Ana Ruiz'), teacher('t2', 'Teacher 2'), teacher('t10', 'Teacher 10')],
  rooms,
  subjects: [subject('math', 'Maths'), subject('e1', 'French'), subject('e2', 'German')],
  electives: [{ ...elective('b1', ['e1', 'e2'], ['g1', 'g2']), name: 'Languages' }],
  complementaryActivities: [
    { id: 'lib', name: 'Library', code: 'LIB', color: '#aa0000', weeklyHours: 2, participants: { kind: 'all' }, scheduling: 'independent', countsAsTeachingLoad: false },
    { id: 'gua', name: 'Guard', code: 'GUA', color: '#00aa00', weeklyHours: 2, participants: { kind: 'all' }, scheduling: 'independent', countsAsTeachingLoad: false },
  ],
});
const lookups = schoolLookups(demo);
const mon8 = slot('Monday', '08:00', '09:00');

describe('hand edit references and choices', () => {
  const week = roster({
    assignments: [lesson('g1', 'math', 't1', 'r0', mon8), lesson('g2', 'math', 't2', 'r1', { ...mon8, start: '08:00:30.5' })],
    electiveSessions: [
      electiveSession('b1', mon8, ['g1', 'g2'], [
        { subjectId: 'e1', teacherId: 't1', roomId: 'r2' },
        { subjectId: 'e2', teacherId: 't10', roomId: 'r3' },
      ]),
    ],
  });

  const mathRef = { kind: 'assignment', classGroupId: 'g1', subjectId: 'math', slot: slotRef(mon8) } as const;
  it.each<[string, RosterSessionRef, RosterSessionRef, boolean]>([
    ['same lesson, start written with seconds', assignmentRef(week.assignments[0]), { ...mathRef, slot: { ...slotRef(mon8), start: '08:00' } }, true],
    ['another class group', mathRef, { ...mathRef, classGroupId: 'g2' }, false],
    ['another day', mathRef, { ...mathRef, slot: { ...slotRef(mon8), dayOfWeek: 'Tuesday' } }, false],
    ['lesson against elective subject', mathRef, electiveSubjectRef('b1', 'math', slotRef(mon8)), false],
    ['same elective subject', electiveSubjectRef('b1', 'e1', slotRef(mon8)), electiveSubjectRef('b1', 'e1', slotRef(mon8)), true],
    ['another block', electiveSubjectRef('b1', 'e1', slotRef(mon8)), electiveSubjectRef('b2', 'e1', slotRef(mon8)), false],
  ])('%s', (_name, a, b, same) => {
    expect(sameSessionRef(a, b)).toBe(same);
  });

  it('offers every other session of the slot, labelled and in natural order', () => {
    const candidates = swapCandidates(week, lookups, slotRef(mon8), electiveSubjectRef('b1', 'e1', slotRef(mon8)));
    expect(candidates.map((c) => c.label)).toEqual(['Aula 2 - 1B - Maths', 'Aula 10 - 1A - Maths', 'Lab - 1A, 1B - German (Languages)']);
    expect(swapCandidates(roster({ assignments: [week.assignments[0]] }), lookups, slotRef(mon8), assignmentRef(week.assignments[0]))).toEqual([]);
  });

  it('lists as free the rooms nothing uses at that day and start', () => {
    const elsewhere = roster({ assignments: [lesson('g1', 'math', 't1', 'r0', slot('Tuesday', '08:00', '09:00'))] });
    expect(freeRooms(elsewhere, rooms, slotRef(mon8)).map((r) => r.name)).toEqual(['Aula 1', 'Aula 2', 'Aula 10', 'Lab']);
    expect(freeRooms(week, rooms, slotRef(mon8))).toEqual([]);
  });
});

describe('teacher workload', () => {
  const slots = Array.from({ length: 15 }, (_, i) => slot((['Monday', 'Tuesday', 'Wednesday'] as const)[i % 3], `${String(8 + Math.floor(i / 3)).padStart(2, '0')}:00`, `${String(9 + Math.floor(i / 3)).padStart(2, '0')}:00`));
  const week = roster({
    assignments: slots.slice(0, 10).map((at) => lesson('g1', 'math', 't1', 'r0', at)),
    onCallSessions: slots.slice(10, 13).map((at) => ({ slot: at, teacherIds: ['t1'] })),
    complementarySessions: slots.slice(13, 15).map((at) => ({ activityId: 'lib', slot: at, teacherIds: ['t1'] })),
    electiveSessions: [electiveSession('b1', mon8, ['g1'], [{ subjectId: 'e1', teacherId: 't2', roomId: 'r1', coTeacherId: 't10' }])],
  });
  const workload = rosterWorkloadPerTeacher(buildInSchoolInput(week, lookups, demo));

  it('counts lessons, on-call and each complementary activity per teacher', () => {
    const ana = workload.rows.find((r) => r.teacherId === 't1')!;
    expect([ana.teaching, ana.onCall, ana.total]).toEqual([10, 3, 15]);
    expect(workload.segments.map((s) => s.id)).toEqual(['teaching', 'onCall', 'lib']);
    expect(workload.segments.filter((s) => segmentValue(ana, s) > 0)).toHaveLength(3);
    const coTeacher = workload.rows.find((r) => r.teacherId === 't10')!;
    expect([coTeacher.teaching, coTeacher.total]).toEqual([1, 1]);
  });

  it('orders by load (ties by name) or by name naturally', () => {
    expect(orderWorkload(workload.rows, 'load').map((r) => r.name)).toEqual(['Ana Ruiz', 'Teacher 2', 'Teacher 10']);
    expect(orderWorkload(workload.rows, 'name').map((r) => r.name)).toEqual(['Ana Ruiz', 'Teacher 2', 'Teacher 10']);
    expect(rosterWorkloadPerTeacher(buildInSchoolInput(roster(), lookups, { ...demo, rosteringObjectives: objectives })).rows).toEqual([]);
  });

  it.each([
    ['Teacher', 'TE'],
    ['  maría josé   pérez ', 'MP'],
    ['', '?'],
    ['   ', '?'],
    ['😀😁 Smith', '😀S'],
    ['𝔸𝔹𝔺', '𝔸𝔹'],
  ])('initials of %j are %j', (name, expected) => {
    expect(initials(name)).toBe(expected);
  });
});
