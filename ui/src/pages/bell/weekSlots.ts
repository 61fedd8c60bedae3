import { ALL_DAYS, WEEKDAYS } from '../../helpers/domain';
import type { DayOfWeek, TimeSlotView } from '../../ipc/types';

export const DEFAULT_ON_CALL = { Class: 2, Break: 3 } as const;

/** Each day's slots, ordered by start. */
export function slotsByDay(slots: readonly TimeSlotView[]): Map<DayOfWeek, TimeSlotView[]> {
  const days = new Map<DayOfWeek, TimeSlotView[]>(ALL_DAYS.map((day) => [day, []]));
  for (const slot of slots) days.get(slot.dayOfWeek)?.push(slot);
  for (const list of days.values()) list.sort((a, b) => (a.startTime < b.startTime ? -1 : a.startTime > b.startTime ? 1 : 0));
  return days;
}

/** Monday to Friday always; the weekend days only when they have slots. */
export function shownDays(byDay: ReadonlyMap<DayOfWeek, readonly TimeSlotView[]>): DayOfWeek[] {
  return ALL_DAYS.filter((day) => WEEKDAYS.includes(day) || (byDay.get(day)?.length ?? 0) > 0);
}

function minutes(time: string): number {
  const [hours, mins] = time.split(':');
  const h = parseInt(hours ?? '', 10);
  const m = parseInt(mins ?? '', 10);
  return (Number.isNaN(h) ? 0 : h) * 60 + (Number.isNaN(m) ? 0 : m);
}

/** '45m', '1h', '1h 30m'; empty when the end is not after the start. */
export function formatSlotDuration(start: string, end: string): string {
  const d = minutes(end) - minutes(start);
  if (d <= 0) return '';
  if (d < 60) return `${d}m`;
  const rest = d % 60;
  return rest === 0 ? `${Math.floor(d / 60)}h` : `${Math.floor(d / 60)}h ${rest}m`;
}

/** Left edge of the copy menu below its trigger, kept inside the window. */
export function copyMenuLeft(triggerRight: number, windowWidth: number): number {
  return Math.max(8, Math.min(triggerRight - 200, windowWidth - 200 - 8));
}
