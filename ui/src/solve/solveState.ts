import type { EntityId, OptimizerActivityEvent, RosterAlternatives, RosterSolution, SolutionProgressEvent } from '../ipc/types';

export type SolvePhase = 'idle' | 'solving' | 'success' | 'error';

export const ACTIVITY_CAP = 300;

export interface Improvement {
  elapsedSecs: number;
  index: number;
}

/** Everything about the current (or last) run that the provider folds from replies and channel messages. */
export interface RunState {
  phase: SolvePhase;
  error: string | null;
  progress: SolutionProgressEvent | null;
  improvements: Improvement[];
  activities: OptimizerActivityEvent[];
  stopping: boolean;
  startedAt: number | null;
  runBudgetSecs: number | null;
  /** The school the current run was started for, and its result once it replied. */
  schoolId: EntityId | null;
  result: RosterSolution | null;
  alternatives: RosterAlternatives | null;
  alternativesError: string | null;
  exploring: boolean;
}

export const initialRunState: RunState = {
  phase: 'idle',
  error: null,
  progress: null,
  improvements: [],
  activities: [],
  stopping: false,
  startedAt: null,
  runBudgetSecs: null,
  schoolId: null,
  result: null,
  alternatives: null,
  alternativesError: null,
  exploring: false,
};

export type RunAction =
  | { type: 'started'; schoolId: EntityId; now: number; budgetSecs: number | null }
  | { type: 'progress'; message: SolutionProgressEvent }
  | { type: 'activity'; message: OptimizerActivityEvent }
  | { type: 'succeeded'; result: RosterSolution }
  | { type: 'failed'; error: string }
  | { type: 'stopRequested' }
  | { type: 'dismissed' }
  | { type: 'exploreStarted' }
  | { type: 'explored'; alternatives: RosterAlternatives }
  | { type: 'exploreFailed'; error: string };

export function foldImprovements(improvements: Improvement[], message: SolutionProgressEvent): Improvement[] {
  const last = improvements.at(-1);
  if (last && last.index === message.solutionIndex) return improvements;
  return [...improvements, { elapsedSecs: message.elapsedSecs, index: message.solutionIndex }];
}

/** Appends a message, dropping the oldest ones so at most `ACTIVITY_CAP` remain. */
export function foldActivities(activities: OptimizerActivityEvent[], message: OptimizerActivityEvent): OptimizerActivityEvent[] {
  const kept = activities.length >= ACTIVITY_CAP ? activities.slice(activities.length - ACTIVITY_CAP + 1) : activities;
  return [...kept, message];
}

export function runReducer(state: RunState, action: RunAction): RunState {
  switch (action.type) {
    case 'started':
      return {
        ...initialRunState,
        phase: 'solving',
        startedAt: action.now,
        runBudgetSecs: action.budgetSecs,
        schoolId: action.schoolId,
      };
    case 'progress':
      return { ...state, progress: action.message, improvements: foldImprovements(state.improvements, action.message) };
    case 'activity':
      return { ...state, activities: foldActivities(state.activities, action.message) };
    case 'succeeded':
      return { ...state, phase: 'success', result: action.result };
    case 'failed':
      return { ...state, phase: 'error', error: action.error };
    case 'stopRequested':
      return { ...state, stopping: true };
    case 'dismissed':
      return state.phase === 'success' || state.phase === 'error' ? { ...state, phase: 'idle' } : state;
    case 'exploreStarted':
      return { ...state, exploring: true, alternativesError: null };
    case 'explored':
      return { ...state, exploring: false, alternatives: action.alternatives };
    case 'exploreFailed':
      return { ...state, exploring: false, alternativesError: action.error };
  }
}

/** Whether the user is away from the optimizer page when a run ends. */
export function isElsewhere(pathname: string): boolean {
  return !pathname.startsWith('/optimizer');
}

export type RunEndToast = {
  kind: 'success' | 'warn' | 'error';
  key: 'optimizer.toastReady' | 'optimizer.toastIncomplete' | 'optimizer.toastSolverFailed' | 'optimizer.toastNoRoster' | 'optimizer.toastFailed';
};

/** The one toast that announces the end of a run to a user on another page. */
export function runEndToast(result: RosterSolution | null): RunEndToast {
  if (!result) return { kind: 'error', key: 'optimizer.toastFailed' };
  if (result.metadata.status === 'Incomplete') return { kind: 'warn', key: 'optimizer.toastIncomplete' };
  if (result.solverFailure !== undefined) return { kind: 'warn', key: 'optimizer.toastSolverFailed' };
  if (result.assignments.length > 0) return { kind: 'success', key: 'optimizer.toastReady' };
  return { kind: 'warn', key: 'optimizer.toastNoRoster' };
}
