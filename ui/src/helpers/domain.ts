import type { DayOfWeek } from '../ipc/types';

export const WEEKDAYS: readonly DayOfWeek[] = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday'];
export const ALL_DAYS: readonly DayOfWeek[] = [...WEEKDAYS, 'Saturday', 'Sunday'];

/** The most characters of a teacher's ID card, counted as code points. */
export const ID_CARD_MAX_CHARS = 32;
