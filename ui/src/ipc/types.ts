// The JSON forms of the core's replies and of the structured arguments the page sends back.

export type EntityId = string;

export type DayOfWeek = 'Monday' | 'Tuesday' | 'Wednesday' | 'Thursday' | 'Friday' | 'Saturday' | 'Sunday';
export type SlotKind = 'Class' | 'Break';
export type TeacherSlotAvoidanceLevel = 'Soft' | 'Strong' | 'Blocked';
export type ComplementaryScheduling = 'independent' | 'together';

export type BlockPattern = { kind: 'spread' } | { kind: 'fixedBlocks'; blocks: number[]; gaps?: number[] };

export type RosterPin =
  | { kind: 'session'; classGroupId: EntityId; subjectId: EntityId; timeSlotId: EntityId }
  | { kind: 'electiveBlockSlot'; electiveBlockId: EntityId; timeSlotId: EntityId };

export type GroupMember =
  | { kind: 'requirement'; classGroupId: EntityId; subjectId: EntityId }
  | { kind: 'electiveBlock'; blockId: EntityId };
export type SimultaneousMember = GroupMember;
export type FollowsMember = GroupMember;

export type ComplementaryParticipants = { kind: 'all' } | { kind: 'specific'; teacherIds: EntityId[] };

export interface SchoolSummary {
  id: EntityId;
  name: string;
}

export interface DepartmentView {
  id: EntityId;
  name: string;
}

export interface TurnView {
  id: EntityId;
  name: string;
  position: number;
}

export interface SubjectView {
  id: EntityId;
  name: string;
  code: string;
  color: string;
  departmentId: EntityId | null;
}

export interface TeacherView {
  id: EntityId;
  idCard: string;
  fullName: string;
  departmentId: EntityId | null;
  weeklyOnCall: number;
  onCallByTurn: Record<EntityId, number>;
}

export interface WeeklySubjectRequirementView {
  subjectId: EntityId;
  weeklySlotsRequired: number;
  blockPattern: BlockPattern;
  teacherId: EntityId | null;
  coTeacherId: EntityId | null;
}

export interface ClassGroupView {
  id: EntityId;
  name: string;
  numberOfStudents: number;
  preferredRoomId: EntityId | null;
  weeklySubjectRequirements: WeeklySubjectRequirementView[];
}

export interface RoomView {
  id: EntityId;
  name: string;
  capacity: number;
  subjectIds: EntityId[];
}

export interface TimeSlotView {
  id: EntityId;
  dayOfWeek: DayOfWeek;
  startTime: string;
  endTime: string;
  onCallTeachersRequired: number;
  kind: SlotKind;
  turnId: EntityId | null;
}

export interface ElectiveSubjectAssignment {
  subjectId: EntityId;
  teacherId: EntityId | null;
  coTeacherId: EntityId | null;
}

export interface ElectiveBlockView {
  id: EntityId;
  name: string;
  subjectAssignments: ElectiveSubjectAssignment[];
  participatingClassGroupIds: EntityId[];
  weeklySlotsRequired: number;
  blockPattern: BlockPattern;
}

export interface SimultaneousGroupView {
  id: EntityId;
  name: string;
  members: SimultaneousMember[];
}

export interface FollowsGroupView {
  id: EntityId;
  name: string;
  before: FollowsMember;
  after: FollowsMember;
  allowBreak: boolean;
}

export interface TeacherSlotAvoidanceView {
  teacherId: EntityId;
  timeSlotId: EntityId;
  level: TeacherSlotAvoidanceLevel;
}

export interface ClassGroupSlotBlockView {
  classGroupId: EntityId;
  timeSlotId: EntityId;
}

export interface ComplementaryActivityView {
  id: EntityId;
  name: string;
  code: string;
  color: string;
  weeklyHours: number;
  participants: ComplementaryParticipants;
  scheduling: ComplementaryScheduling;
  countsAsTeachingLoad: boolean;
}

export interface RosteringObjectives {
  compactTeacherDays: { enabled: boolean };
  compactGroupDays: { enabled: boolean };
  balanceTeacherLoad: { enabled: boolean };
  minDailyTeachingSlots: { enabled: boolean; minimum: number };
  maxWeeklyInSchoolSlots: { enabled: boolean; maximum: number; ignoreBreakGaps: boolean };
  solverBalance: {
    curriculum: number;
    availabilityBlocks: number;
    capsAndMinimums: number;
    duties: number;
    preferences: number;
  };
}

