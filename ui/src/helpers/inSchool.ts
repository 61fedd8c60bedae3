import type {
  RosteredAssignment,
  RosteredComplementarySession,
  RosteredElectiveSession,
  RosteredOnCallSession,
  RosterSolution,
  SchoolView,
} from '../ipc/types';
import type { SchoolLookups } from './useSchoolLookups';

export interface InSchoolInput {
  assignments: RosteredAssignment[];
  electiveSessions: RosteredElectiveSession[];
  onCallSessions: RosteredOnCallSession[];
  complementarySessions: RosteredComplementarySession[];
  lookups: SchoolLookups;
  school: SchoolView;
}

export interface InSchoolCounts {
  byTeacher: Map<string, number>;
  max: number | null;
  ignoreBreakGaps: boolean;
}

export function buildInSchoolInput(roster: RosterSolution, lookups: SchoolLookups, school: SchoolView): InSchoolInput {
  return {
    assignments: [...roster.assignments],
    electiveSessions: [...roster.electiveSessions],
    onCallSessions: [...roster.onCallSessions],
    complementarySessions: [...roster.complementarySessions],
    lookups,
    school,
  };
}

/** The key of a slot for busy-slot sets: day name, a bar and the start as "HH:MM". */
export function slotKey(day: string, start: string): string {
  return `${day}|${start.slice(0, 5)}`;
}

/** Per teacher, the keys of the slots the roster keeps them busy in (co-teachers, electives, on-call and activities included). */
export function teacherBusyKeys(input: Omit<InSchoolInput, 'lookups' | 'school'>): Map<string, Set<string>> {
  const busy = new Map<string, Set<string>>();
  const mark = (teacherId: string | null | undefined, key: string) => {
    if (!teacherId) return;
    let slots = busy.get(teacherId);
    if (!slots) busy.set(teacherId, (slots = new Set()));
    slots.add(key);
  };
  for (const a of input.assignments) {
    const key = slotKey(a.slot.dayOfWeek, a.slot.start);
    mark(a.teacherId, key);
    mark(a.coTeacherId, key);
  }
  for (const session of input.electiveSessions) {
    const key = slotKey(session.slot.dayOfWeek, session.slot.start);
    for (const s of session.subjectSessions) {
      mark(s.teacherId, key);
      mark(s.coTeacherId, key);
    }
  }
  for (const session of [...input.onCallSessions, ...input.complementarySessions]) {
    const key = slotKey(session.slot.dayOfWeek, session.slot.start);
    for (const id of session.teacherIds) mark(id, key);
  }
  return busy;
}

/** Per teacher, the slots from each day's first busy slot to its last, both included. */
export function countInSchoolSlots(input: InSchoolInput): InSchoolCounts {
  const busy = teacherBusyKeys(input);

  const days = new Map<string, { key: string; isBreak: boolean; start: string }[]>();
  for (const slot of input.school.bellSchedule) {
    const list = days.get(slot.dayOfWeek) ?? [];
    list.push({ key: slotKey(slot.dayOfWeek, slot.startTime), isBreak: slot.kind === 'Break', start: slot.startTime });
    days.set(slot.dayOfWeek, list);
  }
  for (const list of days.values()) list.sort((a, b) => a.start.localeCompare(b.start));

  const objective = input.school.rosteringObjectives.maxWeeklyInSchoolSlots;
  const ignoreBreakGaps = objective.ignoreBreakGaps;
  const byTeacher = new Map<string, number>();
  for (const [teacherId, slots] of busy) {
    let count = 0;
    for (const list of days.values()) {
      const first = list.findIndex((s) => slots.has(s.key));
      if (first < 0) continue;
      let last = first;
      list.forEach((s, i) => {
        if (slots.has(s.key)) last = i;
      });
      for (let i = first; i <= last; i++) {
        if (ignoreBreakGaps && list[i].isBreak && !slots.has(list[i].key)) continue;
        count += 1;
      }
    }
    byTeacher.set(teacherId, count);
  }
  return { byTeacher, max: objective.enabled ? objective.maximum : null, ignoreBreakGaps };
}
