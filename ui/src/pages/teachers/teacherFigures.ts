import type { ComplementaryActivityView, SchoolView, TeacherView } from '../../ipc/types';
import { ID_CARD_MAX_CHARS } from '../../helpers/domain';

export interface ComplementaryLoadEntry {
  id: string;
  code: string;
  name: string;
  color: string;
  slots: number;
  countsAsTeaching: boolean;
}

export interface AvoidanceCounts {
  soft: number;
  strong: number;
  blocked: number;
}

export function participantIds(activity: ComplementaryActivityView, teachers: readonly TeacherView[]): string[] {
  return activity.participants.kind === 'all' ? teachers.map((t) => t.id) : activity.participants.teacherIds;
}

/** Lesson slots per teacher: requirements and elective subjects count for the teacher and the co-teacher alike. */
export function lessonSlotsByTeacher(school: SchoolView): Map<string, number> {
  const slots = new Map<string, number>();
  const add = (id: string | null, count: number) => {
    if (id) slots.set(id, (slots.get(id) ?? 0) + count);
  };
  for (const group of school.classGroups) {
    for (const r of group.weeklySubjectRequirements) {
      add(r.teacherId, r.weeklySlotsRequired);
      add(r.coTeacherId, r.weeklySlotsRequired);
    }
  }
  for (const block of school.electives) {
    for (const a of block.subjectAssignments) {
      add(a.teacherId, block.weeklySlotsRequired);
      add(a.coTeacherId, block.weeklySlotsRequired);
    }
  }
  return slots;
}

const textCollator = new Intl.Collator();

/** Per teacher, the complementary activities with weekly hours that the teacher takes part in, by code. */
export function complementaryEntriesByTeacher(school: SchoolView): Map<string, ComplementaryLoadEntry[]> {
  const entries = new Map<string, ComplementaryLoadEntry[]>();
  for (const activity of school.complementaryActivities) {
    if (activity.weeklyHours <= 0) continue;
    const entry: ComplementaryLoadEntry = {
      id: activity.id,
      code: activity.code,
      name: activity.name,
      color: activity.color,
      slots: activity.weeklyHours,
      countsAsTeaching: activity.countsAsTeachingLoad,
    };
    for (const id of participantIds(activity, school.teachers)) {
      const list = entries.get(id) ?? [];
      list.push(entry);
      entries.set(id, list);
    }
  }
  for (const list of entries.values()) list.sort((a, b) => textCollator.compare(a.code, b.code));
  return entries;
}

export function totalLoad(lessons: number, weeklyOnCall: number, entries: readonly ComplementaryLoadEntry[]): number {
  return lessons + weeklyOnCall + entries.reduce((sum, e) => sum + e.slots, 0);
}

export function teachingLoad(lessons: number, entries: readonly ComplementaryLoadEntry[]): number {
  return lessons + entries.filter((e) => e.countsAsTeaching).reduce((sum, e) => sum + e.slots, 0);
}

export function avoidanceCountsByTeacher(school: SchoolView): Map<string, AvoidanceCounts> {
  const counts = new Map<string, AvoidanceCounts>();
  for (const a of school.teacherSlotAvoidances) {
    const c = counts.get(a.teacherId) ?? { soft: 0, strong: 0, blocked: 0 };
    if (a.level === 'Soft') c.soft += 1;
    else if (a.level === 'Strong') c.strong += 1;
    else c.blocked += 1;
    counts.set(a.teacherId, c);
  }
  return counts;
}

export type IdCardProblem = 'domainError.InvalidTeacherIdCard' | 'domainError.DuplicatedTeacherIdCard' | null;

/** The add row's own check of a new ID card; the core decides everything else. */
export function idCardProblem(text: string, teachers: readonly TeacherView[]): IdCardProblem {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  if ([...trimmed].length > ID_CARD_MAX_CHARS) return 'domainError.InvalidTeacherIdCard';
  if (teachers.some((t) => t.idCard === trimmed)) return 'domainError.DuplicatedTeacherIdCard';
  return null;
}

/** Turn id and count of every entry, ordered by turn id. */
export function onCallSignature(onCallByTurn: Readonly<Record<string, number>>): string {
  return Object.keys(onCallByTurn)
    .sort()
    .map((id) => `${id}:${onCallByTurn[id]}`)
    .join('|');
}