export interface SchoolView {
  id: EntityId;
  name: string;
  departments: DepartmentView[];
  turns: TurnView[];
  subjects: SubjectView[];
  teachers: TeacherView[];
  classGroups: ClassGroupView[];
  rooms: RoomView[];
  bellSchedule: TimeSlotView[];
  electives: ElectiveBlockView[];
  simultaneousGroups: SimultaneousGroupView[];
  followsGroups: FollowsGroupView[];
  teacherSlotAvoidances: TeacherSlotAvoidanceView[];
  classGroupSlotBlocks: ClassGroupSlotBlockView[];
  rosterPins: RosterPin[];
  rosteringObjectives: RosteringObjectives;
  complementaryActivities: ComplementaryActivityView[];
}

export type RosterStatus = 'Optimal' | 'Feasible' | 'Infeasible' | 'Unknown' | 'Incomplete';

export interface RosteringSlot {
  dayOfWeek: DayOfWeek;
  start: string;
  end: string;
  onCallTeachersRequired: number;
  kind: SlotKind;
  turnId: EntityId | null;
}

export interface RosteredAssignment {
  classGroupId: EntityId;
  subjectId: EntityId;
  teacherId: EntityId;
  coTeacherId: EntityId | null;
  roomId: EntityId;
  slot: RosteringSlot;
}

export interface RosteredElectiveSubjectSession {
  subjectId: EntityId;
  teacherId: EntityId;
  coTeacherId: EntityId | null;
  roomId: EntityId;
}

export interface RosteredElectiveSession {
  blockId: EntityId;
  slot: RosteringSlot;
  participatingClassGroupIds: EntityId[];
  subjectSessions: RosteredElectiveSubjectSession[];
}

export interface RosteredOnCallSession {
  slot: RosteringSlot;
  teacherIds: EntityId[];
}

export interface RosteredComplementarySession {
  activityId: EntityId;
  slot: RosteringSlot;
  teacherIds: EntityId[];
}

/**
 * A repair suggestion, sent back unchanged to apply it: one member per kind of the core's table
 * (roster/src/repairs/roster_repair.cpp). `day` is the day's index, 0 for Monday; an id absent or
 * null leaves the repair without one-click apply.
 */
export type RosterRepair =
  | { kind: 'unblockTeacherSlot'; teacher: string; day: number; start: string; teacherId?: EntityId | null }
  | { kind: 'raiseWeeklyCap'; teacher: string; extra: number }
  | { kind: 'easeDailyMinimum'; teacher: string; day: number; shortfall: number }
  | {
      kind: 'dropSessions';
      item: string;
      count: number;
      classGroupId?: EntityId | null;
      subjectId?: EntityId | null;
      electiveBlockId?: EntityId | null;
    }
  | { kind: 'addOnCallCover'; day: number; start: string; missing: number }
  | { kind: 'completeActivity'; activity: string; missing: number; activityId?: EntityId | null }
  | { kind: 'addRooms'; day: number; start: string; missing: number }
  | { kind: 'addRoomCapacity'; room: string; missing: number; roomId?: EntityId | null }
  | {
      kind: 'unpinSlot';
      label: string;
      day: number;
      start: string;
      classGroupId?: EntityId | null;
      subjectId?: EntityId | null;
      electiveBlockId?: EntityId | null;
    };

/** The optimizer run in progress, as a page that did not start it learns of it. */
export interface OptimizerRunInProgress {
  schoolId: EntityId;
  /** The run's budget; null when it has none. */
  maxSeconds: number | null;
  /** Seconds since the run was admitted. */
  elapsedSecs: number;
}

export interface RosterSolution {
  metadata: {
    status: RosterStatus;
    objectiveValue: number;
    bestObjectiveBound: number;
    elapsedSecs: number;
    idealObjective: number;
    worstObjective: number;
  };
  version: number | null;
  assignments: RosteredAssignment[];
  repairs: RosterRepair[];
  electiveSessions: RosteredElectiveSession[];
  onCallSessions: RosteredOnCallSession[];
  complementarySessions: RosteredComplementarySession[];
  /** In the answer of a run whose solver failed during it: the failure; the roster is the best found before it. */
  solverFailure?: string;
}

export interface ValidationIssue {
  code: string;
  entityId: EntityId;
  params: Record<string, number | string>;
}

export interface RosterEditOutcome {
  solution: RosterSolution;
  warnings: ValidationIssue[];
}

/** The texts of a PDF export, every one required: the day names, the titles, the folders and the labels. */
export interface ExportLabels {
  monday: string;
  tuesday: string;
  wednesday: string;
  thursday: string;
  friday: string;
  saturday: string;
  sunday: string;
  classSchedule: string;
  teacherSchedule: string;
  roomSchedule: string;
  onCallSchedule: string;
  classesFolder: string;
  teachersFolder: string;
  roomsFolder: string;
  onCall: string;
  breakLabel: string;
  optionsOne: string;
  /** Sent with its "{count}" unfilled: the export fills it. */
  optionsMany: string;
}

