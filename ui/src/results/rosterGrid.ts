import type { SchoolLookups } from '../helpers/useSchoolLookups';
import type {
  RosteredAssignment,
  RosteredComplementarySession,
  RosteredElectiveSession,
  RosteredElectiveSubjectSession,
  RosteredOnCallSession,
  RosteringSlot,
  RosterSolution,
  SchoolView,
} from '../ipc/types';
import { naturalCompare } from '../search/naturalCompare';

export type ViewBy = 'class' | 'teacher' | 'room' | 'oncall';

export interface TimeRow {
  key: string;
  start: string;
  end: string;
  isBreak: boolean;
}

export type GridEntry =
  | { kind: 'regular'; slot: RosteringSlot; session: RosteredAssignment }
  | { kind: 'elective-class'; slot: RosteringSlot; session: RosteredElectiveSession; classGroupId: string }
  | { kind: 'elective-subject'; slot: RosteringSlot; session: RosteredElectiveSession; subject: RosteredElectiveSubjectSession }
  | { kind: 'on-call-teacher'; slot: RosteringSlot; session: RosteredOnCallSession; teacherId: string }
  | { kind: 'on-call-roster'; slot: RosteringSlot; session: RosteredOnCallSession }
  | { kind: 'complementary'; slot: RosteringSlot; session: RosteredComplementarySession; teacherId: string };

export interface EntityOption {
  id: string;
  label: string;
}

/** A clock text cut to "HH:MM", the form in which roster and bell-schedule times meet. */
export function clock(text: string): string {
  return text.slice(0, 5);
}

export function rowKey(start: string, end: string): string {
  return `${clock(start)}-${clock(end)}`;
}

export function cellKey(day: string, start: string, end: string): string {
  return `${day}|${rowKey(start, end)}`;
}

/** Two roster slots are the same lesson time when they share the day and the start minute. */
export function sameSlot(a: { dayOfWeek: string; start: string }, b: { dayOfWeek: string; start: string }): boolean {
  return a.dayOfWeek === b.dayOfWeek && clock(a.start) === clock(b.start);
}

function allSlots(roster: RosterSolution): RosteringSlot[] {
  return [
    ...roster.assignments.map((s) => s.slot),
    ...roster.electiveSessions.map((s) => s.slot),
    ...roster.onCallSessions.map((s) => s.slot),
    ...roster.complementarySessions.map((s) => s.slot),
  ];
}

/** The rows of the week: every time the roster uses, plus the school's breaks. */
export function timeRows(roster: RosterSolution, school: SchoolView | null): TimeRow[] {
  const rows = new Map<string, { start: string; end: string }>();
  for (const slot of allSlots(roster)) rows.set(rowKey(slot.start, slot.end), { start: slot.start, end: slot.end });
  const breakKeys = new Set<string>();
  for (const slot of school?.bellSchedule ?? []) {
    if (slot.kind !== 'Break') continue;
    const key = rowKey(slot.startTime, slot.endTime);
    breakKeys.add(key);
    if (!rows.has(key)) rows.set(key, { start: slot.startTime, end: slot.endTime });
  }
  return [...rows.entries()]
    .map(([key, { start, end }]) => ({ key, start, end, isBreak: breakKeys.has(key) }))
    .sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
}

export function entityOptions(school: SchoolView | null, viewBy: ViewBy): EntityOption[] {
  if (!school) return [];
  let options: EntityOption[];
  if (viewBy === 'class') options = school.classGroups.map((g) => ({ id: g.id, label: g.name }));
  else if (viewBy === 'teacher') options = school.teachers.map((t) => ({ id: t.id, label: t.fullName }));
  else if (viewBy === 'room') options = school.rooms.map((r) => ({ id: r.id, label: r.name }));
  else options = [];
  return options.sort((a, b) => naturalCompare(a.label, b.label));
}

/** The selected entity when it is an option, else the first option, else none (""). */
export function shownEntity(options: readonly EntityOption[], selected: string): string {
  if (options.some((o) => o.id === selected)) return selected;
  return options[0]?.id ?? '';
}

/** The option one step before or after the shown one, wrapping around. */
export function steppedEntity(options: readonly EntityOption[], shown: string, step: -1 | 1): string {
  if (options.length === 0) return '';
  const at = options.findIndex((o) => o.id === shown);
  const from = at < 0 ? 0 : at;
  return options[(from + step + options.length) % options.length].id;
}

