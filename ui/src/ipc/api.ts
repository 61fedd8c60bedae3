import { defaultTransport, withChannels, type Transport } from './transport';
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
  OptimizerActivityEvent,
  RosterAlternatives,
  RosterEditCommand,
  RosterEditOutcome,
  RosterEditPreview,
  RosterPin,
  RosterRepair,
  RosterResultEntry,
  RosteringObjectives,
  RosterSolution,
  SchoolSummary,
  SchoolView,
  SimultaneousMember,
  SlotKind,
  SolutionProgressEvent,
  TeacherSlotAvoidanceLevel,
  ValidationReport,
} from './types';

/** Drops the members passed as undefined; null stays and is sent as JSON null. */
function definedMembers(args: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(args)) if (value !== undefined) out[key] = value;
  return out;
}

/** One method per command of the core, named by the command in camelCase. */
export class ApiClient {
  constructor(private readonly transport: Transport) {}

  private call<T>(command: string, args: Record<string, unknown>): Promise<T> {
    return this.transport.invoke(command, definedMembers(args)) as Promise<T>;
  }

  listSchools(): Promise<SchoolSummary[]> {
    return this.call<SchoolSummary[]>('list_schools', {});
  }

  getSchool(id: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('get_school', { id });
  }

  listSchoolEvents(schoolId: EntityId, beforeVersion?: number | null, limit?: number | null): Promise<HistoryEventList> {
    return this.call<HistoryEventList>('list_school_events', { schoolId, beforeVersion, limit });
  }

  describeSchoolHistory(schoolId: EntityId, beforeVersion?: number | null, limit?: number | null): Promise<HistoryPage> {
    return this.call<HistoryPage>('describe_school_history', { schoolId, beforeVersion, limit });
  }

  previewSchoolVersion(schoolId: EntityId, version: number): Promise<SchoolView> {
    return this.call<SchoolView>('preview_school_version', { schoolId, version });
  }

  revertSchoolTo(schoolId: EntityId, targetVersion: number): Promise<SchoolView> {
    return this.call<SchoolView>('revert_school_to', { schoolId, targetVersion });
  }

  createSchool(name: string): Promise<SchoolSummary> {
    return this.call<SchoolSummary>('create_school', { name });
  }

  copySchool(sourceId: EntityId, newName: string): Promise<SchoolSummary> {
    return this.call<SchoolSummary>('copy_school', { sourceId, newName });
  }

  renameSchool(id: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_school', { id, newName });
  }

  deleteSchool(id: EntityId): Promise<null> {
    return this.call<null>('delete_school', { id });
  }

  addSubject(schoolId: EntityId, name: string): Promise<SchoolView> {
    return this.call<SchoolView>('add_subject', { schoolId, name });
  }

  createSubject(schoolId: EntityId, name: string, code: string | null, color: string, departmentId: EntityId | null): Promise<SchoolView> {
    return this.call<SchoolView>('create_subject', { schoolId, name, code, color, departmentId });
  }

  renameSubject(schoolId: EntityId, subjectId: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_subject', { schoolId, subjectId, newName });
  }

  removeSubject(schoolId: EntityId, subjectId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_subject', { schoolId, subjectId });
  }

  setSubjectColor(schoolId: EntityId, subjectId: EntityId, color: string): Promise<SchoolView> {
    return this.call<SchoolView>('set_subject_color', { schoolId, subjectId, color });
  }

  setSubjectCode(schoolId: EntityId, subjectId: EntityId, code: string): Promise<SchoolView> {
    return this.call<SchoolView>('set_subject_code', { schoolId, subjectId, code });
  }

  addComplementaryActivity(schoolId: EntityId, name: string): Promise<SchoolView> {
    return this.call<SchoolView>('add_complementary_activity', { schoolId, name });
  }

  createComplementaryActivity(schoolId: EntityId, name: string, code: string | null, color: string, weeklyHours: number, allTeachers: boolean, teacherIds: EntityId[], together: boolean, countsAsTeachingLoad: boolean): Promise<SchoolView> {
    return this.call<SchoolView>('create_complementary_activity', { schoolId, name, code, color, weeklyHours, allTeachers, teacherIds, together, countsAsTeachingLoad });
  }

