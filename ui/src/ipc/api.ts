import { DEFAULT_BUDGET_SECS, type CommandArgs, type CommandName, type CommandReply } from './commands';
import { pageTransport } from './pageTransport';
import { withChannels, type Transport } from './transport';
import type {
  BlockPattern,
  DayOfWeek,
  ElectiveSubjectAssignment,
  EntityId,
  ExportLabels,
  FollowsMember,
  OptimizerActivityEvent,
  RosterEditCommand,
  RosteringObjectives,
  RosterPin,
  RosterRepair,
  SimultaneousMember,
  SlotKind,
  SolutionProgressEvent,
  TeacherSlotAvoidanceLevel,
  ValidationReport,
} from './types';

export { pageTransport } from './pageTransport';

/** A report whose error list is missing reads as a report without errors. */
function validationReport(reply: ValidationReport | null): ValidationReport {
  const errors = reply?.errors;
  return { errors: Array.isArray(errors) ? errors : [] };
}

/** Drops the members passed as undefined; null stays and is sent as JSON null. */
function definedMembers(args: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(args)) if (value !== undefined) out[key] = value;
  return out;
}

/** One method per command of the core, named by the command in camelCase. */
export class ApiClient {
  constructor(private readonly transport: Transport) {}

  // The one place where a reply arrives: it takes the type that the command map gives it.
  private call<Name extends CommandName>(command: Name, args: CommandArgs<Name>): Promise<CommandReply<Name>> {
    return this.transport.invoke(command, definedMembers(args)) as Promise<CommandReply<Name>>;
  }

  listSchools() {
    return this.call('list_schools', {});
  }

  getSchool(id: EntityId) {
    return this.call('get_school', { id });
  }

  listSchoolEvents(schoolId: EntityId, beforeVersion?: number | null, limit?: number | null) {
    return this.call('list_school_events', { schoolId, beforeVersion, limit });
  }

  describeSchoolHistory(schoolId: EntityId, beforeVersion?: number | null, limit?: number | null) {
    return this.call('describe_school_history', { schoolId, beforeVersion, limit });
  }

  previewSchoolVersion(schoolId: EntityId, version: number) {
    return this.call('preview_school_version', { schoolId, version });
  }

  revertSchoolTo(schoolId: EntityId, targetVersion: number) {
    return this.call('revert_school_to', { schoolId, targetVersion });
  }

  createSchool(name: string) {
    return this.call('create_school', { name });
  }

  copySchool(sourceId: EntityId, newName: string) {
    return this.call('copy_school', { sourceId, newName });
  }

  renameSchool(id: EntityId, newName: string) {
    return this.call('rename_school', { id, newName });
  }

  deleteSchool(id: EntityId) {
    return this.call('delete_school', { id });
  }

  addSubject(schoolId: EntityId, name: string) {
    return this.call('add_subject', { schoolId, name });
  }

  createSubject(schoolId: EntityId, name: string, code: string | null, color: string, departmentId: EntityId | null) {
    return this.call('create_subject', { schoolId, name, code, color, departmentId });
  }

  renameSubject(schoolId: EntityId, subjectId: EntityId, newName: string) {
    return this.call('rename_subject', { schoolId, subjectId, newName });
  }

  removeSubject(schoolId: EntityId, subjectId: EntityId) {
    return this.call('remove_subject', { schoolId, subjectId });
  }

  setSubjectColor(schoolId: EntityId, subjectId: EntityId, color: string) {
    return this.call('set_subject_color', { schoolId, subjectId, color });
  }

  setSubjectCode(schoolId: EntityId, subjectId: EntityId, code: string) {
    return this.call('set_subject_code', { schoolId, subjectId, code });
  }

  addComplementaryActivity(schoolId: EntityId, name: string) {
    return this.call('add_complementary_activity', { schoolId, name });
  }

