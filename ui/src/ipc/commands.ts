import type { Channel } from './channel';
import type {
  BlockPattern,
  DayOfWeek,
  ElectiveSubjectAssignment,
  EntityId,
  ExportLabels,
  ExportSummary,
  FollowsMember,
  HistoryEventList,
  HistoryPage,
  OptimizerRunInProgress,
  RosterAlternatives,
  RosterEditCommand,
  RosterEditOutcome,
  RosterEditPreview,
  RosteringObjectives,
  RosterPin,
  RosterRepair,
  RosterResultEntry,
  RosterSolution,
  SchoolSummary,
  SchoolView,
  SimultaneousMember,
  SlotKind,
  TeacherSlotAvoidanceLevel,
  ValidationReport,
} from './types';

/**
 * Every command of the core: the arguments the page sends (camelCase keys; a member passed as
 * undefined is left out) and the JSON reply it resolves with. tests/commandTable.test.ts checks the
 * names and keys against the program's own table.
 */
export interface Commands {
  list_schools: { args: Record<string, never>; reply: SchoolSummary[] };
  get_school: { args: { id: EntityId }; reply: SchoolView };
  list_school_events: { args: { schoolId: EntityId; beforeVersion?: number | null; limit?: number | null }; reply: HistoryEventList };
  describe_school_history: { args: { schoolId: EntityId; beforeVersion?: number | null; limit?: number | null }; reply: HistoryPage };
  preview_school_version: { args: { schoolId: EntityId; version: number }; reply: SchoolView };
  revert_school_to: { args: { schoolId: EntityId; targetVersion: number }; reply: SchoolView };
  create_school: { args: { name: string }; reply: SchoolSummary };
  copy_school: { args: { sourceId: EntityId; newName: string }; reply: SchoolSummary };
  rename_school: { args: { id: EntityId; newName: string }; reply: SchoolView };
  delete_school: { args: { id: EntityId }; reply: null };
  add_subject: { args: { schoolId: EntityId; name: string }; reply: SchoolView };
  create_subject: {
    args: { schoolId: EntityId; name: string; code: string | null; color: string; departmentId: EntityId | null };
    reply: SchoolView;
  };
  rename_subject: { args: { schoolId: EntityId; subjectId: EntityId; newName: string }; reply: SchoolView };
  remove_subject: { args: { schoolId: EntityId; subjectId: EntityId }; reply: SchoolView };
  set_subject_color: { args: { schoolId: EntityId; subjectId: EntityId; color: string }; reply: SchoolView };
  set_subject_code: { args: { schoolId: EntityId; subjectId: EntityId; code: string }; reply: SchoolView };
  add_complementary_activity: { args: { schoolId: EntityId; name: string }; reply: SchoolView };
  create_complementary_activity: {
    args: { schoolId: EntityId; name: string; code: string | null; color: string; weeklyHours: number; allTeachers: boolean; teacherIds: EntityId[]; together: boolean; countsAsTeachingLoad: boolean };
    reply: SchoolView;
  };
  rename_complementary_activity: { args: { schoolId: EntityId; activityId: EntityId; name: string }; reply: SchoolView };
  set_complementary_activity_code: { args: { schoolId: EntityId; activityId: EntityId; code: string }; reply: SchoolView };
  set_complementary_activity_color: { args: { schoolId: EntityId; activityId: EntityId; color: string }; reply: SchoolView };
  set_complementary_activity_weekly_hours: { args: { schoolId: EntityId; activityId: EntityId; weeklyHours: number }; reply: SchoolView };
  set_complementary_activity_participants: {
    args: { schoolId: EntityId; activityId: EntityId; allTeachers: boolean; teacherIds: EntityId[] };
    reply: SchoolView;
  };
  set_complementary_activity_scheduling: { args: { schoolId: EntityId; activityId: EntityId; together: boolean }; reply: SchoolView };
  set_complementary_activity_counts_as_teaching_load: {
    args: { schoolId: EntityId; activityId: EntityId; countsAsTeachingLoad: boolean };
    reply: SchoolView;
  };
  remove_complementary_activity: { args: { schoolId: EntityId; activityId: EntityId }; reply: SchoolView };
  add_teacher: { args: { schoolId: EntityId; idCard: string; fullName: string }; reply: SchoolView };
  add_department: { args: { schoolId: EntityId; name: string }; reply: SchoolView };
  rename_department: { args: { schoolId: EntityId; departmentId: EntityId; newName: string }; reply: SchoolView };
  remove_department: { args: { schoolId: EntityId; departmentId: EntityId }; reply: SchoolView };
  set_subject_department: { args: { schoolId: EntityId; subjectId: EntityId; departmentId: EntityId | null }; reply: SchoolView };
  set_teacher_department: { args: { schoolId: EntityId; teacherId: EntityId; departmentId: EntityId | null }; reply: SchoolView };
  set_teacher_turn_on_call: { args: { schoolId: EntityId; teacherId: EntityId; turnId: EntityId; count: number }; reply: SchoolView };
  add_turn: { args: { schoolId: EntityId; name: string }; reply: SchoolView };
  rename_turn: { args: { schoolId: EntityId; turnId: EntityId; newName: string }; reply: SchoolView };
  remove_turn: { args: { schoolId: EntityId; turnId: EntityId }; reply: SchoolView };
  reorder_turns: { args: { schoolId: EntityId; orderedIds: EntityId[] }; reply: SchoolView };
  set_time_slot_turn: { args: { schoolId: EntityId; timeSlotId: EntityId; turnId: EntityId | null }; reply: SchoolView };
  set_time_slots_turn: { args: { schoolId: EntityId; timeSlotIds: EntityId[]; turnId: EntityId | null }; reply: SchoolView };
  add_class_group: { args: { schoolId: EntityId; name: string; numberOfStudents: number }; reply: SchoolView };
  assign_weekly_subject_requirement: {
    args: { schoolId: EntityId; classGroupId: EntityId; subjectId: EntityId; weeklySlots: number };
    reply: SchoolView;
  };
  set_subject_requirement_block_pattern: {
    args: { schoolId: EntityId; classGroupId: EntityId; subjectId: EntityId; blockPattern: BlockPattern };
    reply: SchoolView;
  };
  assign_teacher_to_class_group: {
    args: { schoolId: EntityId; classGroupId: EntityId; subjectId: EntityId; teacherId: EntityId };
    reply: SchoolView;
  };
  remove_teacher_from_class_group: { args: { schoolId: EntityId; classGroupId: EntityId; teacherId: EntityId }; reply: SchoolView };
  remove_teacher_from_class_group_subject: { args: { schoolId: EntityId; classGroupId: EntityId; subjectId: EntityId }; reply: SchoolView };
  assign_co_teacher_to_class_group: {
    args: { schoolId: EntityId; classGroupId: EntityId; subjectId: EntityId; coTeacherId: EntityId };
    reply: SchoolView;
  };
  remove_co_teacher_from_class_group: { args: { schoolId: EntityId; classGroupId: EntityId; subjectId: EntityId }; reply: SchoolView };
  copy_class_group_assignments: { args: { schoolId: EntityId; fromClassGroupId: EntityId; toClassGroupIds: EntityId[] }; reply: SchoolView };
  add_room: { args: { schoolId: EntityId; name: string; capacity: number; subjectIds: EntityId[] }; reply: SchoolView };
  add_time_slot: {
    args: { schoolId: EntityId; dayOfWeek: DayOfWeek; startTime: string; endTime: string; onCallTeachersRequired: number; kind: SlotKind };
    reply: SchoolView;
  };
  add_time_slot_to_days: {
    args: { schoolId: EntityId; days: DayOfWeek[]; startTime: string; endTime: string; onCallTeachersRequired: number; kind: SlotKind };
    reply: SchoolView;
  };
  copy_day_time_slots: { args: { schoolId: EntityId; fromDay: DayOfWeek; toDays: DayOfWeek[] }; reply: SchoolView };
  set_time_slot_on_call_teachers_required: { args: { schoolId: EntityId; timeSlotId: EntityId; onCallTeachersRequired: number }; reply: SchoolView };
  set_teacher_slot_avoidance: {
    args: { schoolId: EntityId; teacherId: EntityId; timeSlotId: EntityId; level: TeacherSlotAvoidanceLevel };
    reply: SchoolView;
  };
  clear_teacher_slot_avoidance: { args: { schoolId: EntityId; teacherId: EntityId; timeSlotId: EntityId }; reply: SchoolView };
  set_teacher_slot_avoidances: {
    args: { schoolId: EntityId; teacherId: EntityId; timeSlotIds: EntityId[]; level: TeacherSlotAvoidanceLevel | null };
    reply: SchoolView;
  };
  apply_roster_repair: { args: { schoolId: EntityId; repair: RosterRepair }; reply: SchoolView };
  pin_roster_slot: { args: { schoolId: EntityId; pin: RosterPin }; reply: SchoolView };
  pin_roster_slots: { args: { schoolId: EntityId; pins: RosterPin[] }; reply: SchoolView };
  unpin_roster_slot: { args: { schoolId: EntityId; pin: RosterPin }; reply: SchoolView };
  unpin_roster_slots: { args: { schoolId: EntityId; pins: RosterPin[] }; reply: SchoolView };
  clear_roster_pins: { args: { schoolId: EntityId }; reply: SchoolView };
  block_class_group_slot: { args: { schoolId: EntityId; classGroupId: EntityId; timeSlotId: EntityId }; reply: SchoolView };
  unblock_class_group_slot: { args: { schoolId: EntityId; classGroupId: EntityId; timeSlotId: EntityId }; reply: SchoolView };
  set_class_group_slot_blocks: { args: { schoolId: EntityId; classGroupId: EntityId; timeSlotIds: EntityId[]; blocked: boolean }; reply: SchoolView };
  remove_teacher: { args: { schoolId: EntityId; teacherId: EntityId }; reply: SchoolView };
  remove_class_group: { args: { schoolId: EntityId; classGroupId: EntityId }; reply: SchoolView };
  remove_room: { args: { schoolId: EntityId; roomId: EntityId }; reply: SchoolView };
  remove_time_slot: { args: { schoolId: EntityId; timeSlotId: EntityId }; reply: SchoolView };
  rename_teacher: { args: { schoolId: EntityId; teacherId: EntityId; newName: string }; reply: SchoolView };
  rename_class_group: { args: { schoolId: EntityId; classGroupId: EntityId; newName: string }; reply: SchoolView };
  rename_room: { args: { schoolId: EntityId; roomId: EntityId; newName: string }; reply: SchoolView };
  set_room_capacity: { args: { schoolId: EntityId; roomId: EntityId; capacity: number }; reply: SchoolView };
  set_room_subjects: { args: { schoolId: EntityId; roomId: EntityId; subjectIds: EntityId[] }; reply: SchoolView };
  set_teacher_id_card: { args: { schoolId: EntityId; teacherId: EntityId; idCard: string }; reply: SchoolView };
  set_class_group_size: { args: { schoolId: EntityId; classGroupId: EntityId; numberOfStudents: number }; reply: SchoolView };
  set_class_group_preferred_room: { args: { schoolId: EntityId; classGroupId: EntityId; roomId: EntityId | null }; reply: SchoolView };
  remove_weekly_subject_requirement: { args: { schoolId: EntityId; classGroupId: EntityId; subjectId: EntityId }; reply: SchoolView };
  clear_class_assignments: { args: { schoolId: EntityId }; reply: SchoolView };
  add_elective_block: {
    args: { schoolId: EntityId; name: string; subjectAssignments: ElectiveSubjectAssignment[]; participatingClassGroupIds: EntityId[]; weeklySlotsRequired: number };
    reply: SchoolView;
  };
  rename_elective_block: { args: { schoolId: EntityId; blockId: EntityId; newName: string }; reply: SchoolView };
  set_elective_block_subjects: {
    args: { schoolId: EntityId; blockId: EntityId; subjectAssignments: ElectiveSubjectAssignment[] };
    reply: SchoolView;
  };
  set_elective_block_participants: { args: { schoolId: EntityId; blockId: EntityId; participatingClassGroupIds: EntityId[] }; reply: SchoolView };
  set_elective_block_weekly_slots: { args: { schoolId: EntityId; blockId: EntityId; weeklySlotsRequired: number }; reply: SchoolView };
  set_elective_block_block_pattern: { args: { schoolId: EntityId; blockId: EntityId; blockPattern: BlockPattern }; reply: SchoolView };
  set_elective_block_subject_teacher: {
    args: { schoolId: EntityId; blockId: EntityId; subjectId: EntityId; teacherId: EntityId | null };
    reply: SchoolView;
  };
  assign_co_teacher_to_elective_subject: {
    args: { schoolId: EntityId; blockId: EntityId; subjectId: EntityId; coTeacherId: EntityId };
    reply: SchoolView;
  };
  remove_co_teacher_from_elective_subject: { args: { schoolId: EntityId; blockId: EntityId; subjectId: EntityId }; reply: SchoolView };
  remove_elective_block: { args: { schoolId: EntityId; blockId: EntityId }; reply: SchoolView };
  add_simultaneous_group: { args: { schoolId: EntityId; name: string; members: SimultaneousMember[] }; reply: SchoolView };
  rename_simultaneous_group: { args: { schoolId: EntityId; groupId: EntityId; newName: string }; reply: SchoolView };
  set_simultaneous_group_members: { args: { schoolId: EntityId; groupId: EntityId; members: SimultaneousMember[] }; reply: SchoolView };
  set_simultaneous_group_pattern: { args: { schoolId: EntityId; groupId: EntityId; blockPattern: BlockPattern }; reply: SchoolView };
  remove_simultaneous_group: { args: { schoolId: EntityId; groupId: EntityId }; reply: SchoolView };
  add_follows_group: {
    args: { schoolId: EntityId; name: string; before: FollowsMember; after: FollowsMember; allowBreak: boolean };
    reply: SchoolView;
  };
  rename_follows_group: { args: { schoolId: EntityId; groupId: EntityId; newName: string }; reply: SchoolView };
  set_follows_group_members: { args: { schoolId: EntityId; groupId: EntityId; before: FollowsMember; after: FollowsMember }; reply: SchoolView };
  set_follows_group_allow_break: { args: { schoolId: EntityId; groupId: EntityId; allowBreak: boolean }; reply: SchoolView };
  remove_follows_group: { args: { schoolId: EntityId; groupId: EntityId }; reply: SchoolView };
  set_rostering_objectives: { args: { schoolId: EntityId; objectives: RosteringObjectives }; reply: SchoolView };
  validate_roster: { args: { schoolId: EntityId }; reply: ValidationReport };
  run_optimizer: {
    args: { schoolId: EntityId; maxSeconds: number | null; onProgress: Channel; onActivity: Channel };
    reply: RosterSolution;
  };
  explore_roster_alternatives: { args: { schoolId: EntityId; maxSeconds: number }; reply: RosterAlternatives };
  stop_optimizer: { args: Record<string, never>; reply: null };
  get_optimizer_run: { args: Record<string, never>; reply: OptimizerRunInProgress | null };
  follow_optimizer_run: { args: { onProgress: Channel; onActivity: Channel }; reply: RosterSolution | null };
  get_saved_roster: { args: { schoolId: EntityId }; reply: RosterSolution | null };
  get_roster_at_version: { args: { schoolId: EntityId; version: number }; reply: RosterSolution | null };
  list_roster_results: { args: { schoolId: EntityId }; reply: RosterResultEntry[] };
  open_roster_version: { args: { schoolId: EntityId; version: number }; reply: RosterSolution | null };
  delete_roster_version: { args: { schoolId: EntityId; version: number }; reply: null };
  preview_roster_edit: { args: { schoolId: EntityId; version: number; edit: RosterEditCommand }; reply: RosterEditPreview };
  apply_roster_edit: { args: { schoolId: EntityId; version: number; edit: RosterEditCommand }; reply: RosterEditOutcome };
  clear_saved_roster: { args: { schoolId: EntityId }; reply: null };
  export_roster_pdfs: { args: { schoolId: EntityId; outputDir: string; labels: ExportLabels }; reply: ExportSummary };
  reveal_path: { args: { path: string }; reply: null };
}

