import { describe, expect, it } from 'vitest';
import { schoolLookups } from '../src/helpers/useSchoolLookups';
import {
  arrowStep,
  cellKey,
  entityOptions,
  gridEntries,
  isSessionPinned,
  shownEntity,
  steppedEntity,
  timeRows,
  type ArrowKeyContext,
  type ViewBy,
} from '../src/results/rosterGrid';
import { classGroup, elective, school, subject, teacher } from './fixtures';
import { electiveSession, lesson, roster, slot, timeSlot } from './rosterFixtures';

const demo = school({
  classGroups: [classGroup('g2', [], '1B'), classGroup('g1', [], '1A')],
  teachers: [teacher('t10', 'Teacher 10'), teacher('t2', 'Teacher 2'), teacher('t1', 'Ana')],
  rooms: [
    { id: 'r10', name: 'Aula 10', capacity: 30, subjectIds: [] },
    { id: 'r2', name: 'Aula 2', capacity: 30, subjectIds: [] },
  ],
  subjects: [subject('math'), subject('e1'), subject('e2')],
  electives: [elective('b1', ['e1', 'e2'], ['g1', 'g2'])],
  complementaryActivities: [
    { id: 'c1', name: 'Library', code: 'LIB', color: '#aa0000', weeklyHours: 1, participants: { kind: 'all' }, scheduling: 'independent', countsAsTeachingLoad: false },
  ],
  bellSchedule: [
    timeSlot('mon-8', 'Monday', '08:00', '09:00'),
    timeSlot('mon-break', 'Monday', '10:00', '10:30', 'Break'),
    timeSlot('tue-break', 'Tuesday', '10:00', '10:30', 'Break'),
  ],
  rosterPins: [{ kind: 'session', classGroupId: 'g1', subjectId: 'math', timeSlotId: 'mon-8' }],
});
const lookups = schoolLookups(demo);

const monday8 = slot('Monday', '08:00', '09:00');
const tuesday9 = slot('Tuesday', '09:00', '10:00');
const week = roster({
  assignments: [lesson('g1', 'math', 't1', 'r2', monday8, 't2'), lesson('g2', 'math', 't10', 'r10', tuesday9)],
  electiveSessions: [
    electiveSession('b1', slot('Wednesday', '11:00', '12:00'), ['g1', 'g2'], [
      { subjectId: 'e1', teacherId: 't1', roomId: 'r2' },
      { subjectId: 'e2', teacherId: 't2', roomId: 'r10', coTeacherId: 't10' },
    ]),
    electiveSession('unknown-block', slot('Wednesday', '12:00', '13:00'), ['g1'], [{ subjectId: 'e1', teacherId: 't1', roomId: 'r2' }]),
  ],
  onCallSessions: [{ slot: slot('Thursday', '08:00', '09:00'), teacherIds: ['t1', 't2'] }],
  complementarySessions: [
    { activityId: 'c1', slot: slot('Friday', '08:00', '09:00'), teacherIds: ['t1'] },
    { activityId: 'gone', slot: slot('Friday', '09:00', '10:00'), teacherIds: ['t1'] },
  ],
});

function kindsByCell(viewBy: ViewBy, entity: string): Record<string, string[]> {
  const cells = gridEntries(week, lookups, viewBy, entity);
  return Object.fromEntries([...cells].map(([key, entries]) => [key, entries.map((e) => e.kind)]));
}

describe('time rows', () => {
  it('takes every roster time and adds the school breaks once, sorted by start', () => {
    const rows = timeRows(week, demo);
    expect(rows.map((r) => [r.key, r.isBreak])).toEqual([
      ['08:00-09:00', false],
      ['09:00-10:00', false],
      ['10:00-10:30', true],
      ['11:00-12:00', false],
      ['12:00-13:00', false],
    ]);
  });

  it('marks a roster time as a break row when the school has a break at that time', () => {
    const rows = timeRows(roster({ onCallSessions: [{ slot: slot('Monday', '10:00', '10:30', 'Break'), teacherIds: ['t1'] }] }), demo);
    expect(rows).toEqual([{ key: '10:00-10:30', start: '10:00:00.0', end: '10:30:00.0', isBreak: true }]);
  });
});

