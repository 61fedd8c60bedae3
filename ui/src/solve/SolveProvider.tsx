import { createContext, useCallback, useContext, useEffect, useMemo, useReducer, useRef, useState, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import { useToast } from '../feedback/ToastProvider';
import { useI18n } from '../i18n/I18nProvider';
import type { ApiClient } from '../ipc/api';
import { useApi } from '../ipc/useApi';
import { DEFAULT_BUDGET_SECS } from '../ipc/commands';
import { formatServiceError } from '../ipc/formatServiceError';
import type { EntityId, RosterSolution } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { initialRunState, isElsewhere, runEndToast, runReducer, type RunState } from './solveState';

export interface SolveState extends RunState {
  timeoutSecs: number | null;
  setTimeoutSecs: (seconds: number | null) => void;
  run: (schoolId: EntityId) => Promise<void>;
  explore: (schoolId: EntityId, maxSeconds: number) => Promise<void>;
  stop: () => Promise<void>;
  dismiss: () => void;
}

const SolveContext = createContext<SolveState | null>(null);

export function SolveProvider({ children, client: given }: { children: ReactNode; client?: ApiClient }) {
  const fromContext = useApi();
  const client = given ?? fromContext;
  const { current, setRoster } = useSchool();
  const toast = useToast();
  const { t } = useI18n();
  const location = useLocation();
  const [state, dispatch] = useReducer(runReducer, initialRunState);
  const [timeoutSecs, setTimeoutSecs] = useState<number | null>(DEFAULT_BUDGET_SECS);

  // Read at the moment a run ends, not when it started.
  const latest = useRef({ pathname: location.pathname, schoolId: current?.id ?? null, t, toast, setRoster });
  useEffect(() => {
    latest.current = { pathname: location.pathname, schoolId: current?.id ?? null, t, toast, setRoster };
  });

  const running = useRef(false);
  // A stop asked for before the run's request went out would find no run to stop: it is sent
  // right after that request instead.
  const runSent = useRef(false);
  const stopWaiting = useRef(false);
  const exploring = useRef(false);
  // Channel messages of an earlier run that arrive late are not folded into a newer one.
  const runTicket = useRef(0);

  const sendStop = useCallback(async () => {
    try {
      await client.stopOptimizer();
    } catch {
      // The run still ends with its own reply; a refused stop changes nothing else.
    }
  }, [client]);

  const succeeded = useCallback((schoolId: EntityId, result: RosterSolution) => {
    const here = latest.current;
    // A result belongs to the school it ran for; the store holds the roster of the current one.
    if (here.schoolId === schoolId) here.setRoster(result);
    dispatch({ type: 'succeeded', result });
    if (isElsewhere(here.pathname)) {
      const notice = runEndToast(result);
      here.toast[notice.kind](here.t(notice.key));
    }
  }, []);

  const failed = useCallback((error: unknown) => {
    const here = latest.current;
    dispatch({ type: 'failed', error: formatServiceError(error) });
    if (isElsewhere(here.pathname)) here.toast.error(here.t('optimizer.toastFailed'));
  }, []);

  // A run that another page started (this page before a reload, another window) is shown from
  // now on, with its Stop, until it ends. False when no run is in progress.
  const follow = useCallback(async (): Promise<boolean> => {
    if (running.current) return false;
    running.current = true;
    try {
      const found = await client.getOptimizerRun().catch(() => null);
      if (found === null) return false;
      runSent.current = true;
      stopWaiting.current = false;
      const ticket = ++runTicket.current;
      const live = () => ticket === runTicket.current;
      dispatch({ type: 'started', schoolId: found.schoolId, now: Date.now() - found.elapsedSecs * 1000, budgetSecs: found.maxSeconds });
      try {
        const result = await client.followOptimizerRun(
          (message) => live() && dispatch({ type: 'progress', message }),
          (message) => live() && dispatch({ type: 'activity', message }),
        );
        // Ended between the two calls: what it stored is read like any other stored roster.
        if (result === null) dispatch({ type: 'dismissed' });
        else succeeded(found.schoolId, result);
      } catch (error) {
        failed(error);
      }
      return true;
    } finally {
      running.current = false;
    }
  }, [client, succeeded, failed]);

  useEffect(() => {
    void follow();
    // A window left open while another one started a run finds it when it is used again.
    const onFocus = () => void follow();
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [follow]);

  const run = useCallback(
    async (schoolId: EntityId) => {
      if (running.current) return;
      running.current = true;
      runSent.current = false;
      stopWaiting.current = false;
      const ticket = ++runTicket.current;
      const live = () => ticket === runTicket.current;
      dispatch({ type: 'started', schoolId, now: Date.now(), budgetSecs: timeoutSecs });
      let refusal: { error: unknown } | null = null;
      try {
        const result = await client.runOptimizer(
          schoolId,
          timeoutSecs,
          (message) => live() && dispatch({ type: 'progress', message }),
          (message) => live() && dispatch({ type: 'activity', message }),
          () => {
            runSent.current = true;
            if (stopWaiting.current) void sendStop();
          },
        );
        succeeded(schoolId, result);
      } catch (error) {
        refusal = { error };
      } finally {
        running.current = false;
      }
      // Refused because another page's run is in progress: that run is shown instead.
      if (refusal !== null && !(await follow())) failed(refusal.error);
    },
    [client, timeoutSecs, sendStop, succeeded, failed, follow],
  );

  const explore = useCallback(
    async (schoolId: EntityId, maxSeconds: number) => {
      if (running.current || exploring.current) return;
      exploring.current = true;
      dispatch({ type: 'exploreStarted' });
      try {
        const lists = await client.exploreRosterAlternatives(schoolId, maxSeconds);
        dispatch({ type: 'explored', alternatives: Array.isArray(lists) ? lists : [] });
      } catch (error) {
        dispatch({ type: 'exploreFailed', error: formatServiceError(error) });
      } finally {
        exploring.current = false;
      }
    },
    [client],
  );

  const stop = useCallback(async () => {
    dispatch({ type: 'stopRequested' });
    if (running.current && !runSent.current) {
      stopWaiting.current = true;
      return;
    }
    await sendStop();
  }, [sendStop]);

  const dismiss = useCallback(() => dispatch({ type: 'dismissed' }), []);

  const value = useMemo<SolveState>(
    () => ({ ...state, timeoutSecs, setTimeoutSecs, run, explore, stop, dismiss }),
    [state, timeoutSecs, run, explore, stop, dismiss],
  );
  return <SolveContext.Provider value={value}>{children}</SolveContext.Provider>;
}

export function useSolve(): SolveState {
  const value = useContext(SolveContext);
  if (!value) throw new Error('useSolve requires a SolveProvider');
  return value;
}
