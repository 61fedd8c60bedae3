import { describe, expect, it } from 'vitest';
import { buildInSchoolInput } from '../src/helpers/inSchool';
import { schoolLookups } from '../src/helpers/useSchoolLookups';
import type { OptimizerActivityEvent, RosteredAssignment, RosterSolution, SolutionProgressEvent, TimeSlotView } from '../src/ipc/types';
import { preflightMinDuration, preflightSteps } from '../src/solve/preflight';
import { pageQualityReport, rosterQualityReport } from '../src/solve/qualityReport';
import { readinessBlockers } from '../src/solve/readiness';
import {
  ACTIVITY_CAP,
  foldActivities,
  foldImprovements,
  initialRunState,
  isElsewhere,
  runEndToast,
  runReducer,
} from '../src/solve/solveState';
import { classGroup, objectives, requirementView, school, subject, teacher } from './fixtures';

const progress = (solutionIndex: number, elapsedSecs = solutionIndex): SolutionProgressEvent => ({
  solutionIndex,
  elapsedSecs,
  objectiveValue: 1,
  bestObjectiveBound: 0,
  idealObjective: 0,
  worstObjective: 2,
});
const found = (iteration: number): OptimizerActivityEvent => ({ kind: 'rosterFound', iteration, elapsedSecs: 0 });

function solution(status: RosterSolution['metadata']['status'], assignments: RosteredAssignment[] = [], version: number | null = 1): RosterSolution {
  return {
    metadata: { status, objectiveValue: 0, bestObjectiveBound: 0, elapsedSecs: 1.5, idealObjective: 0, worstObjective: 0 },
    version,
    assignments,
    repairs: [],
    electiveSessions: [],
    onCallSessions: [],
    complementarySessions: [],
  };
}

describe('folding channel messages', () => {
  it('keeps one improvement per new solution index, and the latest progress always', () => {
    let state = runReducer(initialRunState, { type: 'started', schoolId: 's', now: 5, budgetSecs: 30 });
    for (const message of [progress(1, 0.5), progress(1, 0.9), progress(2, 1.2), progress(2, 1.4), progress(4, 2)]) {
      state = runReducer(state, { type: 'progress', message });
    }
    expect(state.improvements).toEqual([
      { elapsedSecs: 0.5, index: 1 },
      { elapsedSecs: 1.2, index: 2 },
      { elapsedSecs: 2, index: 4 },
    ]);
    expect(state.progress?.elapsedSecs).toBe(2);
    const same = foldImprovements(state.improvements, progress(4, 9));
    expect(same).toBe(state.improvements);
  });

  it('holds at most 300 activity messages, dropping the oldest', () => {
    let activities: OptimizerActivityEvent[] = [];
    for (let i = 1; i <= 301; i++) activities = foldActivities(activities, found(i));
    expect(activities).toHaveLength(ACTIVITY_CAP);
    expect(activities[0]).toEqual(found(2));
    expect(activities.at(-1)).toEqual(found(301));
    activities = foldActivities(activities, found(302));
    expect(activities).toHaveLength(ACTIVITY_CAP);
    expect(activities[0]).toEqual(found(3));
  });

  it('a new run resets everything of the last one and records its school, start and budget', () => {
    let state = runReducer(initialRunState, { type: 'started', schoolId: 'a', now: 1, budgetSecs: null });
    state = runReducer(state, { type: 'activity', message: found(1) });
    state = runReducer(state, { type: 'stopRequested' });
    state = runReducer(state, { type: 'failed', error: 'boom' });
    state = runReducer(state, { type: 'explored', alternatives: [[]] });
    state = runReducer(state, { type: 'started', schoolId: 'b', now: 9, budgetSecs: 120 });
    expect(state).toEqual({ ...initialRunState, phase: 'solving', schoolId: 'b', startedAt: 9, runBudgetSecs: 120 });
  });

  it.each([
    ['idle', 'idle'],
    ['solving', 'solving'],
    ['success', 'idle'],
    ['error', 'idle'],
  ] as const)('dismiss in %s leads to %s', (phase, next) => {
    expect(runReducer({ ...initialRunState, phase }, { type: 'dismissed' }).phase).toBe(next);
  });

  it('a failed exploration keeps its error and no alternatives; a new exploration clears the error', () => {
    let state = runReducer(initialRunState, { type: 'exploreStarted' });
    state = runReducer(state, { type: 'exploreFailed', error: 'service: down' });
    expect(state).toMatchObject({ exploring: false, alternatives: null, alternativesError: 'service: down' });
    state = runReducer(state, { type: 'exploreStarted' });
    expect(state).toMatchObject({ exploring: true, alternativesError: null });
  });
});

