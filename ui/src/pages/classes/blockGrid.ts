import { WEEKDAYS } from '../../helpers/domain';
import type { TimeSlotView } from '../../ipc/types';

export interface Period {
  start: string;
  end: string;
}

export interface BlockGrid {
  periods: Period[];
  /** cells[row][column]: the class slot of that weekday and period, or null. */
  cells: (TimeSlotView | null)[][];
}

/** Distinct start and end pairs of the class slots (all days), first seen first, then by start. */
export function classPeriods(bellSchedule: readonly TimeSlotView[]): Period[] {
  const seen = new Map<string, Period>();
  for (const slot of bellSchedule) {
    if (slot.kind !== 'Class') continue;
    const key = `${slot.startTime}\u0000${slot.endTime}`;
    if (!seen.has(key)) seen.set(key, { start: slot.startTime, end: slot.endTime });
  }
  return [...seen.values()].sort((a, b) => (a.start < b.start ? -1 : a.start > b.start ? 1 : 0));
}

export function blockGrid(bellSchedule: readonly TimeSlotView[]): BlockGrid {
  const periods = classPeriods(bellSchedule);
  const cells = periods.map((period) =>
    WEEKDAYS.map(
      (day) =>
        bellSchedule.find((s) => s.kind === 'Class' && s.dayOfWeek === day && s.startTime === period.start && s.endTime === period.end) ?? null,
    ),
  );
  return { periods, cells };
}

const ids = (slots: (TimeSlotView | null)[]) => slots.flatMap((slot) => (slot ? [slot.id] : []));

export const columnSlots = (grid: BlockGrid, column: number) => ids(grid.cells.map((row) => row[column]));

export const rowSlots = (grid: BlockGrid, row: number) => ids(grid.cells[row] ?? []);

export interface Cell {
  row: number;
  column: number;
}

/** Every slot in the rectangle between two cells, either way round. */
export function rangeSlots(grid: BlockGrid, from: Cell, to: Cell): string[] {
  const rows = grid.cells.slice(Math.min(from.row, to.row), Math.max(from.row, to.row) + 1);
  const [left, right] = [Math.min(from.column, to.column), Math.max(from.column, to.column)];
  return rows.flatMap((row) => ids(row.slice(left, right + 1)));
}
