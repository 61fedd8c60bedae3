import type { TextKey } from '../../i18n/language';
import type { ClassGroupView, SchoolView, WeeklySubjectRequirementView } from '../../ipc/types';

/** The leading base-10 integer of a text ('4 slots' is 4); null without one. */
export function leadingInteger(text: string): number | null {
  const match = /^\s*([+-]?\d+)/.exec(text);
  return match ? parseInt(match[1], 10) : null;
}

/** What a teacher change of a staffed requirement affects; empty when it needs no question. */
export function reassignImpacts(
  school: SchoolView,
  group: ClassGroupView,
  requirement: WeeklySubjectRequirementView,
  chosenTeacherId: string,
): TextKey[] {
  if (!requirement.teacherId || chosenTeacherId === requirement.teacherId) return [];
  const impacts: TextKey[] = [];
  if (requirement.coTeacherId) impacts.push('assignments.impactCoTeaching');
  const simultaneous = school.simultaneousGroups.some((g) =>
    g.members.some((m) => m.kind === 'requirement' && m.classGroupId === group.id && m.subjectId === requirement.subjectId),
  );
  if (simultaneous) impacts.push('assignments.impactSimultaneous');
  if (chosenTeacherId === '') impacts.push('assignments.impactUnstaffed');
  return impacts;
}

export interface TeacherAssignmentCounts {
  classAssignments: number;
  electiveAssignments: number;
}

export function teacherAssignmentCounts(school: SchoolView): TeacherAssignmentCounts {
  const staffed = (a: { teacherId: string | null; coTeacherId: string | null }) => (a.teacherId ? 1 : 0) + (a.coTeacherId ? 1 : 0);
  return {
    classAssignments: school.classGroups.reduce((n, g) => n + g.weeklySubjectRequirements.reduce((m, r) => m + staffed(r), 0), 0),
    electiveAssignments: school.electives.reduce((n, b) => n + b.subjectAssignments.reduce((m, a) => m + staffed(a), 0), 0),
  };
}

/** The participant list with a class group toggled: removal keeps the order, an addition goes last. */
export function toggledParticipants(ids: readonly string[], classGroupId: string): string[] {
  return ids.includes(classGroupId) ? ids.filter((id) => id !== classGroupId) : [...ids, classGroupId];
}