const slot = { dayOfWeek: 'Monday' as const, start: '08:00:00.0', end: '09:00:00.0', onCallTeachersRequired: 0, kind: 'Class' as const, turnId: null };
const assignment = (overrides: Partial<RosteredAssignment> = {}): RosteredAssignment => ({
  classGroupId: 'g1',
  subjectId: 's1',
  teacherId: 't1',
  coTeacherId: null,
  roomId: 'r1',
  slot,
  ...overrides,
});

describe('the end of a run', () => {
  it.each([
    [solution('Incomplete', [assignment()]), 'warn', 'optimizer.toastIncomplete'],
    [solution('Optimal', [assignment()]), 'success', 'optimizer.toastReady'],
    [{ ...solution('Feasible', [assignment()]), solverFailure: 'internal solver failure: clasp failed' }, 'warn', 'optimizer.toastSolverFailed'],
    [solution('Feasible', []), 'warn', 'optimizer.toastNoRoster'],
    [solution('Infeasible', []), 'warn', 'optimizer.toastNoRoster'],
    [null, 'error', 'optimizer.toastFailed'],
  ])('toast for %#', (result, kind, key) => {
    expect(runEndToast(result)).toEqual({ kind, key });
  });

  it.each([
    ['/optimizer', false],
    ['/optimizer/x', false],
    ['/results', true],
    ['/', true],
  ])('%s is elsewhere: %s', (path, elsewhere) => {
    expect(isElsewhere(path)).toBe(elsewhere);
  });
});

const bell = (id: string, dayOfWeek: TimeSlotView['dayOfWeek'], startTime: string, kind: TimeSlotView['kind'] = 'Class'): TimeSlotView => ({
  id,
  dayOfWeek,
  startTime,
  endTime: '',
  onCallTeachersRequired: 0,
  kind,
  turnId: null,
});

describe('readiness and pre-flight steps', () => {
  const complete = school({
    subjects: [subject('s1')],
    teachers: [teacher('t1')],
    classGroups: [classGroup('g1', [requirementView('s1', 't1', null, 3)])],
    rooms: [{ id: 'r1', name: 'R1', capacity: 30, subjectIds: [] }],
    bellSchedule: [bell('b1', 'Monday', '08:00')],
  });

  it.each([
    ['a complete school', complete, []],
    ['an empty school', school(), ['optimizer.blockSubject', 'optimizer.blockTeacher', 'optimizer.blockClass', 'optimizer.blockRoom', 'optimizer.blockBell', 'optimizer.blockRequirements']],
    ['no weekly slots required', { ...complete, classGroups: [classGroup('g1', [requirementView('s1', 't1', null, 0)])] }, ['optimizer.blockRequirements']],
    ['no bell schedule', { ...complete, bellSchedule: [] }, ['optimizer.blockBell']],
  ])('%s', (_case, view, blockers) => {
    expect(readinessBlockers(view)).toEqual(blockers);
  });

  it('lists eight steps, or nine with the daily teaching minimum, and waits accordingly', () => {
    const withMinimum = school({ rosteringObjectives: { ...objectives, minDailyTeachingSlots: { enabled: true, minimum: 2 } } });
    expect(preflightSteps(school())).toHaveLength(8);
    expect(preflightSteps(school())).not.toContain('follows');
    expect(preflightSteps(withMinimum).at(-1)).toBe('minDailyTeaching');
    expect(preflightMinDuration(preflightSteps(school()).length)).toBe(2200);
    expect(preflightMinDuration(preflightSteps(withMinimum).length)).toBe(2400);
  });
});

