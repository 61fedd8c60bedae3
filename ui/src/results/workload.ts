import type { InSchoolInput } from '../helpers/inSchool';
import { naturalCompare } from '../search/naturalCompare';

export interface WorkloadRow {
  teacherId: string;
  name: string;
  teaching: number;
  onCall: number;
  complementary: Map<string, number>;
  total: number;
}

export interface WorkloadSegment {
  /** "teaching", "onCall", or a complementary activity's id. */
  id: string;
  kind: 'teaching' | 'onCall' | 'complementary';
  code?: string;
  name?: string;
  color?: string;
}

export interface Workload {
  rows: WorkloadRow[];
  segments: WorkloadSegment[];
}

export type WorkloadOrder = 'load' | 'name';

/** Every busy slot of a teacher counts one: lessons and co-taught lessons, on-call duties, complementary sessions. */
export function rosterWorkloadPerTeacher(input: InSchoolInput): Workload {
  const rows = new Map<string, WorkloadRow>();
  const row = (teacherId: string) => {
    let found = rows.get(teacherId);
    if (!found) {
      const name = input.lookups.teachersById.get(teacherId)?.fullName ?? '?';
      found = { teacherId, name, teaching: 0, onCall: 0, complementary: new Map(), total: 0 };
      rows.set(teacherId, found);
    }
    found.total += 1;
    return found;
  };
  const teach = (teacherId: string | null | undefined) => {
    if (teacherId) row(teacherId).teaching += 1;
  };

  for (const session of input.assignments) {
    teach(session.teacherId);
    teach(session.coTeacherId);
  }
  for (const session of input.electiveSessions) {
    for (const subject of session.subjectSessions) {
      teach(subject.teacherId);
      teach(subject.coTeacherId);
    }
  }
  for (const session of input.onCallSessions) for (const id of session.teacherIds) row(id).onCall += 1;
  const activities = new Set<string>();
  for (const session of input.complementarySessions) {
    for (const id of session.teacherIds) {
      const counts = row(id).complementary;
      counts.set(session.activityId, (counts.get(session.activityId) ?? 0) + 1);
      activities.add(session.activityId);
    }
  }

  const complementary: WorkloadSegment[] = input.school.complementaryActivities
    .filter((activity) => activities.has(activity.id))
    .sort((a, b) => naturalCompare(a.code, b.code))
    .map((activity) => ({ id: activity.id, kind: 'complementary', code: activity.code, name: activity.name, color: activity.color }));
  return {
    rows: [...rows.values()],
    segments: [{ id: 'teaching', kind: 'teaching' }, { id: 'onCall', kind: 'onCall' }, ...complementary],
  };
}

export function segmentValue(row: WorkloadRow, segment: WorkloadSegment): number {
  if (segment.kind === 'teaching') return row.teaching;
  if (segment.kind === 'onCall') return row.onCall;
  return row.complementary.get(segment.id) ?? 0;
}

export function orderWorkload(rows: readonly WorkloadRow[], order: WorkloadOrder): WorkloadRow[] {
  const byName = (a: WorkloadRow, b: WorkloadRow) => naturalCompare(a.name, b.name);
  return [...rows].sort(order === 'name' ? byName : (a, b) => b.total - a.total || byName(a, b));
}

/** First two characters of a single word, else the first of the first and last words; by code point. */
export function initials(name: string): string {
  const words = name.trim().split(/\s+/u).filter((word) => word !== '');
  if (words.length === 0) return '?';
  if (words.length === 1) return [...words[0]].slice(0, 2).join('').toUpperCase();
  const first = (word: string) => [...word][0];
  return (first(words[0]) + first(words[words.length - 1])).toUpperCase();
}
