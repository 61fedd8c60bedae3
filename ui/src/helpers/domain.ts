import type { DayOfWeek, RosterSolution } from '../ipc/types';

export const WEEKDAYS: readonly DayOfWeek[] = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday'];
export const ALL_DAYS: readonly DayOfWeek[] = [...WEEKDAYS, 'Saturday', 'Sunday'];

/** The most characters of a teacher's ID card, counted as code points. */
export const ID_CARD_MAX_CHARS = 32;

/** The sessions a roster places: class lessons and elective-block sessions, counted as the stored-roster list counts them. */
export function placedSessionCount(roster: Pick<RosterSolution, 'assignments' | 'electiveSessions'>): number {
  return roster.assignments.length + roster.electiveSessions.length;
}
