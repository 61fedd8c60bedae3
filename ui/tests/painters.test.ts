import { describe, expect, it } from 'vitest';
import { applyMany, commonLevel, cycleOne, nextAvoidanceLevel, rectangleIds, type AvoidanceLevel } from '../src/pages/teachers/avoidance';
import { movedTurnOrder, onCallSlotsAmong, turnColor, turnDuties, turnFigures, validBrush } from '../src/pages/bell/turns';
import { slotGrid, timeRows } from '../src/pages/bell/slotRows';
import type { TeacherSlotAvoidanceLevel, TimeSlotView } from '../src/ipc/types';
import { school, teacher } from './fixtures';

function slot(id: string, dayOfWeek: TimeSlotView['dayOfWeek'], startTime: string, endTime: string, extra: Partial<TimeSlotView> = {}): TimeSlotView {
  return { id, dayOfWeek, startTime, endTime, onCallTeachersRequired: 0, kind: 'Class', turnId: null, ...extra };
}

describe('the avoidance cycle', () => {
  it.each<[AvoidanceLevel, AvoidanceLevel]>([
    [null, 'Soft'],
    ['Soft', 'Strong'],
    ['Strong', 'Blocked'],
    ['Blocked', null],
  ])('%s → %s', (from, to) => {
    expect(nextAvoidanceLevel(from)).toBe(to);
  });

  const stored = new Map<string, TeacherSlotAvoidanceLevel>([
    ['a', 'Soft'],
    ['b', 'Soft'],
    ['c', 'Blocked'],
  ]);
  it.each<[string[], AvoidanceLevel]>([
    [['a', 'b'], 'Soft'],
    [['a', 'x'], null],
    [['c'], 'Blocked'],
    [['x', 'y'], null],
    [[], null],
  ])('common level of %j is %s', (ids, level) => {
    expect(commonLevel(ids, stored)).toBe(level);
  });

  it('cycles one slot: free sends a set, Blocked a clear', () => {
    expect(cycleOne('x', stored)).toEqual({ kind: 'set', timeSlotId: 'x', level: 'Soft' });
    expect(cycleOne('c', stored)).toEqual({ kind: 'clear', timeSlotId: 'c' });
  });

  it('a mixed day becomes Soft, an all-Blocked row becomes free, an empty set sends nothing', () => {
    expect(applyMany(['a', 'x'], nextAvoidanceLevel(commonLevel(['a', 'x'], stored)))).toEqual({ kind: 'setMany', timeSlotIds: ['a', 'x'], level: 'Soft' });
    expect(applyMany(['c'], nextAvoidanceLevel(commonLevel(['c'], stored)))).toEqual({ kind: 'setMany', timeSlotIds: ['c'], level: null });
    expect(applyMany([], 'Soft')).toBeNull();
  });

  it('takes the rectangle between two positions in either direction, skipping empty ones', () => {
    const s = (id: string) => slot(id, 'Monday', '08:00', '09:00');
    const grid = [
      [s('a1'), s('a2'), null],
      [s('b1'), null, s('b3')],
      [s('c1'), s('c2'), s('c3')],
    ];
    expect(rectangleIds(grid, { row: 0, column: 0 }, { row: 2, column: 1 })).toEqual(['a1', 'a2', 'b1', 'c1', 'c2']);
    expect(rectangleIds(grid, { row: 2, column: 2 }, { row: 1, column: 1 })).toEqual(['b3', 'c2', 'c3']);
  });
});

describe('the week grid of the painters', () => {
  const bell = [
    slot('tue9', 'Tuesday', '09:00', '10:00'),
    slot('mon8', 'Monday', '08:00', '09:00'),
    slot('mon8b', 'Monday', '08:00', '08:30'),
    slot('sat7', 'Saturday', '07:00', '08:00'),
  ];
  it('has one row per start and end, Saturday-only rows with empty weekday cells', () => {
    const rows = timeRows(bell);
    expect(rows.map((r) => `${r.startTime}-${r.endTime}`)).toEqual(['07:00-08:00', '08:00-09:00', '08:00-08:30', '09:00-10:00']);
    const grid = slotGrid(bell, rows, ['Monday', 'Tuesday']);
    expect(grid.map((row) => row.map((cell) => cell?.id ?? null))).toEqual([
      [null, null],
      ['mon8', null],
      ['mon8b', null],
      [null, 'tue9'],
    ]);
  });
});

