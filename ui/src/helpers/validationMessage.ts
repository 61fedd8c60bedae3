import type { TextKey, Translate } from '../i18n/language';
import type { SchoolView, ValidationIssue } from '../ipc/types';

export type IssueCategory =
  | 'groupOversubscribed'
  | 'teacherOversubscribed'
  | 'roomsInsufficient'
  | 'subjectUnstaffed'
  | 'simultaneous'
  | 'onCall'
  | 'minDailyTeaching'
  | 'maxWeeklyInSchool'
  | 'blockLayout'
  | 'follows'
  | 'unknown';

export const ISSUE_CATEGORY_ORDER: readonly IssueCategory[] = [
  'groupOversubscribed',
  'teacherOversubscribed',
  'roomsInsufficient',
  'subjectUnstaffed',
  'simultaneous',
  'onCall',
  'minDailyTeaching',
  'maxWeeklyInSchool',
  'blockLayout',
  'follows',
  'unknown',
];

export const ISSUE_CATEGORY_LABELS: Record<IssueCategory, TextKey> = {
  groupOversubscribed: 'validation.catGroup',
  teacherOversubscribed: 'validation.catTeacher',
  roomsInsufficient: 'validation.catRooms',
  subjectUnstaffed: 'validation.catSubject',
  simultaneous: 'validation.catSimultaneous',
  onCall: 'validation.catOnCall',
  minDailyTeaching: 'validation.catMinDailyTeaching',
  maxWeeklyInSchool: 'validation.catMaxWeeklyInSchool',
  blockLayout: 'validation.catBlockLayout',
  follows: 'validation.catFollows',
  unknown: 'validation.catUnknown',
};

export const ISSUE_CHECK_LABELS: Record<IssueCategory, TextKey> = {
  groupOversubscribed: 'validation.checkGroup',
  teacherOversubscribed: 'validation.checkTeacher',
  roomsInsufficient: 'validation.checkRooms',
  subjectUnstaffed: 'validation.checkSubject',
  simultaneous: 'validation.checkSimultaneous',
  onCall: 'validation.checkOnCall',
  minDailyTeaching: 'validation.checkMinDailyTeaching',
  maxWeeklyInSchool: 'validation.checkMaxWeeklyInSchool',
  blockLayout: 'validation.checkBlockLayout',
  follows: 'validation.checkFollows',
  unknown: 'validation.catUnknown',
};

type Focus = 'entity' | 'turns-matrix' | 'turns-assign' | null;

