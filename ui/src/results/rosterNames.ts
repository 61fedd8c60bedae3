import type { SchoolLookups } from '../helpers/useSchoolLookups';

export interface RosterNames {
  subject: (id: string) => string;
  teacher: (id: string | null | undefined) => string;
  group: (id: string) => string;
  room: (id: string) => string;
  block: (id: string) => string;
  activity: (id: string) => string;
}

/** Names for the ids of a roster; "?" for an id the school does not know. */
export function rosterNames(lookups: SchoolLookups): RosterNames {
  return {
    subject: (id) => lookups.subjectsById.get(id)?.name ?? '?',
    teacher: (id) => (id ? (lookups.teachersById.get(id)?.fullName ?? '?') : '?'),
    group: (id) => lookups.classesById.get(id)?.name ?? '?',
    room: (id) => lookups.roomsById.get(id)?.name ?? '?',
    block: (id) => lookups.electivesById.get(id)?.name ?? '?',
    activity: (id) => lookups.complementariesById.get(id)?.name ?? '?',
  };
}

export function sortedNames(names: string[]): string[] {
  return [...names].sort((a, b) => a.localeCompare(b));
}