  renameComplementaryActivity(schoolId: EntityId, activityId: EntityId, name: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_complementary_activity', { schoolId, activityId, name });
  }

  setComplementaryActivityCode(schoolId: EntityId, activityId: EntityId, code: string): Promise<SchoolView> {
    return this.call<SchoolView>('set_complementary_activity_code', { schoolId, activityId, code });
  }

  setComplementaryActivityColor(schoolId: EntityId, activityId: EntityId, color: string): Promise<SchoolView> {
    return this.call<SchoolView>('set_complementary_activity_color', { schoolId, activityId, color });
  }

  setComplementaryActivityWeeklyHours(schoolId: EntityId, activityId: EntityId, weeklyHours: number): Promise<SchoolView> {
    return this.call<SchoolView>('set_complementary_activity_weekly_hours', { schoolId, activityId, weeklyHours });
  }

  setComplementaryActivityParticipants(schoolId: EntityId, activityId: EntityId, allTeachers: boolean, teacherIds: EntityId[]): Promise<SchoolView> {
    return this.call<SchoolView>('set_complementary_activity_participants', { schoolId, activityId, allTeachers, teacherIds });
  }

  setComplementaryActivityScheduling(schoolId: EntityId, activityId: EntityId, together: boolean): Promise<SchoolView> {
    return this.call<SchoolView>('set_complementary_activity_scheduling', { schoolId, activityId, together });
  }

  setComplementaryActivityCountsAsTeachingLoad(schoolId: EntityId, activityId: EntityId, countsAsTeachingLoad: boolean): Promise<SchoolView> {
    return this.call<SchoolView>('set_complementary_activity_counts_as_teaching_load', { schoolId, activityId, countsAsTeachingLoad });
  }

  removeComplementaryActivity(schoolId: EntityId, activityId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_complementary_activity', { schoolId, activityId });
  }

  addTeacher(schoolId: EntityId, idCard: string, fullName: string): Promise<SchoolView> {
    return this.call<SchoolView>('add_teacher', { schoolId, idCard, fullName });
  }

  addDepartment(schoolId: EntityId, name: string): Promise<SchoolView> {
    return this.call<SchoolView>('add_department', { schoolId, name });
  }

  renameDepartment(schoolId: EntityId, departmentId: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_department', { schoolId, departmentId, newName });
  }

  removeDepartment(schoolId: EntityId, departmentId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_department', { schoolId, departmentId });
  }

  setSubjectDepartment(schoolId: EntityId, subjectId: EntityId, departmentId: EntityId | null): Promise<SchoolView> {
    return this.call<SchoolView>('set_subject_department', { schoolId, subjectId, departmentId });
  }

  setTeacherDepartment(schoolId: EntityId, teacherId: EntityId, departmentId: EntityId | null): Promise<SchoolView> {
    return this.call<SchoolView>('set_teacher_department', { schoolId, teacherId, departmentId });
  }

  setTeacherTurnOnCall(schoolId: EntityId, teacherId: EntityId, turnId: EntityId, count: number): Promise<SchoolView> {
    return this.call<SchoolView>('set_teacher_turn_on_call', { schoolId, teacherId, turnId, count });
  }

  addTurn(schoolId: EntityId, name: string): Promise<SchoolView> {
    return this.call<SchoolView>('add_turn', { schoolId, name });
  }

  renameTurn(schoolId: EntityId, turnId: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_turn', { schoolId, turnId, newName });
  }

  removeTurn(schoolId: EntityId, turnId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_turn', { schoolId, turnId });
  }

  reorderTurns(schoolId: EntityId, orderedIds: EntityId[]): Promise<SchoolView> {
    return this.call<SchoolView>('reorder_turns', { schoolId, orderedIds });
  }

  setTimeSlotTurn(schoolId: EntityId, timeSlotId: EntityId, turnId: EntityId | null): Promise<SchoolView> {
    return this.call<SchoolView>('set_time_slot_turn', { schoolId, timeSlotId, turnId });
  }