describe('quality report', () => {
  // Monday: three class slots with a break between the second and the third.
  const bellSchedule = [
    bell('m1', 'Monday', '08:00'),
    bell('m2', 'Monday', '09:00'),
    bell('mb', 'Monday', '10:00', 'Break'),
    bell('m3', 'Monday', '10:30'),
    bell('t1', 'Tuesday', '08:00'),
  ];
  const at = (day: RosteredAssignment['slot']['dayOfWeek'], start: string) => ({ ...slot, dayOfWeek: day, start: `${start}:00.0` });

  function report(assignments: RosteredAssignment[], extra: Partial<ReturnType<typeof school>> = {}) {
    const view = school({ teachers: [teacher('t1'), teacher('t2')], bellSchedule, ...extra });
    const roster = { ...solution('Optimal', assignments) };
    return pageQualityReport(buildInSchoolInput(roster, schoolLookups(view), view));
  }

  it.each([
    ['busy first and third, free second: one gap', [assignment({ slot: at('Monday', '08:00') }), assignment({ slot: at('Monday', '10:30') })], 1],
    ['busy around the break only: no gap', [assignment({ slot: at('Monday', '09:00') }), assignment({ slot: at('Monday', '10:30') })], 0],
    ['a co-teacher counts as busy', [assignment({ slot: at('Monday', '08:00') }), assignment({ teacherId: 't2', coTeacherId: 't1', slot: at('Monday', '10:30') })], 1],
    ['one slot a day: no gap', [assignment({ slot: at('Monday', '08:00') }), assignment({ slot: at('Tuesday', '08:00') })], 0],
  ])('%s', (_case, assignments, gaps) => {
    expect(report(assignments).gapsTotal).toBe(gaps);
  });

  it('counts honoured avoidances by level, blocked ones apart, unknown slots as honoured', () => {
    const figures = report([assignment({ slot: at('Monday', '08:00') })], {
      teacherSlotAvoidances: [
        { teacherId: 't1', timeSlotId: 'm1', level: 'Soft' },
        { teacherId: 't1', timeSlotId: 'm2', level: 'Soft' },
        { teacherId: 't2', timeSlotId: 'm1', level: 'Strong' },
        { teacherId: 't1', timeSlotId: 'gone', level: 'Strong' },
        { teacherId: 't1', timeSlotId: 'm3', level: 'Blocked' },
      ],
    });
    expect(figures).toMatchObject({ softHonored: 1, softTotal: 2, strongHonored: 2, strongTotal: 2, blockedCount: 1 });
  });

  it('adds the in-school cap figures only when the cap is on', () => {
    const roster = [assignment({ slot: at('Monday', '08:00') }), assignment({ slot: at('Monday', '10:30') })];
    expect(report(roster)).toMatchObject({ inSchoolMax: null, inSchoolOverMax: 0, teacherCount: 2 });
    const capped = { ...objectives, maxWeeklyInSchoolSlots: { enabled: true, maximum: 3, ignoreBreakGaps: false } };
    expect(report(roster, { rosteringObjectives: capped })).toMatchObject({ inSchoolMax: 3, inSchoolOverMax: 1 });
  });

  it('a roster without sessions has no gaps and honours every avoidance', () => {
    const view = school({ bellSchedule, teacherSlotAvoidances: [{ teacherId: 't1', timeSlotId: 'm1', level: 'Soft' }] });
    expect(rosterQualityReport(buildInSchoolInput(solution('Feasible'), schoolLookups(view), view))).toEqual({
      gapsTotal: 0,
      softHonored: 1,
      softTotal: 1,
      strongHonored: 0,
      strongTotal: 0,
      blockedCount: 0,
    });
  });
});