  createComplementaryActivity(schoolId: EntityId, name: string, code: string | null, color: string, weeklyHours: number, allTeachers: boolean, teacherIds: EntityId[], together: boolean, countsAsTeachingLoad: boolean) {
    return this.call('create_complementary_activity', { schoolId, name, code, color, weeklyHours, allTeachers, teacherIds, together, countsAsTeachingLoad });
  }

  renameComplementaryActivity(schoolId: EntityId, activityId: EntityId, name: string) {
    return this.call('rename_complementary_activity', { schoolId, activityId, name });
  }

  setComplementaryActivityCode(schoolId: EntityId, activityId: EntityId, code: string) {
    return this.call('set_complementary_activity_code', { schoolId, activityId, code });
  }

  setComplementaryActivityColor(schoolId: EntityId, activityId: EntityId, color: string) {
    return this.call('set_complementary_activity_color', { schoolId, activityId, color });
  }

  setComplementaryActivityWeeklyHours(schoolId: EntityId, activityId: EntityId, weeklyHours: number) {
    return this.call('set_complementary_activity_weekly_hours', { schoolId, activityId, weeklyHours });
  }

  setComplementaryActivityParticipants(schoolId: EntityId, activityId: EntityId, allTeachers: boolean, teacherIds: EntityId[]) {
    return this.call('set_complementary_activity_participants', { schoolId, activityId, allTeachers, teacherIds });
  }

  setComplementaryActivityScheduling(schoolId: EntityId, activityId: EntityId, together: boolean) {
    return this.call('set_complementary_activity_scheduling', { schoolId, activityId, together });
  }

  setComplementaryActivityCountsAsTeachingLoad(schoolId: EntityId, activityId: EntityId, countsAsTeachingLoad: boolean) {
    return this.call('set_complementary_activity_counts_as_teaching_load', { schoolId, activityId, countsAsTeachingLoad });
  }

  removeComplementaryActivity(schoolId: EntityId, activityId: EntityId) {
    return this.call('remove_complementary_activity', { schoolId, activityId });
  }

  addTeacher(schoolId: EntityId, idCard: string, fullName: string) {
    return this.call('add_teacher', { schoolId, idCard, fullName });
  }

  addDepartment(schoolId: EntityId, name: string) {
    return this.call('add_department', { schoolId, name });
  }

  renameDepartment(schoolId: EntityId, departmentId: EntityId, newName: string) {
    return this.call('rename_department', { schoolId, departmentId, newName });
  }

  removeDepartment(schoolId: EntityId, departmentId: EntityId) {
    return this.call('remove_department', { schoolId, departmentId });
  }

  setSubjectDepartment(schoolId: EntityId, subjectId: EntityId, departmentId: EntityId | null) {
    return this.call('set_subject_department', { schoolId, subjectId, departmentId });
  }

  setTeacherDepartment(schoolId: EntityId, teacherId: EntityId, departmentId: EntityId | null) {
    return this.call('set_teacher_department', { schoolId, teacherId, departmentId });
  }

  setTeacherTurnOnCall(schoolId: EntityId, teacherId: EntityId, turnId: EntityId, count: number) {
    return this.call('set_teacher_turn_on_call', { schoolId, teacherId, turnId, count });
  }

  addTurn(schoolId: EntityId, name: string) {
    return this.call('add_turn', { schoolId, name });
  }

  renameTurn(schoolId: EntityId, turnId: EntityId, newName: string) {
    return this.call('rename_turn', { schoolId, turnId, newName });
  }

  removeTurn(schoolId: EntityId, turnId: EntityId) {
    return this.call('remove_turn', { schoolId, turnId });
  }

  reorderTurns(schoolId: EntityId, orderedIds: EntityId[]) {
    return this.call('reorder_turns', { schoolId, orderedIds });
  }

  setTimeSlotTurn(schoolId: EntityId, timeSlotId: EntityId, turnId: EntityId | null) {
    return this.call('set_time_slot_turn', { schoolId, timeSlotId, turnId });
  }

