import type { ComplementaryScheduling, SchoolView, TeacherView } from '../../ipc/types';
import { participantIds } from './teacherFigures';

export type CoordinationReason =
  | 'classCoTeaching'
  | 'electiveCoTeaching'
  | 'electiveBlock'
  | 'complementaryTogether'
  | 'complementaryActivity';

export interface CoordinationLink {
  teacherId: string;
  teacherName: string;
  reason: CoordinationReason;
  context: string;
}

export type Role = 'primary' | 'co';

interface SubjectFacts {
  subjectId: string;
  subjectName: string;
  subjectCode: string;
  subjectColor: string;
}

export interface ClassWorkloadItem extends SubjectFacts {
  id: string;
  classGroupId: string;
  classGroupName: string;
  weeklySlots: number;
  role: Role;
  coordination: CoordinationLink[];
}

export interface ElectiveWorkloadItem extends SubjectFacts {
  id: string;
  blockId: string;
  blockName: string;
  participatingClassGroupNames: string[];
  weeklySlots: number;
  role: Role;
  coordination: CoordinationLink[];
}

export interface ComplementaryWorkloadItem {
  id: string;
  name: string;
  code: string;
  color: string;
  weeklySlots: number;
  scheduling: ComplementaryScheduling;
  countsAsTeaching: boolean;
  allTeachers: boolean;
  participantCount: number;
  coordination: CoordinationLink[];
}

export interface TeacherWorkload {
  teacher: TeacherView;
  classAssignments: ClassWorkloadItem[];
  electiveAssignments: ElectiveWorkloadItem[];
  complementaries: ComplementaryWorkloadItem[];
  classSlots: number;
  electiveSlots: number;
  lessonSlots: number;
  onCallSlots: number;
  teachingComplementarySlots: number;
  nonTeachingComplementarySlots: number;
  complementarySlots: number;
  teachingSlots: number;
  totalSlots: number;
}

export const FALLBACK_SUBJECT_COLOR = '#2f4ea8';
const collator = new Intl.Collator();
const sum = (items: readonly { weeklySlots: number }[]) => items.reduce((n, item) => n + item.weeklySlots, 0);

