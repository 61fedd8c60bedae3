import type { DayOfWeek, TimeSlotView } from '../../ipc/types';

export interface TimeRow {
  startTime: string;
  endTime: string;
}

/** The distinct (start, end) pairs of every slot, ordered by start; equal starts keep their first-seen order. */
export function timeRows(slots: readonly TimeSlotView[]): TimeRow[] {
  const seen = new Set<string>();
  const rows: TimeRow[] = [];
  for (const slot of slots) {
    const key = `${slot.startTime}|${slot.endTime}`;
    if (seen.has(key)) continue;
    seen.add(key);
    rows.push({ startTime: slot.startTime, endTime: slot.endTime });
  }
  return rows.sort((a, b) => (a.startTime < b.startTime ? -1 : a.startTime > b.startTime ? 1 : 0));
}

/** For each row and day, the slot of that day with exactly the row's start and end. */
export function slotGrid(
  slots: readonly TimeSlotView[],
  rows: readonly TimeRow[],
  days: readonly DayOfWeek[],
): (TimeSlotView | null)[][] {
  const byKey = new Map<string, TimeSlotView>();
  for (const slot of slots) {
    const key = `${slot.dayOfWeek}|${slot.startTime}|${slot.endTime}`;
    if (!byKey.has(key)) byKey.set(key, slot);
  }
  return rows.map((row) => days.map((day) => byKey.get(`${day}|${row.startTime}|${row.endTime}`) ?? null));
}