const ISSUE_TABLE: Record<string, { category: IssueCategory; route: string; focus: Focus }> = {
  VALIDATION_GROUP_OVERSUBSCRIBED: { category: 'groupOversubscribed', route: '/assignments', focus: 'entity' },
  VALIDATION_TEACHER_OVERSUBSCRIBED: { category: 'teacherOversubscribed', route: '/teachers', focus: 'entity' },
  VALIDATION_ROOMS_INSUFFICIENT: { category: 'roomsInsufficient', route: '/rooms', focus: null },
  VALIDATION_DEDICATED_ROOM_TOO_SMALL: { category: 'roomsInsufficient', route: '/rooms', focus: null },
  VALIDATION_ROOM_POOL_OVERSUBSCRIBED: { category: 'roomsInsufficient', route: '/rooms', focus: null },
  VALIDATION_SUBJECT_UNSTAFFED: { category: 'subjectUnstaffed', route: '/assignments', focus: 'entity' },
  VALIDATION_ELECTIVE_UNSTAFFED: { category: 'subjectUnstaffed', route: '/assignments', focus: 'entity' },
  VALIDATION_SIMULTANEOUS_PATTERN_MISMATCH: { category: 'simultaneous', route: '/simultaneous', focus: 'entity' },
  VALIDATION_SIMULTANEOUS_TEACHER_CLASH: { category: 'simultaneous', route: '/simultaneous', focus: 'entity' },
  VALIDATION_ON_CALL_UNDERSUPPLIED: { category: 'onCall', route: '/bell-schedule', focus: 'turns-matrix' },
  VALIDATION_ON_CALL_EXCEEDS_TURN_SLOTS: { category: 'onCall', route: '/bell-schedule', focus: 'turns-matrix' },
  VALIDATION_ON_CALL_BLOCKED_IN_TURN: { category: 'onCall', route: '/bell-schedule', focus: 'turns-matrix' },
  VALIDATION_ON_CALL_SLOTS_WITHOUT_TURN: { category: 'onCall', route: '/bell-schedule', focus: 'turns-assign' },
  VALIDATION_MIN_DAILY_TEACHING_UNREACHABLE: { category: 'minDailyTeaching', route: '/teachers', focus: 'entity' },
  VALIDATION_MAX_WEEKLY_IN_SCHOOL_EXCEEDED: { category: 'maxWeeklyInSchool', route: '/tuning', focus: null },
  VALIDATION_FIXED_BLOCKS_DAYS_UNREACHABLE: { category: 'blockLayout', route: '/assignments', focus: 'entity' },
  VALIDATION_FOLLOWS_SIMULTANEOUS_CONFLICT: { category: 'follows', route: '/follows', focus: 'entity' },
  VALIDATION_FOLLOWS_LENGTH_EXCEEDS_DAY: { category: 'follows', route: '/follows', focus: 'entity' },
};

export function issueCategory(code: string): IssueCategory {
  return ISSUE_TABLE[code]?.category ?? 'unknown';
}

/** The page that fixes an issue and the focus id it is opened with, or none. */
export function issueFixTarget(issue: ValidationIssue): { route: string; focus: string | null } | null {
  const row = ISSUE_TABLE[issue.code];
  if (!row) return null;
  const focus = row.focus === 'entity' ? issue.entityId : row.focus;
  return { route: row.route, focus };
}

/** Looks up entity names in the school; a missing one reads "(unknown)". */
export function nameReader(t: Translate, school: SchoolView) {
  const find = <T extends { id: string }>(list: readonly T[], id: unknown, name: (record: T) => string) => {
    const record = id === undefined || id === null ? undefined : list.find((r) => r.id === String(id));
    return record ? name(record) : t('validation.unknownEntity');
  };
  const byName = <T extends { id: string; name: string }>(list: readonly T[]) => (id: unknown) => find(list, id, (r) => r.name);
  return {
    group: byName(school.classGroups),
    teacher: (id: unknown) => find(school.teachers, id, (r) => r.fullName),
    subject: byName(school.subjects),
    simultaneous: byName(school.simultaneousGroups),
    follows: byName(school.followsGroups),
    block: byName(school.electives),
    turn: byName(school.turns),
    room: byName(school.rooms),
    activity: byName(school.complementaryActivities),
  };
}

