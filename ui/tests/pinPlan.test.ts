import { describe, expect, it } from 'vitest';
import { pinContext, pinOptions, pinnedRun, pinRows, groupPins } from '../src/pages/pins/pinPlan';
import type { BlockPattern, RosterPin, TimeSlotView } from '../src/ipc/types';
import { classGroup, elective, requirementView, school, subject } from './fixtures';

function slot(id: string, dayOfWeek: TimeSlotView['dayOfWeek'], startTime: string, endTime: string, kind: TimeSlotView['kind'] = 'Class'): TimeSlotView {
  return { id, dayOfWeek, startTime, endTime, onCallTeachersRequired: 0, kind, turnId: null };
}

// Monday: m1, m2, break, m3; Tuesday: t1.
const bell = [
  slot('m3', 'Monday', '11:30', '12:30'),
  slot('m1', 'Monday', '08:00', '09:00'),
  slot('mb', 'Monday', '11:00', '11:30', 'Break'),
  slot('m2', 'Monday', '09:00', '10:00'),
  slot('t1', 'Tuesday', '08:00', '09:00'),
];
const fixed = (blocks: number[]): BlockPattern => ({ kind: 'fixedBlocks', blocks, gaps: [] });
const session = (timeSlotId: string, subjectId = 'maths', classGroupId = '1A'): RosterPin => ({ kind: 'session', classGroupId, subjectId, timeSlotId });
const band = (timeSlotId: string): RosterPin => ({ kind: 'electiveBlockSlot', electiveBlockId: 'opt', timeSlotId });

function view(pattern: BlockPattern, pins: RosterPin[] = [], blocked: string[] = [], slots = 3) {
  return school({
    subjects: [subject('maths', 'Maths')],
    bellSchedule: bell,
    classGroups: [{ ...classGroup('1A'), weeklySubjectRequirements: [{ ...requirementView('maths', null, null, slots), blockPattern: pattern }] }, classGroup('1B')],
    electives: [{ ...elective('opt', ['maths'], ['1A', '1B']), name: 'Opt', weeklySlotsRequired: 2, blockPattern: fixed([2]) }],
    rosterPins: pins,
    classGroupSlotBlocks: blocked.map((timeSlotId) => ({ classGroupId: '1A', timeSlotId })),
  });
}

const offered = (school: ReturnType<typeof view>, at: string) =>
  pinOptions(pinContext(school, '1A'), bell.find((s) => s.id === at)!).map((o) => `${o.key}:${o.pins.map((p) => p.timeSlotId).join(',')}`);

describe('pinOptions', () => {
  it.each([
    ['blocks 2+1, followed by a class slot', fixed([2, 1]), [], [], 'm1', ['subject-maths-2:m1,m2', 'subject-maths-1:m1', 'elective-opt-2:m1,m2']],
    ['the day\'s last class slot', fixed([2, 1]), [], [], 'm3', ['subject-maths-1:m3']],
    ['across a break', fixed([2, 1]), [], [], 'm2', ['subject-maths-2:m2,m3', 'subject-maths-1:m2', 'elective-opt-2:m2,m3']],
    ['2 of 3 pinned elsewhere', fixed([2, 1]), [session('t1'), session('m3')], [], 'm1', ['subject-maths-1:m1', 'elective-opt-2:m1,m2']],
    ['3 of 3 pinned', fixed([2, 1]), [session('t1'), session('m3'), session('m2')], [], 'm1', ['elective-opt-2:m1,m2']],
    ['spread', { kind: 'spread' } as BlockPattern, [], [], 'm1', ['subject-maths-1:m1', 'elective-opt-2:m1,m2']],
    ['blocks 2+2+1 give each size once', fixed([2, 2, 1]), [], [], 'm1', ['subject-maths-2:m1,m2', 'subject-maths-1:m1', 'elective-opt-2:m1,m2']],
    ['a window over a blocked slot', fixed([2, 1]), [], ['m2'], 'm1', ['subject-maths-1:m1']],
    ['the subject already pinned here', fixed([2, 1]), [session('m1')], [], 'm1', ['elective-opt-2:m1,m2']],
    ['the band pinned elsewhere once', fixed([2, 1]), [band('t1')], [], 'm1', ['subject-maths-2:m1,m2', 'subject-maths-1:m1']],
  ])('%s', (_name, pattern, pins, blocked, at, expected) => {
    expect(offered(view(pattern, pins, blocked, 3), at)).toEqual(expected);
  });

  it('offers nothing without a chosen group or on a slot that is not a class slot', () => {
    const s = view(fixed([2, 1]));
    expect(pinOptions(pinContext(s, null), bell[1])).toEqual([]);
    expect(pinOptions(pinContext(s, '1A'), bell[2])).toEqual([]);
  });

  it('labels blocks and single slots with their texts', () => {
    const [block, single, elective] = pinOptions(pinContext(view(fixed([2, 1])), '1A'), bell[1]);
    expect(block.label).toEqual({ key: 'pins.menuPinSubjectBlock', params: { subject: 'Maths', count: 2 } });
    expect(single.label).toEqual({ key: 'pins.menuPinSubject', params: { subject: 'Maths' } });
    expect(elective.label).toEqual({ key: 'pins.menuPinElectiveBlock', params: { name: 'Opt', count: 2 } });
    expect([block.toastLabel, elective.toastLabel]).toEqual(['Maths', 'Opt']);
  });
});

describe('pinnedRun', () => {
  it.each([
    ['a lone pin', [session('m1')], session('m1'), ['m1']],
    ['two adjacent pins pinned one at a time', [session('m1'), session('m2')], session('m2'), ['m1', 'm2']],
    ['a run across a break', [session('m2'), session('m3')], session('m2'), ['m2', 'm3']],
    ['another subject next to it', [session('m1'), session('m2', 'art')], session('m1'), ['m1']],
    ['a band', [band('m1'), band('m2'), band('m3')], band('m3'), ['m1', 'm2', 'm3']],
    ['a pin on a missing slot', [session('gone')], session('gone'), ['gone']],
  ])('%s', (_name, pins, chip, expected) => {
    const s = view(fixed([2, 1]), pins);
    expect(pinnedRun(pinContext(s, '1A'), chip).map((p) => p.timeSlotId)).toEqual(expected);
  });
});

describe('grid rows and group pins', () => {
  it('keeps one row per start and end, ordered by start', () => {
    const rows = pinRows([slot('a', 'Monday', '08:00', '09:00'), slot('b', 'Tuesday', '08:00', '08:50'), slot('c', 'Wednesday', '07:00', '08:00'), slot('d', 'Thursday', '08:00', '09:00')]);
    expect(rows).toEqual([
      { start: '07:00', end: '08:00' },
      { start: '08:00', end: '09:00' },
      { start: '08:00', end: '08:50' },
    ]);
  });

  it('counts the pins of the elective blocks the group takes part in', () => {
    const s = view(fixed([2, 1]), [session('m1'), session('m2', 'maths', '1B'), band('t1')]);
    expect(groupPins(s, '1A')).toEqual([session('m1'), band('t1')]);
    expect(groupPins(s, '1B')).toEqual([session('m2', 'maths', '1B'), band('t1')]);
  });
});