  setTimeSlotsTurn(schoolId: EntityId, timeSlotIds: EntityId[], turnId: EntityId | null) {
    return this.call('set_time_slots_turn', { schoolId, timeSlotIds, turnId });
  }

  addClassGroup(schoolId: EntityId, name: string, numberOfStudents: number) {
    return this.call('add_class_group', { schoolId, name, numberOfStudents });
  }

  assignWeeklySubjectRequirement(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId, weeklySlots: number) {
    return this.call('assign_weekly_subject_requirement', { schoolId, classGroupId, subjectId, weeklySlots });
  }

  setSubjectRequirementBlockPattern(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId, blockPattern: BlockPattern) {
    return this.call('set_subject_requirement_block_pattern', { schoolId, classGroupId, subjectId, blockPattern });
  }

  assignTeacherToClassGroup(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId, teacherId: EntityId) {
    return this.call('assign_teacher_to_class_group', { schoolId, classGroupId, subjectId, teacherId });
  }

  removeTeacherFromClassGroup(schoolId: EntityId, classGroupId: EntityId, teacherId: EntityId) {
    return this.call('remove_teacher_from_class_group', { schoolId, classGroupId, teacherId });
  }

  removeTeacherFromClassGroupSubject(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId) {
    return this.call('remove_teacher_from_class_group_subject', { schoolId, classGroupId, subjectId });
  }

  assignCoTeacherToClassGroup(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId, coTeacherId: EntityId) {
    return this.call('assign_co_teacher_to_class_group', { schoolId, classGroupId, subjectId, coTeacherId });
  }

  removeCoTeacherFromClassGroup(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId) {
    return this.call('remove_co_teacher_from_class_group', { schoolId, classGroupId, subjectId });
  }

  copyClassGroupAssignments(schoolId: EntityId, fromClassGroupId: EntityId, toClassGroupIds: EntityId[]) {
    return this.call('copy_class_group_assignments', { schoolId, fromClassGroupId, toClassGroupIds });
  }

  addRoom(schoolId: EntityId, name: string, capacity: number, subjectIds: EntityId[]) {
    return this.call('add_room', { schoolId, name, capacity, subjectIds });
  }

  addTimeSlot(schoolId: EntityId, dayOfWeek: DayOfWeek, startTime: string, endTime: string, onCallTeachersRequired: number, kind: SlotKind) {
    return this.call('add_time_slot', { schoolId, dayOfWeek, startTime, endTime, onCallTeachersRequired, kind });
  }

  addTimeSlotToDays(schoolId: EntityId, days: DayOfWeek[], startTime: string, endTime: string, onCallTeachersRequired: number, kind: SlotKind) {
    return this.call('add_time_slot_to_days', { schoolId, days, startTime, endTime, onCallTeachersRequired, kind });
  }

  copyDayTimeSlots(schoolId: EntityId, fromDay: DayOfWeek, toDays: DayOfWeek[]) {
    return this.call('copy_day_time_slots', { schoolId, fromDay, toDays });
  }

  setTimeSlotOnCallTeachersRequired(schoolId: EntityId, timeSlotId: EntityId, onCallTeachersRequired: number) {
    return this.call('set_time_slot_on_call_teachers_required', { schoolId, timeSlotId, onCallTeachersRequired });
  }

  setTeacherSlotAvoidance(schoolId: EntityId, teacherId: EntityId, timeSlotId: EntityId, level: TeacherSlotAvoidanceLevel) {
    return this.call('set_teacher_slot_avoidance', { schoolId, teacherId, timeSlotId, level });
  }

  clearTeacherSlotAvoidance(schoolId: EntityId, teacherId: EntityId, timeSlotId: EntityId) {
    return this.call('clear_teacher_slot_avoidance', { schoolId, teacherId, timeSlotId });
  }

  setTeacherSlotAvoidances(schoolId: EntityId, teacherId: EntityId, timeSlotIds: EntityId[], level: TeacherSlotAvoidanceLevel | null) {
    return this.call('set_teacher_slot_avoidances', { schoolId, teacherId, timeSlotIds, level });
  }

