import { Fragment } from 'react';
import type { ClassGroupView, ElectiveBlockView, SubjectView, TeacherView } from '../ipc/types';
import { foldSearch } from '../search/foldSearch';
import './classAssignments.css';

export function electivesForClassGroup(classGroupId: string, electives: readonly ElectiveBlockView[]): ElectiveBlockView[] {
  return electives.filter((block) => block.participatingClassGroupIds.includes(classGroupId));
}

export function classGroupTotalSlots(group: ClassGroupView, electives: readonly ElectiveBlockView[]): number {
  const own = group.weeklySubjectRequirements.reduce((sum, r) => sum + r.weeklySlotsRequired, 0);
  const shared = electivesForClassGroup(group.id, electives).reduce((sum, b) => sum + b.weeklySlotsRequired, 0);
  return own + shared;
}

export function electiveSubjectCodes(block: ElectiveBlockView, subjectsById: ReadonlyMap<string, SubjectView>): string {
  return block.subjectAssignments.map((a) => subjectsById.get(a.subjectId)?.code ?? '?').join('/');
}

export function ElectiveChip({ codes, slots, title }: { codes: string; slots?: number; title?: string }) {
  return (
    <span className="elective-chip" title={title}>
      {/* A chip that wraps breaks its row of codes after a slash. */}
      {codes.split('/').map((code, index) => (
        <Fragment key={index}>
          {index > 0 && (
            <>
              /<wbr />
            </>
          )}
          {code}
        </Fragment>
      ))}
      {slots !== undefined && ` · ${slots}`}
    </span>
  );
}

/** Per class group, the folded words a search can match: its name, its subjects and teachers, its elective blocks. */
export function classGroupSearchTexts(
  groups: readonly ClassGroupView[],
  electives: readonly ElectiveBlockView[],
  subjectsById: ReadonlyMap<string, SubjectView>,
  teachersById: ReadonlyMap<string, TeacherView>,
): Map<string, string> {
  const teacherName = (id: string | null) => (id ? teachersById.get(id)?.fullName : undefined);
  const subjectWords = (id: string) => {
    const subject = subjectsById.get(id);
    return subject ? [subject.name, subject.code] : [];
  };
  const result = new Map<string, string>();
  for (const group of groups) {
    const words: (string | undefined)[] = [group.name];
    for (const r of group.weeklySubjectRequirements) {
      words.push(...subjectWords(r.subjectId), teacherName(r.teacherId), teacherName(r.coTeacherId));
    }
    for (const block of electivesForClassGroup(group.id, electives)) {
      words.push(block.name);
      for (const a of block.subjectAssignments) {
        words.push(...subjectWords(a.subjectId), teacherName(a.teacherId), teacherName(a.coTeacherId));
      }
    }
    result.set(
      group.id,
      words
        .filter((w): w is string => w !== undefined)
        .map(foldSearch)
        .filter((w) => w !== '')
        .join(' '),
    );
  }
  return result;
}
