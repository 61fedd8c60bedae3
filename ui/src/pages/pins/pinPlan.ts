import type { BlockPattern, DayOfWeek, RosterPin, SchoolView, TimeSlotView } from '../../ipc/types';

export function pinKey(pin: RosterPin): string {
  return pin.kind === 'session'
    ? `s|${pin.classGroupId}|${pin.subjectId}|${pin.timeSlotId}`
    : `e|${pin.electiveBlockId}|${pin.timeSlotId}`;
}

const byStart = (a: TimeSlotView, b: TimeSlotView) => (a.startTime < b.startTime ? -1 : a.startTime > b.startTime ? 1 : 0);

/** Per day, its class slots ordered by start. */
export function classSlotsByDay(slots: readonly TimeSlotView[]): Map<DayOfWeek, TimeSlotView[]> {
  const days = new Map<DayOfWeek, TimeSlotView[]>();
  for (const slot of slots) {
    if (slot.kind !== 'Class') continue;
    const list = days.get(slot.dayOfWeek) ?? [];
    list.push(slot);
    days.set(slot.dayOfWeek, list);
  }
  for (const list of days.values()) list.sort(byStart);
  return days;
}

export interface PinContext {
  school: SchoolView;
  groupId: string | null;
  classSlots: Map<DayOfWeek, TimeSlotView[]>;
  pinKeys: Set<string>;
  blocked: Set<string>;
}

export function pinContext(school: SchoolView, groupId: string | null): PinContext {
  return {
    school,
    groupId,
    classSlots: classSlotsByDay(school.bellSchedule),
    pinKeys: new Set(school.rosterPins.map(pinKey)),
    blocked: new Set(school.classGroupSlotBlocks.filter((b) => b.classGroupId === groupId).map((b) => b.timeSlotId)),
  };
}

export interface PinOption {
  key: string;
  label: { key: 'pins.menuPinSubject' | 'pins.menuPinSubjectBlock' | 'pins.menuPinElective' | 'pins.menuPinElectiveBlock'; params: Record<string, string | number> };
  toastLabel: string;
  pins: RosterPin[];
}

function blockSizes(pattern: BlockPattern): number[] {
  if (pattern.kind === 'spread') return [1];
  return [...new Set(pattern.blocks)].sort((a, b) => b - a);
}

/** What a click on a free class slot of the chosen group can pin there. */
export function pinOptions(context: PinContext, slot: TimeSlotView): PinOption[] {
  const { school, groupId, classSlots, pinKeys, blocked } = context;
  const group = school.classGroups.find((g) => g.id === groupId);
  const day = classSlots.get(slot.dayOfWeek) ?? [];
  const position = day.findIndex((s) => s.id === slot.id);
  if (!group || position < 0) return [];

  const windows = (pattern: BlockPattern, weeklySlots: number, pinned: number, make: (timeSlotId: string) => RosterPin) =>
    blockSizes(pattern).flatMap((size) => {
      if (pinned + size > weeklySlots) return [];
      const run = day.slice(position, position + size);
      if (run.length < size || run.some((s) => blocked.has(s.id))) return [];
      const pins = run.map((s) => make(s.id));
      return pins.some((pin) => pinKeys.has(pinKey(pin))) ? [] : [{ size, pins }];
    });

  const options: PinOption[] = [];
  for (const requirement of group.weeklySubjectRequirements) {
    const name = school.subjects.find((s) => s.id === requirement.subjectId)?.name ?? '?';
    const pinned = school.rosterPins.filter(
      (p) => p.kind === 'session' && p.classGroupId === group.id && p.subjectId === requirement.subjectId,
    ).length;
    const make = (timeSlotId: string): RosterPin => ({ kind: 'session', classGroupId: group.id, subjectId: requirement.subjectId, timeSlotId });
    for (const { size, pins } of windows(requirement.blockPattern, requirement.weeklySlotsRequired, pinned, make)) {
      options.push({
        key: `subject-${requirement.subjectId}-${size}`,
        label: size > 1 ? { key: 'pins.menuPinSubjectBlock', params: { subject: name, count: size } } : { key: 'pins.menuPinSubject', params: { subject: name } },
        toastLabel: name,
        pins,
      });
    }
  }
  for (const block of school.electives) {
    if (!block.participatingClassGroupIds.includes(group.id)) continue;
    const pinned = school.rosterPins.filter((p) => p.kind === 'electiveBlockSlot' && p.electiveBlockId === block.id).length;
    const make = (timeSlotId: string): RosterPin => ({ kind: 'electiveBlockSlot', electiveBlockId: block.id, timeSlotId });
    for (const { size, pins } of windows(block.blockPattern, block.weeklySlotsRequired, pinned, make)) {
      options.push({
        key: `elective-${block.id}-${size}`,
        label: size > 1 ? { key: 'pins.menuPinElectiveBlock', params: { name: block.name, count: size } } : { key: 'pins.menuPinElective', params: { name: block.name } },
        toastLabel: block.name,
        pins,
      });
    }
  }
  return options;
}

const atSlot = (pin: RosterPin, timeSlotId: string): RosterPin => ({ ...pin, timeSlotId });

/** The stretch of adjacent class slots pinned for the same target as `pin`, in slot order. */
export function pinnedRun(context: PinContext, pin: RosterPin): RosterPin[] {
  const slot = context.school.bellSchedule.find((s) => s.id === pin.timeSlotId);
  if (!slot) return [pin];
  const day = context.classSlots.get(slot.dayOfWeek) ?? [];
  const j = day.findIndex((s) => s.id === slot.id);
  if (j < 0) return [pin];
  const pinnedAt = (i: number) => context.pinKeys.has(pinKey(atSlot(pin, day[i].id)));
  let first = j;
  while (first > 0 && pinnedAt(first - 1)) first -= 1;
  let last = j;
  while (last < day.length - 1 && pinnedAt(last + 1)) last += 1;
  return day.slice(first, last + 1).map((s) => atSlot(pin, s.id));
}

/** The session pins of the group and the pins of every elective block it takes part in. */
export function groupPins(school: SchoolView, groupId: string | null): RosterPin[] {
  if (groupId === null) return [];
  const blocks = new Set(school.electives.filter((b) => b.participatingClassGroupIds.includes(groupId)).map((b) => b.id));
  return school.rosterPins.filter((p) => (p.kind === 'session' ? p.classGroupId === groupId : blocks.has(p.electiveBlockId)));
}

export interface PinRow {
  start: string;
  end: string;
}

/** The distinct "HH:MM" start and end pairs over all slots, ordered by start. */
export function pinRows(slots: readonly TimeSlotView[]): PinRow[] {
  const seen = new Map<string, { row: PinRow; start: string }>();
  for (const slot of slots) {
    const key = `${slot.startTime.slice(0, 5)}|${slot.endTime.slice(0, 5)}`;
    if (!seen.has(key)) seen.set(key, { row: { start: slot.startTime.slice(0, 5), end: slot.endTime.slice(0, 5) }, start: slot.startTime });
  }
  return [...seen.values()].sort((a, b) => (a.start < b.start ? -1 : a.start > b.start ? 1 : 0)).map((entry) => entry.row);
}
