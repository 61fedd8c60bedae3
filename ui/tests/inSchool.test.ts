import { describe, expect, it } from 'vitest';
import { buildInSchoolInput, countInSchoolSlots } from '../src/helpers/inSchool';
import { schoolLookups } from '../src/helpers/useSchoolLookups';
import type { RosterSolution, RosteringSlot, TimeSlotView } from '../src/ipc/types';
import { objectives, school } from './fixtures';

const starts = ['08:00', '09:00', '10:00', '10:30', '11:30'];
const bell: TimeSlotView[] = starts.map((start, i) => ({
  id: `s${i}`,
  dayOfWeek: 'Monday',
  startTime: start,
  endTime: start,
  onCallTeachersRequired: 0,
  kind: i === 2 ? 'Break' : 'Class',
  turnId: null,
}));
const slot = (start: string): RosteringSlot => ({
  dayOfWeek: 'Monday',
  start: `${start}:00.0`,
  end: `${start}:00.0`,
  onCallTeachersRequired: 0,
  kind: 'Class',
  turnId: null,
});

function counts(ignoreBreakGaps: boolean, enabled = false) {
  const view = school({
    bellSchedule: bell,
    rosteringObjectives: { ...objectives, maxWeeklyInSchoolSlots: { enabled, maximum: 20, ignoreBreakGaps } },
  });
  const roster = {
    assignments: [
      { classGroupId: 'g', subjectId: 's', teacherId: 'ana', coTeacherId: null, roomId: 'r', slot: slot('08:00') },
    ],
    electiveSessions: [],
    onCallSessions: [{ slot: slot('10:30'), teacherIds: ['ana', 'bob'] }],
    complementarySessions: [{ activityId: 'c', slot: slot('07:00'), teacherIds: ['eve'] }],
  } as unknown as RosterSolution;
  return countInSchoolSlots(buildInSchoolInput(roster, schoolLookups(view), view));
}

describe('countInSchoolSlots', () => {
  it('counts from the first to the last busy slot of a day, a free break included', () => {
    const result = counts(false);
    expect(result.byTeacher.get('ana')).toBe(4);
    expect(result.byTeacher.get('bob')).toBe(1);
    expect(result.max).toBeNull();
  });

  it('leaves out free breaks when asked to, and reads the cap when it is on', () => {
    const result = counts(true, true);
    expect(result.byTeacher.get('ana')).toBe(3);
    expect(result.max).toBe(20);
    expect(result.ignoreBreakGaps).toBe(true);
  });

  it('a session at a time the bell schedule lacks counts nothing', () => {
    expect(counts(false).byTeacher.get('eve')).toBe(0);
  });
});
