import type { TeacherSlotAvoidanceLevel, TimeSlotView } from '../../ipc/types';

export type AvoidanceLevel = TeacherSlotAvoidanceLevel | null;

/** free → Soft → Strong → Blocked → free */
export function nextAvoidanceLevel(level: AvoidanceLevel): AvoidanceLevel {
  switch (level) {
    case null:
      return 'Soft';
    case 'Soft':
      return 'Strong';
    case 'Strong':
      return 'Blocked';
    default:
      return null;
  }
}

/** The level all the slots share; free for a mixed or empty set. */
export function commonLevel(ids: readonly string[], stored: ReadonlyMap<string, TeacherSlotAvoidanceLevel>): AvoidanceLevel {
  if (ids.length === 0) return null;
  const first = stored.get(ids[0]) ?? null;
  return ids.every((id) => (stored.get(id) ?? null) === first) ? first : null;
}

/** The slot ids of the rectangle between two grid positions, both corners included, row by row. */
export function rectangleIds(
  grid: readonly (readonly (TimeSlotView | null)[])[],
  from: { row: number; column: number },
  to: { row: number; column: number },
): string[] {
  const ids: string[] = [];
  for (let row = Math.min(from.row, to.row); row <= Math.max(from.row, to.row); row++) {
    for (let column = Math.min(from.column, to.column); column <= Math.max(from.column, to.column); column++) {
      const slot = grid[row]?.[column];
      if (slot) ids.push(slot.id);
    }
  }
  return ids;
}

export type AvoidanceCommand =
  | { kind: 'set'; timeSlotId: string; level: TeacherSlotAvoidanceLevel }
  | { kind: 'clear'; timeSlotId: string }
  | { kind: 'setMany'; timeSlotIds: string[]; level: AvoidanceLevel };

/** The command that cycles one slot to its next level. */
export function cycleOne(timeSlotId: string, stored: ReadonlyMap<string, TeacherSlotAvoidanceLevel>): AvoidanceCommand {
  const level = nextAvoidanceLevel(stored.get(timeSlotId) ?? null);
  return level === null ? { kind: 'clear', timeSlotId } : { kind: 'set', timeSlotId, level };
}

/** The command that sets a set of slots to one level; none for an empty set. */
export function applyMany(timeSlotIds: readonly string[], level: AvoidanceLevel): AvoidanceCommand | null {
  return timeSlotIds.length === 0 ? null : { kind: 'setMany', timeSlotIds: [...timeSlotIds], level };
}
