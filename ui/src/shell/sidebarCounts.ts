import type { SchoolView } from '../ipc/types';

/** The count beside each setup link, or none. */
export function sidebarCount(path: string, school: SchoolView | null): number | null {
  if (!school) return null;
  switch (path) {
    case '/subjects':
      return school.subjects.length;
    case '/departments':
      return school.departments.length;
    case '/teachers':
      return school.teachers.length;
    case '/rooms':
      return school.rooms.length;
    case '/classes':
      return school.classGroups.length;
    case '/bell-schedule':
      return school.bellSchedule.length;
    case '/complementaries':
      return school.complementaryActivities.length > 0 ? school.complementaryActivities.length : null;
    case '/simultaneous':
      return school.simultaneousGroups.length;
    case '/follows':
      return school.followsGroups.length;
    default:
      return null;
  }
}
