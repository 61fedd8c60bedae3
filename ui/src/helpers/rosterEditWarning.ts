import type { Translate } from '../i18n/language';
import type { SchoolView, ValidationIssue } from '../ipc/types';
import { nameReader } from './validationMessage';

/** The sentence for one warning of a roster hand edit. */
export function rosterEditWarningText(t: Translate, school: SchoolView, warning: ValidationIssue): string {
  const p = warning.params ?? {};
  const names = nameReader(t, school);
  const e = warning.entityId;
  switch (warning.code) {
    case 'ROSTER_EDIT_ROOM_TOO_SMALL':
      return t('rosterEdit.roomTooSmall', {
        room: names.room(e),
        capacity: p.capacity,
        group: names.group(p.classGroupId),
        students: p.students,
      });
    case 'ROSTER_EDIT_ROOM_RESERVED':
      return t('rosterEdit.roomReserved', { room: names.room(e) });
    case 'ROSTER_EDIT_ROOM_OCCUPIED':
      return t('rosterEdit.roomOccupied', { room: names.room(e) });
    case 'ROSTER_EDIT_TEACHER_BUSY':
      return t('rosterEdit.teacherBusy', { teacher: names.teacher(e) });
    case 'ROSTER_EDIT_TEACHER_SLOT_BLOCKED':
      return t('rosterEdit.teacherBlocked', { teacher: names.teacher(e) });
    case 'ROSTER_EDIT_ON_CALL_OVER_TARGET':
      return t('rosterEdit.onCallOverTarget', { teacher: names.teacher(e), assigned: p.assigned, target: p.target });
    case 'ROSTER_EDIT_ON_CALL_COVERAGE_EXCEEDED':
      return t('rosterEdit.coverageExceeded', { assigned: p.assigned, required: p.required });
    case 'ROSTER_EDIT_ON_CALL_COVERAGE_BELOW':
      return t('rosterEdit.coverageBelow', { assigned: p.assigned, required: p.required });
    case 'ROSTER_EDIT_COMPLEMENTARY_OVER_HOURS':
      return t('rosterEdit.overHours', {
        teacher: names.teacher(p.teacherId),
        activity: names.activity(e),
        assigned: p.assigned,
        weeklyHours: p.weeklyHours,
      });
    default:
      return warning.code;
  }
}
