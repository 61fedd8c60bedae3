import type { TextKey } from '../../i18n/language';
import type { RosterStatus, SchoolView } from '../../ipc/types';
import type { IconName } from '../../controls/Icon';

export interface ChecklistItem {
  labelKey: TextKey;
  route: string;
  icon: IconName;
  count: number;
  done: boolean;
}

const requiredSlots = (school: SchoolView) =>
  school.classGroups.reduce(
    (sum, group) => sum + group.weeklySubjectRequirements.reduce((n, requirement) => n + requirement.weeklySlotsRequired, 0),
    0,
  );

const steps: readonly { labelKey: TextKey; route: string; icon: IconName; count: (school: SchoolView) => number }[] = [
  { labelKey: 'nav.bellSchedule', route: '/bell-schedule', icon: 'bell', count: (s) => s.bellSchedule.length },
  { labelKey: 'nav.departments', route: '/departments', icon: 'grid', count: (s) => s.departments.length },
  { labelKey: 'nav.teachers', route: '/teachers', icon: 'user', count: (s) => s.teachers.length },
  { labelKey: 'nav.subjects', route: '/subjects', icon: 'book', count: (s) => s.subjects.length },
  { labelKey: 'nav.rooms', route: '/rooms', icon: 'door', count: (s) => s.rooms.length },
  { labelKey: 'nav.classes', route: '/classes', icon: 'users', count: (s) => s.classGroups.length },
  { labelKey: 'nav.assignments', route: '/assignments', icon: 'clipboard', count: requiredSlots },
];

export function setupChecklist(school: SchoolView): ChecklistItem[] {
  return steps.map(({ count, ...step }) => {
    const n = count(school);
    return { ...step, count: n, done: n > 0 };
  });
}

export interface Readiness {
  ready: number;
  total: number;
  percent: number;
  missing: number;
}

export function readiness(items: readonly ChecklistItem[]): Readiness {
  const ready = items.filter((item) => item.done).length;
  const total = items.length;
  return { ready, total, percent: total === 0 ? 0 : Math.round((ready / total) * 100), missing: total - ready };
}

/** The CSS colours only Optimal, Feasible and Infeasible; the others keep the plain line. */
export const rosterStatusClass = (status: RosterStatus) => `overview-roster-${status.toLowerCase()}`;

export const formatWallTime = (seconds: number) => `${seconds.toFixed(2)} s`;