  applyRosterRepair(schoolId: EntityId, repair: RosterRepair) {
    return this.call('apply_roster_repair', { schoolId, repair });
  }

  pinRosterSlot(schoolId: EntityId, pin: RosterPin) {
    return this.call('pin_roster_slot', { schoolId, pin });
  }

  pinRosterSlots(schoolId: EntityId, pins: RosterPin[]) {
    return this.call('pin_roster_slots', { schoolId, pins });
  }

  unpinRosterSlot(schoolId: EntityId, pin: RosterPin) {
    return this.call('unpin_roster_slot', { schoolId, pin });
  }

  unpinRosterSlots(schoolId: EntityId, pins: RosterPin[]) {
    return this.call('unpin_roster_slots', { schoolId, pins });
  }

  clearRosterPins(schoolId: EntityId) {
    return this.call('clear_roster_pins', { schoolId });
  }

  blockClassGroupSlot(schoolId: EntityId, classGroupId: EntityId, timeSlotId: EntityId) {
    return this.call('block_class_group_slot', { schoolId, classGroupId, timeSlotId });
  }

  unblockClassGroupSlot(schoolId: EntityId, classGroupId: EntityId, timeSlotId: EntityId) {
    return this.call('unblock_class_group_slot', { schoolId, classGroupId, timeSlotId });
  }

  setClassGroupSlotBlocks(schoolId: EntityId, classGroupId: EntityId, timeSlotIds: EntityId[], blocked: boolean) {
    return this.call('set_class_group_slot_blocks', { schoolId, classGroupId, timeSlotIds, blocked });
  }

  removeTeacher(schoolId: EntityId, teacherId: EntityId) {
    return this.call('remove_teacher', { schoolId, teacherId });
  }

  removeClassGroup(schoolId: EntityId, classGroupId: EntityId) {
    return this.call('remove_class_group', { schoolId, classGroupId });
  }

  removeRoom(schoolId: EntityId, roomId: EntityId) {
    return this.call('remove_room', { schoolId, roomId });
  }

  removeTimeSlot(schoolId: EntityId, timeSlotId: EntityId) {
    return this.call('remove_time_slot', { schoolId, timeSlotId });
  }

  renameTeacher(schoolId: EntityId, teacherId: EntityId, newName: string) {
    return this.call('rename_teacher', { schoolId, teacherId, newName });
  }

  renameClassGroup(schoolId: EntityId, classGroupId: EntityId, newName: string) {
    return this.call('rename_class_group', { schoolId, classGroupId, newName });
  }

  renameRoom(schoolId: EntityId, roomId: EntityId, newName: string) {
    return this.call('rename_room', { schoolId, roomId, newName });
  }

  setRoomCapacity(schoolId: EntityId, roomId: EntityId, capacity: number) {
    return this.call('set_room_capacity', { schoolId, roomId, capacity });
  }

  setRoomSubjects(schoolId: EntityId, roomId: EntityId, subjectIds: EntityId[]) {
    return this.call('set_room_subjects', { schoolId, roomId, subjectIds });
  }

  setTeacherIdCard(schoolId: EntityId, teacherId: EntityId, idCard: string) {
    return this.call('set_teacher_id_card', { schoolId, teacherId, idCard });
  }

  setClassGroupSize(schoolId: EntityId, classGroupId: EntityId, numberOfStudents: number) {
    return this.call('set_class_group_size', { schoolId, classGroupId, numberOfStudents });
  }

  setClassGroupPreferredRoom(schoolId: EntityId, classGroupId: EntityId, roomId: EntityId | null) {
    return this.call('set_class_group_preferred_room', { schoolId, classGroupId, roomId });
  }

  removeWeeklySubjectRequirement(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId) {
    return this.call('remove_weekly_subject_requirement', { schoolId, classGroupId, subjectId });
  }

