import { describe, expect, it } from 'vitest';
import type { DayOfWeek, TimeSlotView } from '../src/ipc/types';
import { blockGrid, classPeriods, columnSlots, rangeSlots, rowSlots } from '../src/pages/classes/blockGrid';
import {
  enter,
  idlePainter,
  keyCell,
  lineShownBlocked,
  pressCell,
  pressLine,
  release,
  settle,
  shownBlocked,
} from '../src/pages/classes/slotPainter';

const slot = (id: string, dayOfWeek: DayOfWeek, startTime: string, endTime: string, kind: 'Class' | 'Break' = 'Class'): TimeSlotView => ({
  id,
  dayOfWeek,
  startTime,
  endTime,
  kind,
  onCallTeachersRequired: 0,
  turnId: null,
});

// Three periods Monday to Wednesday (m1 t1 w1 / m2 t2 w2 / m3 t3 w3), a break, and a Saturday-only period.
const days: DayOfWeek[] = ['Monday', 'Tuesday', 'Wednesday'];
const times = [
  ['09:00', '10:00'],
  ['08:00', '09:00'],
  ['10:30', '11:30'],
];
const schedule: TimeSlotView[] = [
  ...times.flatMap(([start, end], period) => days.map((day) => slot(`${day[0].toLowerCase()}${period + 1}`, day, start, end))),
  slot('break', 'Monday', '10:00', '10:30', 'Break'),
  slot('sat', 'Saturday', '12:00', '13:00'),
];
const grid = blockGrid(schedule);

describe('the blocked-slots grid', () => {
  it('has one row per class period ordered by start, one column per weekday', () => {
    expect(classPeriods(schedule).map((p) => p.start)).toEqual(['08:00', '09:00', '10:30', '12:00']);
    expect(grid.cells.map((row) => row.map((cell) => cell?.id ?? null))).toEqual([
      ['m2', 't2', 'w2', null, null],
      ['m1', 't1', 'w1', null, null],
      ['m3', 't3', 'w3', null, null],
      [null, null, null, null, null],
    ]);
  });

  it('collects columns, rows and rectangles either way round', () => {
    expect(columnSlots(grid, 1)).toEqual(['t2', 't1', 't3']);
    expect(columnSlots(grid, 4)).toEqual([]);
    expect(rowSlots(grid, 3)).toEqual([]);
    expect(rangeSlots(grid, { row: 2, column: 1 }, { row: 0, column: 0 })).toEqual(['m2', 't2', 'm1', 't1', 'm3', 't3']);
    expect(rangeSlots(grid, { row: 1, column: 2 }, { row: 1, column: 4 })).toEqual(['w1']);
  });
});

describe('painting blocked slots', () => {
  it('a press on a blocked cell and a drag over two free cells frees all three in one command', () => {
    const stored = new Set(['m2']);
    let state = pressCell(idlePainter, grid, stored, { row: 0, column: 0 }, false).state;
    state = enter(state, ['t2'], 'cell');
    state = enter(state, ['w2'], 'cell');
    state = enter(state, ['m1', 't1', 'w1'], 'row');
    expect(shownBlocked(state, stored, 'm2')).toBe(false);
    const released = release(state);
    expect(released.send).toEqual({ slotIds: ['m2', 't2', 'w2'], blocked: false });
    expect(release(released.state).send).toBeNull();
    expect(enter(released.state, ['m3'], 'cell')).toBe(released.state);
    expect(settle(released.state, released.sequence!).paint).toBeNull();
  });

  it('a shift-press sends the rectangle from the anchor with the anchor\'s target, and keeps the anchor', () => {
    const stored = new Set<string>();
    const first = pressCell(idlePainter, grid, stored, { row: 0, column: 0 }, false);
    const settled = settle(release(first.state).state, 1);
    const range = pressCell(settled, grid, stored, { row: 2, column: 1 }, true);
    expect(range.send).toEqual({ slotIds: ['m2', 't2', 'm1', 't1', 'm3', 't3'], blocked: true });
    expect(range.state).toBe(settled);
  });

  it('a shift-press without an anchor paints like a plain press', () => {
    const step = pressCell(idlePainter, grid, new Set(), { row: 1, column: 1 }, true);
    expect(step.send).toBeNull();
    expect(step.state.paint).toMatchObject({ target: true, origin: 'cell' });
    expect(step.state.anchor).toEqual({ row: 1, column: 1, target: true });
  });

  it.each([
    ['every slot blocked frees them all', ['t2', 't1', 't3'], false],
    ['one slot free blocks them all', ['t2', 't1'], true],
  ])('a column toggle: %s', (_, blocked, target) => {
    const stored = new Set(blocked);
    const step = pressLine(idlePainter, columnSlots(grid, 1), 'col', stored);
    expect(step.state.paint).toMatchObject({ target, origin: 'col', slotIds: new Set(['t2', 't1', 't3']) });
  });

  it('a row toggle without slots does nothing and a line press keeps the anchor', () => {
    expect(pressLine(idlePainter, rowSlots(grid, 3), 'row', new Set()).state).toBe(idlePainter);
    const anchored = pressCell(idlePainter, grid, new Set(), { row: 0, column: 0 }, false).state;
    expect(pressLine(anchored, rowSlots(grid, 1), 'row', new Set()).state.anchor).toEqual(anchored.anchor);
  });

  it('a newer paint is not dropped when an older command finishes', () => {
    const first = release(pressCell(idlePainter, grid, new Set(), { row: 0, column: 0 }, false).state);
    const second = pressCell(first.state, grid, new Set(), { row: 1, column: 0 }, false).state;
    expect(settle(second, first.sequence!)).toBe(second);
  });

  it('keys send at once: the cell alone, or the range with Shift and an anchor', () => {
    const stored = new Set(['w3']);
    const single = keyCell(idlePainter, grid, stored, { row: 2, column: 2 }, false);
    expect(single.send).toEqual({ slotIds: ['w3'], blocked: false });
    expect(single.state.paint).toBeNull();
    expect(keyCell(single.state, grid, stored, { row: 1, column: 1 }, true).send).toEqual({ slotIds: ['t1', 'w1', 't3', 'w3'], blocked: false });
  });

  it('a toggle counts as blocked only when it covers slots and all of them show blocked', () => {
    expect(lineShownBlocked(idlePainter, new Set(), [])).toBe(false);
    expect(lineShownBlocked(idlePainter, new Set(['m1', 't1', 'w1']), rowSlots(grid, 1))).toBe(true);
  });
});
