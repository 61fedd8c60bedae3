import { describe, expect, it } from 'vitest';
import { leadingInteger, reassignImpacts, teacherAssignmentCounts, toggledParticipants } from '../src/pages/assignments/requirementRules';
import { copyMenuLeft, formatSlotDuration, shownDays, slotsByDay } from '../src/pages/bell/weekSlots';
import type { TimeSlotView } from '../src/ipc/types';
import { classGroup, elective, requirement, requirementView, school } from './fixtures';

describe('weekly slots typed in place', () => {
  it.each([
    ['4', 4],
    ['4 slots', 4],
    [' 12', 12],
    ['0', 0],
    ['abc', null],
    ['', null],
  ])('%j', (text, value) => {
    expect(leadingInteger(text)).toBe(value);
  });
});

describe('reassigning a teacher', () => {
  const group = classGroup('1A', [requirementView('maths', 'ana', 'ben'), requirementView('art', 'ana'), requirementView('pe')]);
  const view = school({ classGroups: [group], simultaneousGroups: [{ id: 'g', name: 'G', members: [requirement('1A', 'art'), requirement('1B', 'art')] }] });
  const [maths, art, pe] = group.weeklySubjectRequirements;
  it.each([
    ['co-taught, another teacher', maths, 'cai', ['assignments.impactCoTeaching']],
    ['co-taught, unassigned', maths, '', ['assignments.impactCoTeaching', 'assignments.impactUnstaffed']],
    ['the same teacher again', maths, 'ana', []],
    ['in a simultaneous group', art, 'cai', ['assignments.impactSimultaneous']],
    ['unstaffed before', pe, 'cai', []],
  ])('%s', (_name, req, choice, impacts) => {
    expect(reassignImpacts(view, group, req, choice)).toEqual(impacts);
  });

  it('counts teacher and co-teacher assignments of classes and electives', () => {
    const withElective = school({ ...view, electives: [{ ...elective('b', ['x', 'y'], ['1A'], 'cai'), subjectAssignments: [{ subjectId: 'x', teacherId: 'cai', coTeacherId: 'dan' }] }] });
    expect(teacherAssignmentCounts(withElective)).toEqual({ classAssignments: 3, electiveAssignments: 2 });
  });

  it('toggles a participant: removal keeps the order, an addition goes last', () => {
    expect(toggledParticipants(['a', 'b', 'c'], 'b')).toEqual(['a', 'c']);
    expect(toggledParticipants(['a', 'c'], 'b')).toEqual(['a', 'c', 'b']);
  });
});

describe('the bell schedule week', () => {
  const slot = (id: string, dayOfWeek: TimeSlotView['dayOfWeek'], startTime: string): TimeSlotView => ({
    id,
    dayOfWeek,
    startTime,
    endTime: '23:00',
    onCallTeachersRequired: 0,
    kind: 'Class',
    turnId: null,
  });

  it.each([
    ['08:00', '08:45', '45m'],
    ['08:00', '09:00', '1h'],
    ['08:00', '09:30', '1h 30m'],
    ['09:00', '09:00', ''],
    ['10:00', '09:00', ''],
    ['x', '00:20', '20m'],
  ])('%s–%s lasts %j', (start, end, text) => {
    expect(formatSlotDuration(start, end)).toBe(text);
  });

  it('shows the weekend days only with slots, and orders each day by start', () => {
    const byDay = slotsByDay([slot('b', 'Monday', '09:00'), slot('a', 'Monday', '08:00'), slot('s', 'Sunday', '10:00')]);
    expect(byDay.get('Monday')!.map((s) => s.id)).toEqual(['a', 'b']);
    expect(shownDays(byDay)).toEqual(['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Sunday']);
    expect(shownDays(slotsByDay([]))).toHaveLength(5);
  });

  it('keeps the copy menu inside the window', () => {
    expect(copyMenuLeft(150, 1200)).toBe(8);
    expect(copyMenuLeft(700, 1200)).toBe(500);
    expect(copyMenuLeft(1190, 1000)).toBe(792);
  });
});