export type CommandName = keyof Commands;
export type CommandArgs<Name extends CommandName> = Commands[Name]['args'];
export type CommandReply<Name extends CommandName> = Commands[Name]['reply'];

/**
 * Each command's argument keys in the order the client's method takes them as parameters
 * (`ApiClient` derives its methods from this table and `Commands`): every key of the command's
 * `args` once, which the types below check.
 */
export const COMMAND_ARGUMENT_ORDER = {
  list_schools: [],
  get_school: ['id'],
  list_school_events: ['schoolId', 'beforeVersion', 'limit'],
  describe_school_history: ['schoolId', 'beforeVersion', 'limit'],
  preview_school_version: ['schoolId', 'version'],
  revert_school_to: ['schoolId', 'targetVersion'],
  create_school: ['name'],
  copy_school: ['sourceId', 'newName'],
  rename_school: ['id', 'newName'],
  delete_school: ['id'],
  add_subject: ['schoolId', 'name'],
  create_subject: ['schoolId', 'name', 'code', 'color', 'departmentId'],
  rename_subject: ['schoolId', 'subjectId', 'newName'],
  remove_subject: ['schoolId', 'subjectId'],
  set_subject_color: ['schoolId', 'subjectId', 'color'],
  set_subject_code: ['schoolId', 'subjectId', 'code'],
  add_complementary_activity: ['schoolId', 'name'],
  create_complementary_activity: ['schoolId', 'name', 'code', 'color', 'weeklyHours', 'allTeachers', 'teacherIds', 'together', 'countsAsTeachingLoad'],
  rename_complementary_activity: ['schoolId', 'activityId', 'name'],
  set_complementary_activity_code: ['schoolId', 'activityId', 'code'],
  set_complementary_activity_color: ['schoolId', 'activityId', 'color'],
  set_complementary_activity_weekly_hours: ['schoolId', 'activityId', 'weeklyHours'],
  set_complementary_activity_participants: ['schoolId', 'activityId', 'allTeachers', 'teacherIds'],
  set_complementary_activity_scheduling: ['schoolId', 'activityId', 'together'],
  set_complementary_activity_counts_as_teaching_load: ['schoolId', 'activityId', 'countsAsTeachingLoad'],
  remove_complementary_activity: ['schoolId', 'activityId'],
  add_teacher: ['schoolId', 'idCard', 'fullName'],
  add_department: ['schoolId', 'name'],
  rename_department: ['schoolId', 'departmentId', 'newName'],
  remove_department: ['schoolId', 'departmentId'],
  set_subject_department: ['schoolId', 'subjectId', 'departmentId'],
  set_teacher_department: ['schoolId', 'teacherId', 'departmentId'],
  set_teacher_turn_on_call: ['schoolId', 'teacherId', 'turnId', 'count'],
  add_turn: ['schoolId', 'name'],
  rename_turn: ['schoolId', 'turnId', 'newName'],
  remove_turn: ['schoolId', 'turnId'],
  reorder_turns: ['schoolId', 'orderedIds'],
  set_time_slot_turn: ['schoolId', 'timeSlotId', 'turnId'],
  set_time_slots_turn: ['schoolId', 'timeSlotIds', 'turnId'],
  add_class_group: ['schoolId', 'name', 'numberOfStudents'],
  assign_weekly_subject_requirement: ['schoolId', 'classGroupId', 'subjectId', 'weeklySlots'],
  set_subject_requirement_block_pattern: ['schoolId', 'classGroupId', 'subjectId', 'blockPattern'],
  assign_teacher_to_class_group: ['schoolId', 'classGroupId', 'subjectId', 'teacherId'],
  remove_teacher_from_class_group: ['schoolId', 'classGroupId', 'teacherId'],
  remove_teacher_from_class_group_subject: ['schoolId', 'classGroupId', 'subjectId'],
  assign_co_teacher_to_class_group: ['schoolId', 'classGroupId', 'subjectId', 'coTeacherId'],
  remove_co_teacher_from_class_group: ['schoolId', 'classGroupId', 'subjectId'],
  copy_class_group_assignments: ['schoolId', 'fromClassGroupId', 'toClassGroupIds'],
  add_room: ['schoolId', 'name', 'capacity', 'subjectIds'],
  add_time_slot: ['schoolId', 'dayOfWeek', 'startTime', 'endTime', 'onCallTeachersRequired', 'kind'],
  add_time_slot_to_days: ['schoolId', 'days', 'startTime', 'endTime', 'onCallTeachersRequired', 'kind'],
  copy_day_time_slots: ['schoolId', 'fromDay', 'toDays'],
  set_time_slot_on_call_teachers_required: ['schoolId', 'timeSlotId', 'onCallTeachersRequired'],
  set_teacher_slot_avoidance: ['schoolId', 'teacherId', 'timeSlotId', 'level'],
  clear_teacher_slot_avoidance: ['schoolId', 'teacherId', 'timeSlotId'],
  set_teacher_slot_avoidances: ['schoolId', 'teacherId', 'timeSlotIds', 'level'],
  apply_roster_repair: ['schoolId', 'repair'],
  pin_roster_slot: ['schoolId', 'pin'],
  pin_roster_slots: ['schoolId', 'pins'],
  unpin_roster_slot: ['schoolId', 'pin'],
  unpin_roster_slots: ['schoolId', 'pins'],
  clear_roster_pins: ['schoolId'],
  block_class_group_slot: ['schoolId', 'classGroupId', 'timeSlotId'],
  unblock_class_group_slot: ['schoolId', 'classGroupId', 'timeSlotId'],
  set_class_group_slot_blocks: ['schoolId', 'classGroupId', 'timeSlotIds', 'blocked'],
  remove_teacher: ['schoolId', 'teacherId'],
  remove_class_group: ['schoolId', 'classGroupId'],
  remove_room: ['schoolId', 'roomId'],
  remove_time_slot: ['schoolId', 'timeSlotId'],
  rename_teacher: ['schoolId', 'teacherId', 'newName'],
  rename_class_group: ['schoolId', 'classGroupId', 'newName'],
  rename_room: ['schoolId', 'roomId', 'newName'],
  set_room_capacity: ['schoolId', 'roomId', 'capacity'],
  set_room_subjects: ['schoolId', 'roomId', 'subjectIds'],
  set_teacher_id_card: ['schoolId', 'teacherId', 'idCard'],
  set_class_group_size: ['schoolId', 'classGroupId', 'numberOfStudents'],
  set_class_group_preferred_room: ['schoolId', 'classGroupId', 'roomId'],
  remove_weekly_subject_requirement: ['schoolId', 'classGroupId', 'subjectId'],
  clear_class_assignments: ['schoolId'],
  add_elective_block: ['schoolId', 'name', 'subjectAssignments', 'participatingClassGroupIds', 'weeklySlotsRequired'],
  rename_elective_block: ['schoolId', 'blockId', 'newName'],
  set_elective_block_subjects: ['schoolId', 'blockId', 'subjectAssignments'],
  set_elective_block_participants: ['schoolId', 'blockId', 'participatingClassGroupIds'],
  set_elective_block_weekly_slots: ['schoolId', 'blockId', 'weeklySlotsRequired'],
  set_elective_block_block_pattern: ['schoolId', 'blockId', 'blockPattern'],
  set_elective_block_subject_teacher: ['schoolId', 'blockId', 'subjectId', 'teacherId'],
  assign_co_teacher_to_elective_subject: ['schoolId', 'blockId', 'subjectId', 'coTeacherId'],
  remove_co_teacher_from_elective_subject: ['schoolId', 'blockId', 'subjectId'],
  remove_elective_block: ['schoolId', 'blockId'],
  add_simultaneous_group: ['schoolId', 'name', 'members'],
  rename_simultaneous_group: ['schoolId', 'groupId', 'newName'],
  set_simultaneous_group_members: ['schoolId', 'groupId', 'members'],
  set_simultaneous_group_pattern: ['schoolId', 'groupId', 'blockPattern'],
  remove_simultaneous_group: ['schoolId', 'groupId'],
  add_follows_group: ['schoolId', 'name', 'before', 'after', 'allowBreak'],
  rename_follows_group: ['schoolId', 'groupId', 'newName'],
  set_follows_group_members: ['schoolId', 'groupId', 'before', 'after'],
  set_follows_group_allow_break: ['schoolId', 'groupId', 'allowBreak'],
  remove_follows_group: ['schoolId', 'groupId'],
  set_rostering_objectives: ['schoolId', 'objectives'],
  validate_roster: ['schoolId'],
  run_optimizer: ['schoolId', 'maxSeconds', 'onProgress', 'onActivity'],
  explore_roster_alternatives: ['schoolId', 'maxSeconds'],
  stop_optimizer: [],
  get_optimizer_run: [],
  follow_optimizer_run: ['onProgress', 'onActivity'],
  get_saved_roster: ['schoolId'],
  get_roster_at_version: ['schoolId', 'version'],
  list_roster_results: ['schoolId'],
  open_roster_version: ['schoolId', 'version'],
  delete_roster_version: ['schoolId', 'version'],
  preview_roster_edit: ['schoolId', 'version', 'edit'],
  apply_roster_edit: ['schoolId', 'version', 'edit'],
  clear_saved_roster: ['schoolId'],
  export_roster_pdfs: ['schoolId', 'outputDir', 'labels'],
  reveal_path: ['path'],
} as const satisfies { readonly [Name in CommandName]: readonly (keyof CommandArgs<Name>)[] };

export type ArgumentOrder<Name extends CommandName> = (typeof COMMAND_ARGUMENT_ORDER)[Name];

/** The keys of a command's `args` that its order leaves out: none (a key named here fails the type check). */
type UnorderedKeys = {
  [Name in CommandName]: string extends keyof CommandArgs<Name> ? never : Exclude<keyof CommandArgs<Name>, ArgumentOrder<Name>[number]>;
}[CommandName];
type NoKeyLeftOut<Keys extends never> = Keys;
export type EveryArgumentOrdered = NoKeyLeftOut<UnorderedKeys>;

/**
 * The budget in seconds that `ApiClient.runOptimizer` sends when its caller passes none (undefined).
 * The core itself reads an absent or null "maxSeconds" as no budget: a run then goes on until it
 * proves its roster best or is stopped, and passing null asks for exactly that.
 */
export const DEFAULT_BUDGET_SECS = 30;