export interface ArrowKeyContext {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  /** The focused element is a text input, text area or editable element. */
  typing: boolean;
  /** A dialog, confirmation, context menu or overlay is open over the page. */
  covered: boolean;
  listView: boolean;
  optionCount: number;
}

/** The step an arrow key makes through the entities, or null when the key is not ours. */
export function arrowStep(context: ArrowKeyContext): -1 | 1 | null {
  if (context.key !== 'ArrowLeft' && context.key !== 'ArrowRight') return null;
  if (context.metaKey || context.ctrlKey || context.altKey) return null;
  if (context.typing || context.covered || context.listView || context.optionCount < 2) return null;
  return context.key === 'ArrowLeft' ? -1 : 1;
}

export function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target instanceof HTMLTextAreaElement) return true;
  if (!(target instanceof HTMLInputElement)) return false;
  return !['checkbox', 'radio', 'button', 'submit', 'reset', 'range', 'color', 'file'].includes(target.type);
}

/** The cards of every cell (keyed by `cellKey`) for one view and entity ("" shows all). */
export function gridEntries(roster: RosterSolution, lookups: SchoolLookups, viewBy: ViewBy, entity: string): Map<string, GridEntry[]> {
  const cells = new Map<string, GridEntry[]>();
  const add = (entry: GridEntry) => {
    const key = cellKey(entry.slot.dayOfWeek, entry.slot.start, entry.slot.end);
    const list = cells.get(key);
    if (list) list.push(entry);
    else cells.set(key, [entry]);
  };
  const all = entity === '';

  if (viewBy === 'oncall') {
    for (const session of roster.onCallSessions) add({ kind: 'on-call-roster', slot: session.slot, session });
    return cells;
  }

  for (const session of roster.assignments) {
    const matches =
      all ||
      (viewBy === 'class' && session.classGroupId === entity) ||
      (viewBy === 'teacher' && (session.teacherId === entity || session.coTeacherId === entity)) ||
      (viewBy === 'room' && session.roomId === entity);
    if (matches) add({ kind: 'regular', slot: session.slot, session });
  }

  for (const session of roster.electiveSessions) {
    if (!lookups.electivesById.has(session.blockId)) continue;
    if (viewBy === 'class') {
      for (const classGroupId of session.participatingClassGroupIds) {
        if (all || classGroupId === entity) add({ kind: 'elective-class', slot: session.slot, session, classGroupId });
      }
      continue;
    }
    for (const subject of session.subjectSessions) {
      const matches =
        all ||
        (viewBy === 'teacher' && (subject.teacherId === entity || subject.coTeacherId === entity)) ||
        (viewBy === 'room' && subject.roomId === entity);
      if (matches) add({ kind: 'elective-subject', slot: session.slot, session, subject });
    }
  }

  if (viewBy === 'teacher') {
    for (const session of roster.onCallSessions) {
      for (const teacherId of session.teacherIds) {
        if (all || teacherId === entity) add({ kind: 'on-call-teacher', slot: session.slot, session, teacherId });
      }
    }
    for (const session of roster.complementarySessions) {
      if (!lookups.complementariesById.has(session.activityId)) continue;
      for (const teacherId of session.teacherIds) {
        if (all || teacherId === entity) add({ kind: 'complementary', slot: session.slot, session, teacherId });
      }
    }
  }
  return cells;
}

/** The time slot of the school's bell schedule that a roster slot takes, matched by day and start. */
export function schoolTimeSlotId(school: SchoolView | null, slot: RosteringSlot): string | null {
  const found = school?.bellSchedule.find((s) => s.dayOfWeek === slot.dayOfWeek && clock(s.startTime) === clock(slot.start));
  return found?.id ?? null;
}

export function isSessionPinned(school: SchoolView | null, classGroupId: string, subjectId: string, slot: RosteringSlot): boolean {
  const timeSlotId = schoolTimeSlotId(school, slot);
  if (!school || timeSlotId === null) return false;
  return school.rosterPins.some(
    (pin) => pin.kind === 'session' && pin.classGroupId === classGroupId && pin.subjectId === subjectId && pin.timeSlotId === timeSlotId,
  );
}

export function isElectivePinned(school: SchoolView | null, blockId: string, slot: RosteringSlot): boolean {
  const timeSlotId = schoolTimeSlotId(school, slot);
  if (!school || timeSlotId === null) return false;
  return school.rosterPins.some((pin) => pin.kind === 'electiveBlockSlot' && pin.electiveBlockId === blockId && pin.timeSlotId === timeSlotId);
}