  setTimeSlotsTurn(schoolId: EntityId, timeSlotIds: EntityId[], turnId: EntityId | null): Promise<SchoolView> {
    return this.call<SchoolView>('set_time_slots_turn', { schoolId, timeSlotIds, turnId });
  }

  addClassGroup(schoolId: EntityId, name: string, numberOfStudents: number): Promise<SchoolView> {
    return this.call<SchoolView>('add_class_group', { schoolId, name, numberOfStudents });
  }

  assignWeeklySubjectRequirement(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId, weeklySlots: number): Promise<SchoolView> {
    return this.call<SchoolView>('assign_weekly_subject_requirement', { schoolId, classGroupId, subjectId, weeklySlots });
  }

  setSubjectRequirementBlockPattern(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId, blockPattern: BlockPattern): Promise<SchoolView> {
    return this.call<SchoolView>('set_subject_requirement_block_pattern', { schoolId, classGroupId, subjectId, blockPattern });
  }

  assignTeacherToClassGroup(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId, teacherId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('assign_teacher_to_class_group', { schoolId, classGroupId, subjectId, teacherId });
  }

  removeTeacherFromClassGroup(schoolId: EntityId, classGroupId: EntityId, teacherId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_teacher_from_class_group', { schoolId, classGroupId, teacherId });
  }

  removeTeacherFromClassGroupSubject(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_teacher_from_class_group_subject', { schoolId, classGroupId, subjectId });
  }

  assignCoTeacherToClassGroup(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId, coTeacherId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('assign_co_teacher_to_class_group', { schoolId, classGroupId, subjectId, coTeacherId });
  }

  removeCoTeacherFromClassGroup(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_co_teacher_from_class_group', { schoolId, classGroupId, subjectId });
  }

  copyClassGroupAssignments(schoolId: EntityId, fromClassGroupId: EntityId, toClassGroupIds: EntityId[]): Promise<SchoolView> {
    return this.call<SchoolView>('copy_class_group_assignments', { schoolId, fromClassGroupId, toClassGroupIds });
  }

  addRoom(schoolId: EntityId, name: string, capacity: number, subjectIds: EntityId[]): Promise<SchoolView> {
    return this.call<SchoolView>('add_room', { schoolId, name, capacity, subjectIds });
  }

  addTimeSlot(schoolId: EntityId, dayOfWeek: DayOfWeek, startTime: string, endTime: string, onCallTeachersRequired: number, kind: SlotKind): Promise<SchoolView> {
    return this.call<SchoolView>('add_time_slot', { schoolId, dayOfWeek, startTime, endTime, onCallTeachersRequired, kind });
  }

  addTimeSlotToDays(schoolId: EntityId, days: DayOfWeek[], startTime: string, endTime: string, onCallTeachersRequired: number, kind: SlotKind): Promise<SchoolView> {
    return this.call<SchoolView>('add_time_slot_to_days', { schoolId, days, startTime, endTime, onCallTeachersRequired, kind });
  }

  copyDayTimeSlots(schoolId: EntityId, fromDay: DayOfWeek, toDays: DayOfWeek[]): Promise<SchoolView> {
    return this.call<SchoolView>('copy_day_time_slots', { schoolId, fromDay, toDays });
  }

  setTimeSlotOnCallTeachersRequired(schoolId: EntityId, timeSlotId: EntityId, onCallTeachersRequired: number): Promise<SchoolView> {
    return this.call<SchoolView>('set_time_slot_on_call_teachers_required', { schoolId, timeSlotId, onCallTeachersRequired });
  }

  setTeacherSlotAvoidance(schoolId: EntityId, teacherId: EntityId, timeSlotId: EntityId, level: TeacherSlotAvoidanceLevel): Promise<SchoolView> {
    return this.call<SchoolView>('set_teacher_slot_avoidance', { schoolId, teacherId, timeSlotId, level });
  }

  clearTeacherSlotAvoidance(schoolId: EntityId, teacherId: EntityId, timeSlotId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('clear_teacher_slot_avoidance', { schoolId, teacherId, timeSlotId });
  }

