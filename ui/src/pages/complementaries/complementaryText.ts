import type { Translate } from '../../i18n/language';
import type { ComplementaryActivityView, TeacherView } from '../../ipc/types';
import { foldSearch } from '../../search/foldSearch';

const listedIds = (activity: ComplementaryActivityView) => (activity.participants.kind === 'specific' ? activity.participants.teacherIds : []);

/** Name, code and the participants' names, each folded on its own so a query matches inside one of them. */
export function complementarySearchText(activity: ComplementaryActivityView, teachersById: ReadonlyMap<string, TeacherView>, allTeachers: readonly TeacherView[]): string {
  const names =
    activity.participants.kind === 'all' ? allTeachers.map((teacher) => teacher.fullName) : listedIds(activity).flatMap((id) => teachersById.get(id)?.fullName ?? []);
  return [activity.name, activity.code, ...names]
    .map(foldSearch)
    .filter((text) => text !== '')
    .join(' ');
}

export function participantsSummary(activity: ComplementaryActivityView, teachersById: ReadonlyMap<string, TeacherView>, t: Translate): string {
  if (activity.participants.kind === 'all') return t('complementaries.allTeachers');
  const ids = listedIds(activity);
  if (ids.length === 1) {
    const teacher = teachersById.get(ids[0]);
    return teacher ? teacher.fullName : t('complementaries.teachersIncludedOne');
  }
  return t('complementaries.teachersIncludedMany', { count: ids.length });
}

export const showsTogetherWarning = (together: boolean, allTeachers: boolean) => together && allTeachers;