export function validationIssueText(t: Translate, school: SchoolView, issue: ValidationIssue): string {
  const p = issue.params ?? {};
  const names = nameReader(t, school);
  const e = issue.entityId;
  const v = (name: string) => p[name];
  switch (issue.code) {
    case 'VALIDATION_GROUP_OVERSUBSCRIBED':
      return t('validation.groupOversubscribed', { group: names.group(e), required: v('required'), available: v('available') });
    case 'VALIDATION_TEACHER_OVERSUBSCRIBED':
      return t('validation.teacherOversubscribed', { teacher: names.teacher(e), required: v('required'), capacity: v('capacity') });
    case 'VALIDATION_ROOMS_INSUFFICIENT':
      return t('validation.roomsInsufficient', { subject: names.subject(e), required: v('required'), available: v('available') });
    case 'VALIDATION_ROOM_POOL_OVERSUBSCRIBED':
      return t('validation.roomPoolOversubscribed', { students: v('students'), required: v('required'), available: v('available') });
    case 'VALIDATION_DEDICATED_ROOM_TOO_SMALL':
      return t('validation.dedicatedRoomTooSmall', {
        group: names.group(e),
        subject: names.subject(v('subjectId')),
        students: v('students'),
        capacity: v('capacity'),
      });
    case 'VALIDATION_SUBJECT_UNSTAFFED':
      return t('validation.subjectUnstaffed', { subject: names.subject(v('subjectId')), group: names.group(e) });
    case 'VALIDATION_ELECTIVE_UNSTAFFED':
      return t('validation.electiveUnstaffed', { subject: names.subject(v('subjectId')), block: names.block(e) });
    case 'VALIDATION_SIMULTANEOUS_PATTERN_MISMATCH':
      return t('validation.simultaneousPatternMismatch', { group: names.simultaneous(e) });
    case 'VALIDATION_SIMULTANEOUS_TEACHER_CLASH':
      return t('validation.simultaneousTeacherClash', { group: names.simultaneous(e), teacher: names.teacher(v('teacherId')) });
    case 'VALIDATION_ON_CALL_UNDERSUPPLIED': {
      const values = { turn: names.turn(e), required: v('required'), available: v('available') };
      const slots = v('slots');
      if (slots === undefined || slots === v('turnSlots')) return t('validation.onCallUndersupplied', values);
      if (Number(slots) === 1) return t('validation.onCallConcurrent', values);
      return t('validation.onCallPeak', { ...values, slots });
    }
    case 'VALIDATION_ON_CALL_SLOTS_WITHOUT_TURN':
      return t('validation.onCallSlotsWithoutTurn', { slots: v('slots'), required: v('required') });
    case 'VALIDATION_ON_CALL_EXCEEDS_TURN_SLOTS': {
      const values = { teacher: names.teacher(e), turn: names.turn(v('turnId')), assigned: v('assigned'), slots: v('slots') };
      return Number(v('slots')) === 0
        ? t('validation.onCallTurnWithoutSlots', values)
        : t('validation.onCallExceedsTurnSlots', values);
    }
    case 'VALIDATION_ON_CALL_BLOCKED_IN_TURN':
      return t('validation.onCallBlockedInTurn', {
        teacher: names.teacher(e),
        turn: names.turn(v('turnId')),
        assigned: v('assigned'),
        available: v('available'),
        blocked: v('blocked'),
      });
    case 'VALIDATION_MIN_DAILY_TEACHING_UNREACHABLE':
      return t('validation.minDailyTeachingUnreachable', {
        teacher: names.teacher(e),
        days: v('days'),
        minimum: v('minimum'),
        coverableDays: v('coverableDays'),
        available: v('available'),
      });
    case 'VALIDATION_MAX_WEEKLY_IN_SCHOOL_EXCEEDED':
      return t('validation.maxWeeklyInSchoolExceeded', { teacher: names.teacher(e), required: v('required'), maximum: v('maximum') });
    case 'VALIDATION_FIXED_BLOCKS_DAYS_UNREACHABLE':
      return v('subjectId') !== undefined
        ? t('validation.fixedBlocksDaysRequirement', {
            subject: names.subject(v('subjectId')),
            group: names.group(e),
            needed: v('needed'),
            available: v('available'),
            runLength: v('runLength'),
          })
        : t('validation.fixedBlocksDaysElective', {
            block: names.block(e),
            needed: v('needed'),
            available: v('available'),
            runLength: v('runLength'),
          });
    case 'VALIDATION_FOLLOWS_SIMULTANEOUS_CONFLICT':
      return t('validation.followsSimultaneousConflict', { group: names.follows(e) });
    case 'VALIDATION_FOLLOWS_LENGTH_EXCEEDS_DAY':
      return t('validation.followsLengthExceedsDay', { group: names.follows(e), combined: v('combined'), available: v('available') });
    default:
      return issue.code;
  }
}
