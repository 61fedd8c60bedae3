import type {
  DayOfWeek,
  RosteredAssignment,
  RosteredElectiveSession,
  RosteringSlot,
  RosterSolution,
  TimeSlotView,
} from '../src/ipc/types';

export function slot(dayOfWeek: DayOfWeek, start: string, end: string, kind: 'Class' | 'Break' = 'Class'): RosteringSlot {
  return { dayOfWeek, start: `${start}:00.0`, end: `${end}:00.0`, onCallTeachersRequired: 0, kind, turnId: null };
}

export function timeSlot(id: string, dayOfWeek: DayOfWeek, startTime: string, endTime: string, kind: 'Class' | 'Break' = 'Class'): TimeSlotView {
  return { id, dayOfWeek, startTime, endTime, onCallTeachersRequired: 0, kind, turnId: null };
}

export function lesson(classGroupId: string, subjectId: string, teacherId: string, roomId: string, at: RosteringSlot, coTeacherId: string | null = null): RosteredAssignment {
  return { classGroupId, subjectId, teacherId, coTeacherId, roomId, slot: at };
}

export function electiveSession(
  blockId: string,
  at: RosteringSlot,
  participatingClassGroupIds: string[],
  subjects: { subjectId: string; teacherId: string; roomId: string; coTeacherId?: string | null }[],
): RosteredElectiveSession {
  return {
    blockId,
    slot: at,
    participatingClassGroupIds,
    subjectSessions: subjects.map((s) => ({ ...s, coTeacherId: s.coTeacherId ?? null })),
  };
}

export function roster(parts: Partial<RosterSolution> = {}): RosterSolution {
  return {
    metadata: { status: 'Optimal', objectiveValue: 0, bestObjectiveBound: 0, elapsedSecs: 1, idealObjective: 0, worstObjective: 0 },
    version: 7,
    assignments: [],
    repairs: [],
    electiveSessions: [],
    onCallSessions: [],
    complementarySessions: [],
    ...parts,
  };
}
