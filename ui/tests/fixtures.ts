import type { GroupMember, SchoolView } from '../src/ipc/types';

export const objectives = {
  compactTeacherDays: { enabled: false },
  compactGroupDays: { enabled: false },
  balanceTeacherLoad: { enabled: false },
  minDailyTeachingSlots: { enabled: false, minimum: 0 },
  maxWeeklyInSchoolSlots: { enabled: false, maximum: 0, ignoreBreakGaps: false },
  solverBalance: { curriculum: 2, availabilityBlocks: 2, capsAndMinimums: 2, duties: 2, preferences: 2 },
};

export function school(overrides: Partial<SchoolView> = {}): SchoolView {
  return {
    id: 'school-1',
    name: 'North Campus',
    departments: [],
    turns: [],
    subjects: [],
    teachers: [],
    classGroups: [],
    rooms: [],
    bellSchedule: [],
    electives: [],
    simultaneousGroups: [],
    followsGroups: [],
    teacherSlotAvoidances: [],
    classGroupSlotBlocks: [],
    rosterPins: [],
    rosteringObjectives: objectives,
    complementaryActivities: [],
    ...overrides,
  };
}

export const requirement = (classGroupId: string, subjectId: string): GroupMember => ({
  kind: 'requirement',
  classGroupId,
  subjectId,
});

export const electiveMember = (blockId: string): GroupMember => ({ kind: 'electiveBlock', blockId });

export function teacher(id: string, fullName = id, departmentId: string | null = null) {
  return { id, idCard: `ID-${id}`, fullName, departmentId, weeklyOnCall: 0, onCallByTurn: {} };
}

export function subject(id: string, name = id, code = id.toUpperCase(), departmentId: string | null = null) {
  return { id, name, code, color: '#2f4ea8', departmentId };
}

export function requirementView(subjectId: string, teacherId: string | null = null, coTeacherId: string | null = null, weeklySlotsRequired = 2) {
  return { subjectId, weeklySlotsRequired, blockPattern: { kind: 'spread' as const }, teacherId, coTeacherId };
}

export function classGroup(id: string, requirements: ReturnType<typeof requirementView>[] = [], name = id) {
  return { id, name, numberOfStudents: 25, preferredRoomId: null, weeklySubjectRequirements: requirements };
}

export function elective(id: string, subjectIds: string[], participants: string[], teacherId: string | null = null) {
  return {
    id,
    name: id,
    subjectAssignments: subjectIds.map((subjectId) => ({ subjectId, teacherId, coTeacherId: null })),
    participatingClassGroupIds: participants,
    weeklySlotsRequired: 2,
    blockPattern: { kind: 'spread' as const },
  };
}

/** An optimizer progress snapshot: every measure 0 of 0 except those given. */
export function elasticSnapshot(overrides: Record<string, number> = {}) {
  const measures = ['sessionsPlaced', 'sessionsTotal', 'teacherBlocksKept', 'teacherBlocksTotal', 'avoidancesKept', 'avoidancesTotal',
    'weeklyCapMet', 'weeklyCapTotal', 'dailyMinimumMet', 'dailyMinimumTotal', 'onCallCovered', 'onCallTotal', 'activityHoursMet',
    'activityHoursTotal', 'roomSlotsOk', 'roomSlotsTotal', 'pinsKept', 'pinsTotal'] as const;
  const counts = Object.fromEntries(measures.map((name) => [name, overrides[name] ?? 0])) as Record<(typeof measures)[number], number>;
  return { kind: 'elasticSnapshot' as const, elapsedSecs: overrides.elapsedSecs ?? 1, ...counts };
}