  setTeacherSlotAvoidances(schoolId: EntityId, teacherId: EntityId, timeSlotIds: EntityId[], level: TeacherSlotAvoidanceLevel | null): Promise<SchoolView> {
    return this.call<SchoolView>('set_teacher_slot_avoidances', { schoolId, teacherId, timeSlotIds, level });
  }

  applyRosterRepair(schoolId: EntityId, repair: RosterRepair): Promise<SchoolView> {
    return this.call<SchoolView>('apply_roster_repair', { schoolId, repair });
  }

  pinRosterSlots(schoolId: EntityId, pins: RosterPin[]): Promise<SchoolView> {
    return this.call<SchoolView>('pin_roster_slots', { schoolId, pins });
  }

  unpinRosterSlots(schoolId: EntityId, pins: RosterPin[]): Promise<SchoolView> {
    return this.call<SchoolView>('unpin_roster_slots', { schoolId, pins });
  }

  clearRosterPins(schoolId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('clear_roster_pins', { schoolId });
  }

  blockClassGroupSlot(schoolId: EntityId, classGroupId: EntityId, timeSlotId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('block_class_group_slot', { schoolId, classGroupId, timeSlotId });
  }

  unblockClassGroupSlot(schoolId: EntityId, classGroupId: EntityId, timeSlotId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('unblock_class_group_slot', { schoolId, classGroupId, timeSlotId });
  }

  setClassGroupSlotBlocks(schoolId: EntityId, classGroupId: EntityId, timeSlotIds: EntityId[], blocked: boolean): Promise<SchoolView> {
    return this.call<SchoolView>('set_class_group_slot_blocks', { schoolId, classGroupId, timeSlotIds, blocked });
  }

  removeTeacher(schoolId: EntityId, teacherId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_teacher', { schoolId, teacherId });
  }

  removeClassGroup(schoolId: EntityId, classGroupId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_class_group', { schoolId, classGroupId });
  }

  removeRoom(schoolId: EntityId, roomId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_room', { schoolId, roomId });
  }

  removeTimeSlot(schoolId: EntityId, timeSlotId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_time_slot', { schoolId, timeSlotId });
  }

  renameTeacher(schoolId: EntityId, teacherId: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_teacher', { schoolId, teacherId, newName });
  }

  renameClassGroup(schoolId: EntityId, classGroupId: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_class_group', { schoolId, classGroupId, newName });
  }

  renameRoom(schoolId: EntityId, roomId: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_room', { schoolId, roomId, newName });
  }

  setRoomCapacity(schoolId: EntityId, roomId: EntityId, capacity: number): Promise<SchoolView> {
    return this.call<SchoolView>('set_room_capacity', { schoolId, roomId, capacity });
  }

  setRoomSubjects(schoolId: EntityId, roomId: EntityId, subjectIds: EntityId[]): Promise<SchoolView> {
    return this.call<SchoolView>('set_room_subjects', { schoolId, roomId, subjectIds });
  }

  setTeacherIdCard(schoolId: EntityId, teacherId: EntityId, idCard: string): Promise<SchoolView> {
    return this.call<SchoolView>('set_teacher_id_card', { schoolId, teacherId, idCard });
  }

  setClassGroupSize(schoolId: EntityId, classGroupId: EntityId, numberOfStudents: number): Promise<SchoolView> {
    return this.call<SchoolView>('set_class_group_size', { schoolId, classGroupId, numberOfStudents });
  }

  setClassGroupPreferredRoom(schoolId: EntityId, classGroupId: EntityId, roomId: EntityId | null): Promise<SchoolView> {
    return this.call<SchoolView>('set_class_group_preferred_room', { schoolId, classGroupId, roomId });
  }

  removeWeeklySubjectRequirement(schoolId: EntityId, classGroupId: EntityId, subjectId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_weekly_subject_requirement', { schoolId, classGroupId, subjectId });
  }

  clearClassAssignments(schoolId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('clear_class_assignments', { schoolId });
  }

