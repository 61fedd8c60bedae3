import type { TextKey } from '../i18n/language';
import type { SchoolView } from '../ipc/types';

export function requiredWeeklySlots(school: SchoolView): number {
  let sum = 0;
  for (const group of school.classGroups) for (const requirement of group.weeklySubjectRequirements) sum += requirement.weeklySlotsRequired;
  return sum;
}

/** What the school still lacks before a run can start, in the order the page lists it. */
export function readinessBlockers(school: SchoolView): TextKey[] {
  const blockers: TextKey[] = [];
  if (school.subjects.length === 0) blockers.push('optimizer.blockSubject');
  if (school.teachers.length === 0) blockers.push('optimizer.blockTeacher');
  if (school.classGroups.length === 0) blockers.push('optimizer.blockClass');
  if (school.rooms.length === 0) blockers.push('optimizer.blockRoom');
  if (school.bellSchedule.length === 0) blockers.push('optimizer.blockBell');
  if (requiredWeeklySlots(school) <= 0) blockers.push('optimizer.blockRequirements');
  return blockers;
}