  clearClassAssignments(schoolId: EntityId) {
    return this.call('clear_class_assignments', { schoolId });
  }

  addElectiveBlock(schoolId: EntityId, name: string, subjectAssignments: ElectiveSubjectAssignment[], participatingClassGroupIds: EntityId[], weeklySlotsRequired: number) {
    return this.call('add_elective_block', { schoolId, name, subjectAssignments, participatingClassGroupIds, weeklySlotsRequired });
  }

  renameElectiveBlock(schoolId: EntityId, blockId: EntityId, newName: string) {
    return this.call('rename_elective_block', { schoolId, blockId, newName });
  }

  setElectiveBlockSubjects(schoolId: EntityId, blockId: EntityId, subjectAssignments: ElectiveSubjectAssignment[]) {
    return this.call('set_elective_block_subjects', { schoolId, blockId, subjectAssignments });
  }

  setElectiveBlockParticipants(schoolId: EntityId, blockId: EntityId, participatingClassGroupIds: EntityId[]) {
    return this.call('set_elective_block_participants', { schoolId, blockId, participatingClassGroupIds });
  }

  setElectiveBlockWeeklySlots(schoolId: EntityId, blockId: EntityId, weeklySlotsRequired: number) {
    return this.call('set_elective_block_weekly_slots', { schoolId, blockId, weeklySlotsRequired });
  }

  setElectiveBlockBlockPattern(schoolId: EntityId, blockId: EntityId, blockPattern: BlockPattern) {
    return this.call('set_elective_block_block_pattern', { schoolId, blockId, blockPattern });
  }

  setElectiveBlockSubjectTeacher(schoolId: EntityId, blockId: EntityId, subjectId: EntityId, teacherId: EntityId | null) {
    return this.call('set_elective_block_subject_teacher', { schoolId, blockId, subjectId, teacherId });
  }

  assignCoTeacherToElectiveSubject(schoolId: EntityId, blockId: EntityId, subjectId: EntityId, coTeacherId: EntityId) {
    return this.call('assign_co_teacher_to_elective_subject', { schoolId, blockId, subjectId, coTeacherId });
  }

  removeCoTeacherFromElectiveSubject(schoolId: EntityId, blockId: EntityId, subjectId: EntityId) {
    return this.call('remove_co_teacher_from_elective_subject', { schoolId, blockId, subjectId });
  }

  removeElectiveBlock(schoolId: EntityId, blockId: EntityId) {
    return this.call('remove_elective_block', { schoolId, blockId });
  }

  addSimultaneousGroup(schoolId: EntityId, name: string, members: SimultaneousMember[]) {
    return this.call('add_simultaneous_group', { schoolId, name, members });
  }

  renameSimultaneousGroup(schoolId: EntityId, groupId: EntityId, newName: string) {
    return this.call('rename_simultaneous_group', { schoolId, groupId, newName });
  }

  setSimultaneousGroupMembers(schoolId: EntityId, groupId: EntityId, members: SimultaneousMember[]) {
    return this.call('set_simultaneous_group_members', { schoolId, groupId, members });
  }

  setSimultaneousGroupPattern(schoolId: EntityId, groupId: EntityId, blockPattern: BlockPattern) {
    return this.call('set_simultaneous_group_pattern', { schoolId, groupId, blockPattern });
  }

  removeSimultaneousGroup(schoolId: EntityId, groupId: EntityId) {
    return this.call('remove_simultaneous_group', { schoolId, groupId });
  }

  addFollowsGroup(schoolId: EntityId, name: string, before: FollowsMember, after: FollowsMember, allowBreak: boolean) {
    return this.call('add_follows_group', { schoolId, name, before, after, allowBreak });
  }

  renameFollowsGroup(schoolId: EntityId, groupId: EntityId, newName: string) {
    return this.call('rename_follows_group', { schoolId, groupId, newName });
  }

