import type { DepartmentView, SchoolView, SubjectView } from '../../ipc/types';
import { naturalCompare } from '../../search/naturalCompare';

export const UNASSIGNED_GROUP = '__unassigned__';

export interface SubjectGroup {
  key: string;
  department: DepartmentView | null;
  subjects: SubjectView[];
}

/** "No department" first (only when it has subjects), then each department by name. */
export function subjectGroups(school: SchoolView): SubjectGroup[] {
  const byDepartment = new Map<string, SubjectView[]>();
  const unassigned: SubjectView[] = [];
  const known = new Set(school.departments.map((d) => d.id));
  for (const subject of school.subjects) {
    if (subject.departmentId === null || !known.has(subject.departmentId)) unassigned.push(subject);
    else byDepartment.set(subject.departmentId, [...(byDepartment.get(subject.departmentId) ?? []), subject]);
  }
  const departments = [...school.departments].sort((a, b) => naturalCompare(a.name, b.name));
  return [
    ...(unassigned.length > 0 ? [{ key: UNASSIGNED_GROUP, department: null, subjects: unassigned }] : []),
    ...departments.map((department) => ({ key: department.id, department, subjects: byDepartment.get(department.id) ?? [] })),
  ];
}

export const allGroupKeys = (school: SchoolView) => new Set([UNASSIGNED_GROUP, ...school.departments.map((d) => d.id)]);

/** While filtering a group is open exactly when something in it matches; otherwise the collapsed set decides. */
export function groupExpanded(key: string, collapsed: ReadonlySet<string>, filtering: boolean, matching: number): boolean {
  return filtering ? matching > 0 : !collapsed.has(key);
}