  addElectiveBlock(schoolId: EntityId, name: string, subjectAssignments: ElectiveSubjectAssignment[], participatingClassGroupIds: EntityId[], weeklySlotsRequired: number): Promise<SchoolView> {
    return this.call<SchoolView>('add_elective_block', { schoolId, name, subjectAssignments, participatingClassGroupIds, weeklySlotsRequired });
  }

  renameElectiveBlock(schoolId: EntityId, blockId: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_elective_block', { schoolId, blockId, newName });
  }

  setElectiveBlockSubjects(schoolId: EntityId, blockId: EntityId, subjectAssignments: ElectiveSubjectAssignment[]): Promise<SchoolView> {
    return this.call<SchoolView>('set_elective_block_subjects', { schoolId, blockId, subjectAssignments });
  }

  setElectiveBlockParticipants(schoolId: EntityId, blockId: EntityId, participatingClassGroupIds: EntityId[]): Promise<SchoolView> {
    return this.call<SchoolView>('set_elective_block_participants', { schoolId, blockId, participatingClassGroupIds });
  }

  setElectiveBlockWeeklySlots(schoolId: EntityId, blockId: EntityId, weeklySlotsRequired: number): Promise<SchoolView> {
    return this.call<SchoolView>('set_elective_block_weekly_slots', { schoolId, blockId, weeklySlotsRequired });
  }

  setElectiveBlockBlockPattern(schoolId: EntityId, blockId: EntityId, blockPattern: BlockPattern): Promise<SchoolView> {
    return this.call<SchoolView>('set_elective_block_block_pattern', { schoolId, blockId, blockPattern });
  }

  setElectiveBlockSubjectTeacher(schoolId: EntityId, blockId: EntityId, subjectId: EntityId, teacherId: EntityId | null): Promise<SchoolView> {
    return this.call<SchoolView>('set_elective_block_subject_teacher', { schoolId, blockId, subjectId, teacherId });
  }

  assignCoTeacherToElectiveSubject(schoolId: EntityId, blockId: EntityId, subjectId: EntityId, coTeacherId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('assign_co_teacher_to_elective_subject', { schoolId, blockId, subjectId, coTeacherId });
  }

  removeCoTeacherFromElectiveSubject(schoolId: EntityId, blockId: EntityId, subjectId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_co_teacher_from_elective_subject', { schoolId, blockId, subjectId });
  }

  removeElectiveBlock(schoolId: EntityId, blockId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_elective_block', { schoolId, blockId });
  }

  addSimultaneousGroup(schoolId: EntityId, name: string, members: SimultaneousMember[]): Promise<SchoolView> {
    return this.call<SchoolView>('add_simultaneous_group', { schoolId, name, members });
  }

  renameSimultaneousGroup(schoolId: EntityId, groupId: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_simultaneous_group', { schoolId, groupId, newName });
  }

  setSimultaneousGroupMembers(schoolId: EntityId, groupId: EntityId, members: SimultaneousMember[]): Promise<SchoolView> {
    return this.call<SchoolView>('set_simultaneous_group_members', { schoolId, groupId, members });
  }

  setSimultaneousGroupPattern(schoolId: EntityId, groupId: EntityId, blockPattern: BlockPattern): Promise<SchoolView> {
    return this.call<SchoolView>('set_simultaneous_group_pattern', { schoolId, groupId, blockPattern });
  }

  removeSimultaneousGroup(schoolId: EntityId, groupId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_simultaneous_group', { schoolId, groupId });
  }

  addFollowsGroup(schoolId: EntityId, name: string, before: FollowsMember, after: FollowsMember, allowBreak: boolean): Promise<SchoolView> {
    return this.call<SchoolView>('add_follows_group', { schoolId, name, before, after, allowBreak });
  }

  renameFollowsGroup(schoolId: EntityId, groupId: EntityId, newName: string): Promise<SchoolView> {
    return this.call<SchoolView>('rename_follows_group', { schoolId, groupId, newName });
  }