describe('grid entries per view', () => {
  const monday = cellKey('Monday', '08:00:00.0', '09:00:00.0');
  const tuesday = cellKey('Tuesday', '09:00', '10:00');
  const wednesday = cellKey('Wednesday', '11:00', '12:00');
  const thursday = cellKey('Thursday', '08:00', '09:00');
  const friday = cellKey('Friday', '08:00', '09:00');

  it.each<[string, ViewBy, string, Record<string, string[]>]>([
    ['class 1A: its lesson and the block once', 'class', 'g1', { [monday]: ['regular'], [wednesday]: ['elective-class'] }],
    ['class with none shown: every class group of the block', 'class', '', {
      [monday]: ['regular'],
      [tuesday]: ['regular'],
      [wednesday]: ['elective-class', 'elective-class'],
    }],
    ['teacher as co-teacher: lesson and elective subject', 'teacher', 't10', { [tuesday]: ['regular'], [wednesday]: ['elective-subject'] }],
    ['teacher with on-call and a known complementary activity', 'teacher', 't1', {
      [monday]: ['regular'],
      [wednesday]: ['elective-subject'],
      [thursday]: ['on-call-teacher'],
      [friday]: ['complementary'],
    }],
    ['room', 'room', 'r10', { [tuesday]: ['regular'], [wednesday]: ['elective-subject'] }],
    ['on-call roster: the on-call sessions only', 'oncall', '', { [thursday]: ['on-call-roster'] }],
  ])('%s', (_name, viewBy, entity, expected) => {
    expect(kindsByCell(viewBy, entity)).toEqual(expected);
  });

  it('pins match the bell-schedule slot of the same day and start', () => {
    expect(isSessionPinned(demo, 'g1', 'math', monday8)).toBe(true);
    expect(isSessionPinned(demo, 'g1', 'math', slot('Tuesday', '08:00', '09:00'))).toBe(false);
    expect(isSessionPinned(demo, 'g2', 'math', monday8)).toBe(false);
  });
});

describe('entity switching', () => {
  const teachers = entityOptions(demo, 'teacher');

  it('orders the options naturally and falls back to the first one', () => {
    expect(teachers.map((o) => o.label)).toEqual(['Ana', 'Teacher 2', 'Teacher 10']);
    expect(shownEntity(teachers, 'missing')).toBe('t1');
    expect(shownEntity(teachers, 't10')).toBe('t10');
    expect(shownEntity([], 'x')).toBe('');
    expect(entityOptions(demo, 'oncall')).toEqual([]);
  });

  it.each<[string, -1 | 1, string]>([
    ['t1', 1, 't2'],
    ['t10', 1, 't1'],
    ['t1', -1, 't10'],
    ['t2', -1, 't1'],
  ])('from %s a step of %i selects %s', (from, step, to) => {
    expect(steppedEntity(teachers, from, step)).toBe(to);
  });

  const free: ArrowKeyContext = { key: 'ArrowRight', metaKey: false, ctrlKey: false, altKey: false, typing: false, covered: false, listView: false, optionCount: 3 };
  it.each<[string, Partial<ArrowKeyContext>, -1 | 1 | null]>([
    ['Arrow Right', {}, 1],
    ['Arrow Left', { key: 'ArrowLeft' }, -1],
    ['another key', { key: 'ArrowUp' }, null],
    ['with Ctrl', { ctrlKey: true }, null],
    ['with Meta', { metaKey: true }, null],
    ['with Alt', { altKey: true }, null],
    ['while typing in a field', { typing: true }, null],
    ['behind a dialog, confirmation or menu', { covered: true }, null],
    ['in the list view', { listView: true }, null],
    ['with one option', { optionCount: 1 }, null],
  ])('%s', (_name, change, expected) => {
    expect(arrowStep({ ...free, ...change })).toBe(expected);
  });
});
