import { useMemo } from 'react';
import type {
  ClassGroupView,
  ComplementaryActivityView,
  DepartmentView,
  ElectiveBlockView,
  RoomView,
  SchoolView,
  SubjectView,
  TeacherView,
} from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';

export interface SchoolLookups {
  departmentsById: Map<string, DepartmentView>;
  subjectsById: Map<string, SubjectView>;
  teachersById: Map<string, TeacherView>;
  classesById: Map<string, ClassGroupView>;
  roomsById: Map<string, RoomView>;
  electivesById: Map<string, ElectiveBlockView>;
  complementariesById: Map<string, ComplementaryActivityView>;
}

function byId<T extends { id: string }>(records: readonly T[] | undefined): Map<string, T> {
  return new Map((records ?? []).map((record) => [record.id, record]));
}

export function schoolLookups(school: SchoolView | null | undefined): SchoolLookups {
  return {
    departmentsById: byId(school?.departments),
    subjectsById: byId(school?.subjects),
    teachersById: byId(school?.teachers),
    classesById: byId(school?.classGroups),
    roomsById: byId(school?.rooms),
    electivesById: byId(school?.electives),
    complementariesById: byId(school?.complementaryActivities),
  };
}

export function useSchoolLookups(view?: SchoolView | null): SchoolLookups {
  const { current } = useSchool();
  const school = view === undefined ? current : view;
  return useMemo(() => schoolLookups(school), [school]);
}