export interface ExportSummary {
  outputDir: string;
  classCount: number;
  teacherCount: number;
  roomCount: number;
  onCallCount: number;
}

export interface SlotRef {
  dayOfWeek: DayOfWeek;
  start: string;
  end: string;
}

export type RosterSessionRef =
  | { kind: 'assignment'; classGroupId: EntityId; subjectId: EntityId; slot: SlotRef }
  | { kind: 'electiveSubject'; blockId: EntityId; subjectId: EntityId; slot: SlotRef };

export type RosterEditCommand =
  | { kind: 'swapRooms'; a: RosterSessionRef; b: RosterSessionRef }
  | { kind: 'moveToRoom'; session: RosterSessionRef; roomId: EntityId }
  | { kind: 'assignOnCall' | 'unassignOnCall'; slot: SlotRef; teacherId: EntityId }
  | { kind: 'assignComplementary' | 'unassignComplementary'; slot: SlotRef; teacherId: EntityId; activityId: EntityId };

export type RosterEditPreview = ValidationIssue[];

export interface RosterResultEntry {
  version: number;
  status: RosterStatus | string;
  objectiveValue: number | null;
  bestObjectiveBound: number | null;
  idealObjective: number | null;
  worstObjective: number | null;
  elapsedSecs: number | null;
  solvedAt: string | null;
  editCount: number;
  lastEditedAt: string | null;
  sessionsPlaced: number;
  sessionsTotal: number;
}

export type HistoryValue =
  | { kind: 'text' | 'label' | 'color' | 'level'; value: string; entity_type?: string }
  | { kind: 'number'; value: number }
  | { kind: 'pattern'; spread: boolean; blocks: number[]; gaps: number[] };

export interface HistoryEntityRef {
  entityType: string;
  label: string;
}

export interface HistoryRosterSummary {
  version: number;
  status: RosterStatus | string;
  sessionsPlaced: number;
  sessionsTotal: number;
}

export interface HistoryEntry {
  version: number;
  eventId: string;
  at: string;
  actor: string;
  kind: string;
  entity: HistoryEntityRef;
  field?: string;
  before?: HistoryValue;
  after?: HistoryValue;
  related?: HistoryEntityRef[];
  count?: number;
  roster?: HistoryRosterSummary;
  type: string;
  detail: unknown;
}

export type HistoryPage = HistoryEntry[];

export interface SchoolEventEntry {
  version: number;
  eventId: string;
  at: string;
  actor: string;
  type: string;
  detail: unknown;
}

export type HistoryEventList = SchoolEventEntry[];

export interface ValidationReport {
  errors: ValidationIssue[];
}

/** The cheapest repair list first, then the alternatives the optimizer found. */
export type RosterAlternatives = RosterRepair[][];

// The messages of the optimizer's two channels.

export interface SolutionProgressEvent {
  solutionIndex: number;
  objectiveValue: number | null;
  bestObjectiveBound: number | null;
  elapsedSecs: number;
  idealObjective: number | null;
  worstObjective: number | null;
}

export interface ElasticSnapshot {
  kind: 'elasticSnapshot';
  elapsedSecs: number;
  sessionsPlaced: number;
  sessionsTotal: number;
  teacherBlocksKept: number;
  teacherBlocksTotal: number;
  avoidancesKept: number;
  avoidancesTotal: number;
  weeklyCapMet: number;
  weeklyCapTotal: number;
  dailyMinimumMet: number;
  dailyMinimumTotal: number;
  onCallCovered: number;
  onCallTotal: number;
  activityHoursMet: number;
  activityHoursTotal: number;
  roomSlotsOk: number;
  roomSlotsTotal: number;
  pinsKept: number;
  pinsTotal: number;
}

export type OptimizerActivityEvent =
  | { kind: 'planProposed' | 'conflictFound' | 'pinnedTimedOut' | 'rosterFound'; iteration: number; elapsedSecs: number }
  | { kind: 'patternCut'; iteration: number; elapsedSecs: number; pinCount: number; days: number[]; items: string[] }
  | { kind: 'plansExhausted'; iteration: number; elapsedSecs: number; proof: boolean }
  | { kind: 'repairSuggested'; elapsedSecs: number; repair: RosterRepair }
  | { kind: 'proofFound'; elapsedSecs: number; proof: string }
  | { kind: 'solverFailed'; elapsedSecs: number; message: string }
  | ElasticSnapshot;
