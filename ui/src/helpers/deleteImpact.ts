import type { Translate, TextKey } from '../i18n/language';
import type { ElectiveBlockView, GroupMember, SchoolView, SimultaneousGroupView } from '../ipc/types';

type Keep = (member: GroupMember) => boolean;

function lostSimultaneous(school: SchoolView, keep: Keep): number {
  return school.simultaneousGroups.filter((group) => group.members.filter(keep).length < 2).length;
}

function lostFollows(school: SchoolView, keep: Keep): number {
  return school.followsGroups.filter((group) => !keep(group.before) || !keep(group.after)).length;
}

class ImpactLines {
  readonly lines: string[] = [];
  constructor(private readonly t: Translate) {}

  count(key: TextKey, count: number): this {
    if (count > 0) this.lines.push(this.t(key, { count }));
    return this;
  }

  groups(school: SchoolView, keep: Keep): string[] {
    return this.count('deleteImpact.simultaneousDeleted', lostSimultaneous(school, keep))
      .count('deleteImpact.followsDeleted', lostFollows(school, keep)).lines;
  }
}

export function subjectDeleteImpact(school: SchoolView, subjectId: string, t: Translate): string[] {
  const requirements = school.classGroups.reduce(
    (n, group) => n + group.weeklySubjectRequirements.filter((r) => r.subjectId === subjectId).length,
    0,
  );
  const affected = school.electives.filter((block) => block.subjectAssignments.some((a) => a.subjectId === subjectId));
  const emptied = new Set(
    affected.filter((block) => block.subjectAssignments.every((a) => a.subjectId === subjectId)).map((b) => b.id),
  );
  const keep: Keep = (m) => (m.kind === 'requirement' ? m.subjectId !== subjectId : !emptied.has(m.blockId));
  return new ImpactLines(t)
    .count('deleteImpact.subjectRequirements', requirements)
    .count('deleteImpact.subjectElectives', affected.length)
    .count('deleteImpact.electivesDeleted', emptied.size)
    .groups(school, keep);
}

export function teacherDeleteImpact(school: SchoolView, teacherId: string, t: Translate): string[] {
  const teaches = (a: { teacherId: string | null; coTeacherId: string | null }) =>
    a.teacherId === teacherId || a.coTeacherId === teacherId;
  const assignments =
    school.classGroups.reduce((n, group) => n + group.weeklySubjectRequirements.filter(teaches).length, 0) +
    school.electives.reduce((n, block) => n + block.subjectAssignments.filter(teaches).length, 0);
  const avoidances = school.teacherSlotAvoidances.filter((a) => a.teacherId === teacherId).length;
  return new ImpactLines(t)
    .count('deleteImpact.teacherAssignments', assignments)
    .count('deleteImpact.teacherAvoidances', avoidances).lines;
}

export function departmentDeleteImpact(school: SchoolView, departmentId: string, t: Translate): string[] {
  return new ImpactLines(t)
    .count('deleteImpact.departmentSubjects', school.subjects.filter((s) => s.departmentId === departmentId).length)
    .count('deleteImpact.departmentTeachers', school.teachers.filter((s) => s.departmentId === departmentId).length).lines;
}

export function classGroupDeleteImpact(school: SchoolView, classGroupId: string, t: Translate): string[] {
  const group = school.classGroups.find((g) => g.id === classGroupId);
  const affected = school.electives.filter((block) => block.participatingClassGroupIds.includes(classGroupId));
  const emptied = new Set(affected.filter((block) => block.participatingClassGroupIds.length === 1).map((b) => b.id));
  const keep: Keep = (m) => (m.kind === 'requirement' ? m.classGroupId !== classGroupId : !emptied.has(m.blockId));
  return new ImpactLines(t)
    .count('deleteImpact.classRequirements', group?.weeklySubjectRequirements.length ?? 0)
    .count('deleteImpact.subjectElectives', affected.length)
    .count('deleteImpact.electivesDeleted', emptied.size)
    .groups(school, keep);
}

export function timeSlotDeleteImpact(school: SchoolView, timeSlotId: string, t: Translate): string[] {
  return new ImpactLines(t)
    .count('deleteImpact.timeSlotAvoidances', school.teacherSlotAvoidances.filter((a) => a.timeSlotId === timeSlotId).length)
    .count('deleteImpact.timeSlotBlocks', school.classGroupSlotBlocks.filter((b) => b.timeSlotId === timeSlotId).length).lines;
}

function withoutBlock(blockId: string): Keep {
  return (m) => m.kind !== 'electiveBlock' || m.blockId !== blockId;
}

export function electiveBlockDeleteImpact(school: SchoolView, blockId: string, t: Translate): string[] {
  return new ImpactLines(t).groups(school, withoutBlock(blockId));
}

export function requirementDeleteImpact(school: SchoolView, classGroupId: string, subjectId: string, t: Translate): string[] {
  const keep: Keep = (m) => m.kind !== 'requirement' || m.classGroupId !== classGroupId || m.subjectId !== subjectId;
  return new ImpactLines(t).groups(school, keep);
}

export function electiveSubjectRemovalImpact(
  school: SchoolView,
  block: ElectiveBlockView,
  subjectId: string,
  t: Translate,
): string[] {
  if (!block.subjectAssignments.every((a) => a.subjectId === subjectId)) return [];
  return [t('deleteImpact.electiveBlockCleared'), ...new ImpactLines(t).groups(school, withoutBlock(block.id))];
}

export function simultaneousMemberRemovalImpact(group: SimultaneousGroupView, t: Translate): string[] {
  return group.members.length <= 2 ? [t('deleteImpact.simultaneousGroupCleared')] : [];
}