  setFollowsGroupMembers(schoolId: EntityId, groupId: EntityId, before: FollowsMember, after: FollowsMember): Promise<SchoolView> {
    return this.call<SchoolView>('set_follows_group_members', { schoolId, groupId, before, after });
  }

  setFollowsGroupAllowBreak(schoolId: EntityId, groupId: EntityId, allowBreak: boolean): Promise<SchoolView> {
    return this.call<SchoolView>('set_follows_group_allow_break', { schoolId, groupId, allowBreak });
  }

  removeFollowsGroup(schoolId: EntityId, groupId: EntityId): Promise<SchoolView> {
    return this.call<SchoolView>('remove_follows_group', { schoolId, groupId });
  }

  setRosteringObjectives(schoolId: EntityId, objectives: RosteringObjectives): Promise<SchoolView> {
    return this.call<SchoolView>('set_rostering_objectives', { schoolId, objectives });
  }

  validateRoster(schoolId: EntityId): Promise<ValidationReport> {
    return this.call<ValidationReport>('validate_roster', { schoolId });
  }

  runOptimizer(
    schoolId: EntityId,
    maxSeconds: number | null = 30,
    onProgress?: (event: SolutionProgressEvent) => void,
    onActivity?: (event: OptimizerActivityEvent) => void,
    onSent?: () => void,
  ): Promise<RosterSolution> {
    return withChannels(this.transport, 2, ([progress, activity]) => {
      if (onProgress) progress.onmessage = (m) => onProgress(m as SolutionProgressEvent);
      if (onActivity) activity.onmessage = (m) => onActivity(m as OptimizerActivityEvent);
      const reply = this.call<RosterSolution>('run_optimizer', { schoolId, maxSeconds, onProgress: progress, onActivity: activity });
      onSent?.();
      return reply;
    });
  }

  exploreRosterAlternatives(schoolId: EntityId, maxSeconds: number): Promise<RosterAlternatives> {
    return this.call<RosterAlternatives>('explore_roster_alternatives', { schoolId, maxSeconds });
  }

  stopOptimizer(): Promise<boolean> {
    return this.call<boolean>('stop_optimizer', {});
  }

  getSavedRoster(schoolId: EntityId): Promise<RosterSolution | null> {
    return this.call<RosterSolution | null>('get_saved_roster', { schoolId });
  }

  getRosterAtVersion(schoolId: EntityId, version: number): Promise<RosterSolution | null> {
    return this.call<RosterSolution | null>('get_roster_at_version', { schoolId, version });
  }

  listRosterResults(schoolId: EntityId): Promise<RosterResultEntry[]> {
    return this.call<RosterResultEntry[]>('list_roster_results', { schoolId });
  }

  openRosterVersion(schoolId: EntityId, version: number): Promise<RosterSolution | null> {
    return this.call<RosterSolution | null>('open_roster_version', { schoolId, version });
  }

  deleteRosterVersion(schoolId: EntityId, version: number): Promise<null> {
    return this.call<null>('delete_roster_version', { schoolId, version });
  }

  previewRosterEdit(schoolId: EntityId, version: number, edit: RosterEditCommand): Promise<RosterEditPreview> {
    return this.call<RosterEditPreview>('preview_roster_edit', { schoolId, version, edit });
  }

  applyRosterEdit(schoolId: EntityId, version: number, edit: RosterEditCommand): Promise<RosterEditOutcome> {
    return this.call<RosterEditOutcome>('apply_roster_edit', { schoolId, version, edit });
  }

  clearSavedRoster(schoolId: EntityId): Promise<null> {
    return this.call<null>('clear_saved_roster', { schoolId });
  }

  exportRosterPdfs(schoolId: EntityId, outputDir: string, labels: ExportLabels): Promise<ExportSummary> {
    return this.call<ExportSummary>('export_roster_pdfs', { schoolId, outputDir, labels });
  }

  revealPath(path: string): Promise<null> {
    return this.call<null>('reveal_path', { path });
  }
}

/** The transport this page picked at start: the desktop bridge or the loopback server. */
export const pageTransport = defaultTransport();

export const api = new ApiClient(pageTransport);