  setFollowsGroupMembers(schoolId: EntityId, groupId: EntityId, before: FollowsMember, after: FollowsMember) {
    return this.call('set_follows_group_members', { schoolId, groupId, before, after });
  }

  setFollowsGroupAllowBreak(schoolId: EntityId, groupId: EntityId, allowBreak: boolean) {
    return this.call('set_follows_group_allow_break', { schoolId, groupId, allowBreak });
  }

  removeFollowsGroup(schoolId: EntityId, groupId: EntityId) {
    return this.call('remove_follows_group', { schoolId, groupId });
  }

  setRosteringObjectives(schoolId: EntityId, objectives: RosteringObjectives) {
    return this.call('set_rostering_objectives', { schoolId, objectives });
  }

  validateRoster(schoolId: EntityId): Promise<ValidationReport> {
    return this.call('validate_roster', { schoolId }).then(validationReport);
  }

  runOptimizer(
    schoolId: EntityId,
    maxSeconds: number | null = DEFAULT_BUDGET_SECS,
    onProgress?: (event: SolutionProgressEvent) => void,
    onActivity?: (event: OptimizerActivityEvent) => void,
    onSent?: () => void,
  ) {
    return withChannels(this.transport, 2, ([progress, activity]) => {
      // Channel messages are the JSON the core sent on them, typed here where they arrive.
      if (onProgress) progress.onmessage = (m) => onProgress(m as SolutionProgressEvent);
      if (onActivity) activity.onmessage = (m) => onActivity(m as OptimizerActivityEvent);
      const reply = this.call('run_optimizer', { schoolId, maxSeconds, onProgress: progress, onActivity: activity });
      onSent?.();
      return reply;
    });
  }

  exploreRosterAlternatives(schoolId: EntityId, maxSeconds: number) {
    return this.call('explore_roster_alternatives', { schoolId, maxSeconds });
  }

  stopOptimizer() {
    return this.call('stop_optimizer', {});
  }

  getOptimizerRun() {
    return this.call('get_optimizer_run', {});
  }

  /** Follows the run in progress that another page started: its messages from now on and its answer; null when none runs. */
  followOptimizerRun(onProgress?: (event: SolutionProgressEvent) => void, onActivity?: (event: OptimizerActivityEvent) => void) {
    return withChannels(this.transport, 2, ([progress, activity]) => {
      if (onProgress) progress.onmessage = (m) => onProgress(m as SolutionProgressEvent);
      if (onActivity) activity.onmessage = (m) => onActivity(m as OptimizerActivityEvent);
      return this.call('follow_optimizer_run', { onProgress: progress, onActivity: activity });
    });
  }

  getSavedRoster(schoolId: EntityId) {
    return this.call('get_saved_roster', { schoolId });
  }

  getRosterAtVersion(schoolId: EntityId, version: number) {
    return this.call('get_roster_at_version', { schoolId, version });
  }

  listRosterResults(schoolId: EntityId) {
    return this.call('list_roster_results', { schoolId });
  }

  openRosterVersion(schoolId: EntityId, version: number) {
    return this.call('open_roster_version', { schoolId, version });
  }

  deleteRosterVersion(schoolId: EntityId, version: number) {
    return this.call('delete_roster_version', { schoolId, version });
  }

  previewRosterEdit(schoolId: EntityId, version: number, edit: RosterEditCommand) {
    return this.call('preview_roster_edit', { schoolId, version, edit });
  }

  applyRosterEdit(schoolId: EntityId, version: number, edit: RosterEditCommand) {
    return this.call('apply_roster_edit', { schoolId, version, edit });
  }

  clearSavedRoster(schoolId: EntityId) {
    return this.call('clear_saved_roster', { schoolId });
  }

  exportRosterPdfs(schoolId: EntityId, outputDir: string, labels: ExportLabels) {
    return this.call('export_roster_pdfs', { schoolId, outputDir, labels });
  }

  revealPath(path: string) {
    return this.call('reveal_path', { path });
  }
}

export const api = new ApiClient(pageTransport);