describe('turns', () => {
  it('colours by position, the ninth turn like the first', () => {
    expect(turnColor(0)).toBe('#2f4ea8');
    expect(turnColor(8)).toBe(turnColor(0));
    expect(turnColor(-1)).toBe('#8a7d2a');
  });

  it.each<[string | null | undefined, string[], string | null]>([
    ['t2', ['t1', 't2'], 't2'],
    [null, ['t1', 't2'], null],
    [undefined, ['t1', 't2'], 't1'],
    [undefined, [], null],
    ['gone', ['t1', 't2'], 't1'],
    ['gone', [], null],
  ])('brush %s with turns %j stays %s', (brush, ids, expected) => {
    expect(validBrush(brush, ids)).toBe(expected);
  });

  it.each<[number, -1 | 1, string[] | null]>([
    [1, -1, ['b', 'a', 'c']],
    [1, 1, ['a', 'c', 'b']],
    [0, -1, null],
    [2, 1, null],
  ])('moves turn %i by %i', (index, direction, expected) => {
    expect(movedTurnOrder(['a', 'b', 'c'], index, direction)).toEqual(expected);
  });

  it('counts the painted slots that require on-call', () => {
    const bell = [slot('a', 'Monday', '08:00', '09:00', { onCallTeachersRequired: 2 }), slot('b', 'Monday', '09:00', '10:00'), slot('c', 'Monday', '10:00', '11:00', { onCallTeachersRequired: 1 })];
    expect(onCallSlotsAmong(bell, ['a', 'b'])).toBe(1);
    expect(onCallSlotsAmong(bell, ['b'])).toBe(0);
  });

  const withDuties = (id: string, duties: Record<string, number>) => ({ ...teacher(id), onCallByTurn: duties });
  const view = school({
    turns: [
      { id: 'am', name: 'Morning', position: 0 },
      { id: 'pm', name: 'Afternoon', position: 1 },
    ],
    bellSchedule: [
      slot('s1', 'Monday', '08:00', '09:00', { turnId: 'am', onCallTeachersRequired: 2 }),
      slot('s2', 'Monday', '09:00', '10:00', { turnId: 'am', onCallTeachersRequired: 3 }),
      slot('s3', 'Tuesday', '08:00', '09:00', { turnId: 'am' }),
      slot('s4', 'Tuesday', '09:00', '10:00', { turnId: 'am' }),
      slot('s5', 'Monday', '15:00', '16:00', { turnId: 'pm', onCallTeachersRequired: 1 }),
    ],
    teachers: [withDuties('ana', { am: 3 }), withDuties('ben', { am: 1, pm: 1 })],
    teacherSlotAvoidances: [
      { teacherId: 'ana', timeSlotId: 's1', level: 'Blocked' },
      { teacherId: 'ana', timeSlotId: 's2', level: 'Blocked' },
      { teacherId: 'ben', timeSlotId: 's5', level: 'Strong' },
    ],
  });

  it('sums required and assigned duties and finds blocked conflicts', () => {
    const figures = turnFigures(view);
    expect([...figures.required]).toEqual([
      ['am', 5],
      ['pm', 1],
    ]);
    expect([...figures.assigned]).toEqual([
      ['am', 4],
      ['pm', 1],
    ]);
    // Ana holds 3 duties in 4 morning slots, 2 of them blocked; Strong avoidances do not count.
    expect([...figures.conflicts]).toEqual([['ana|am', 2]]);
    expect([...figures.conflictTurns]).toEqual(['am']);
  });

  it('counts the teachers and duties a turn removal clears', () => {
    expect(turnDuties(view, 'am')).toEqual({ teachers: 2, duties: 4 });
    expect(turnDuties(view, 'none')).toEqual({ teachers: 0, duties: 0 });
  });
});