function uniqueLinks(links: CoordinationLink[]): CoordinationLink[] {
  const seen = new Set<string>();
  return links.filter((link) => {
    const key = `${link.teacherId}\u0000${link.reason}\u0000${link.context}`;
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

export function assignedTeacherWorkload(school: SchoolView, teacherId: string): TeacherWorkload | null {
  const teacher = school.teachers.find((t) => t.id === teacherId);
  if (!teacher) return null;
  const teacherNames = new Map(school.teachers.map((t) => [t.id, t.fullName]));
  const subjects = new Map(school.subjects.map((s) => [s.id, s]));
  const groupNames = new Map(school.classGroups.map((g) => [g.id, g.name]));

  const linksFrom = (ids: readonly (string | null | undefined)[], reason: CoordinationReason, context: string) =>
    uniqueLinks(
      ids.flatMap((id) => {
        if (!id || id === teacherId || !teacherNames.has(id)) return [];
        return [{ teacherId: id, teacherName: teacherNames.get(id)!, reason, context }];
      }),
    ).sort((a, b) => collator.compare(a.teacherName, b.teacherName));

  const subjectFacts = (subjectId: string): SubjectFacts => {
    const subject = subjects.get(subjectId);
    return {
      subjectId,
      subjectName: subject?.name ?? '?',
      subjectCode: subject?.code ?? '?',
      subjectColor: subject?.color ?? FALLBACK_SUBJECT_COLOR,
    };
  };
  const roleOf = (a: { teacherId: string | null; coTeacherId: string | null }): Role | null =>
    a.teacherId === teacherId ? 'primary' : a.coTeacherId === teacherId ? 'co' : null;

  const classAssignments: ClassWorkloadItem[] = [];
  for (const group of school.classGroups) {
    for (const r of group.weeklySubjectRequirements) {
      const role = roleOf(r);
      if (!role) continue;
      const facts = subjectFacts(r.subjectId);
      const other = role === 'primary' ? r.coTeacherId : r.teacherId;
      classAssignments.push({
        id: `${group.id}:${r.subjectId}`,
        classGroupId: group.id,
        classGroupName: group.name,
        ...facts,
        weeklySlots: r.weeklySlotsRequired,
        role,
        coordination: linksFrom([other], 'classCoTeaching', `${group.name} · ${facts.subjectCode}`),
      });
    }
  }

  const electiveAssignments: ElectiveWorkloadItem[] = [];
  for (const block of school.electives) {
    const participatingClassGroupNames = block.participatingClassGroupIds
      .flatMap((id) => (groupNames.has(id) ? [groupNames.get(id)!] : []))
      .sort(collator.compare);
    for (const a of block.subjectAssignments) {
      const role = roleOf(a);
      if (!role) continue;
      const facts = subjectFacts(a.subjectId);
      const other = role === 'primary' ? a.coTeacherId : a.teacherId;
      const links = [
        ...linksFrom([other], 'electiveCoTeaching', facts.subjectCode),
        ...block.subjectAssignments
          .filter((b) => b.subjectId !== a.subjectId)
          .flatMap((b) => linksFrom([b.teacherId, b.coTeacherId], 'electiveBlock', subjectFacts(b.subjectId).subjectCode)),
      ];
      electiveAssignments.push({
        id: `${block.id}:${a.subjectId}`,
        blockId: block.id,
        blockName: block.name,
        participatingClassGroupNames,
        ...facts,
        weeklySlots: block.weeklySlotsRequired,
        role,
        coordination: uniqueLinks(links).sort((x, y) =>
          collator.compare(`${x.teacherName} ${x.context}`, `${y.teacherName} ${y.context}`),
        ),
      });
    }
  }

  const complementaries: ComplementaryWorkloadItem[] = [];
  for (const activity of school.complementaryActivities) {
    const participants = participantIds(activity, school.teachers);
    if (!participants.includes(teacherId)) continue;
    const allTeachers = activity.participants.kind === 'all';
    complementaries.push({
      id: activity.id,
      name: activity.name,
      code: activity.code,
      color: activity.color,
      weeklySlots: activity.weeklyHours,
      scheduling: activity.scheduling,
      countsAsTeaching: activity.countsAsTeachingLoad,
      allTeachers,
      participantCount: participants.length,
      coordination: allTeachers
        ? []
        : linksFrom(
            participants,
            activity.scheduling === 'together' ? 'complementaryTogether' : 'complementaryActivity',
            activity.name,
          ),
    });
  }

  classAssignments.sort((a, b) => collator.compare(`${a.classGroupName} ${a.subjectName}`, `${b.classGroupName} ${b.subjectName}`));
  electiveAssignments.sort((a, b) => collator.compare(`${a.blockName} ${a.subjectName}`, `${b.blockName} ${b.subjectName}`));
  complementaries.sort((a, b) => collator.compare(`${a.code} ${a.name}`, `${b.code} ${b.name}`));

  const classSlots = sum(classAssignments);
  const electiveSlots = sum(electiveAssignments);
  const complementarySlots = sum(complementaries);
  const teachingComplementarySlots = sum(complementaries.filter((c) => c.countsAsTeaching));
  const lessonSlots = classSlots + electiveSlots;
  const onCallSlots = teacher.weeklyOnCall;
  return {
    teacher,
    classAssignments,
    electiveAssignments,
    complementaries,
    classSlots,
    electiveSlots,
    lessonSlots,
    onCallSlots,
    teachingComplementarySlots,
    nonTeachingComplementarySlots: complementarySlots - teachingComplementarySlots,
    complementarySlots,
    teachingSlots: lessonSlots + teachingComplementarySlots,
    totalSlots: lessonSlots + onCallSlots + complementarySlots,
  };
}

export function distinctTeachers(links: readonly CoordinationLink[]): number {
  return new Set(links.map((link) => link.teacherId)).size;
}
