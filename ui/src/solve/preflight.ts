import { useEffect, useState } from 'react';
import type { ApiClient } from '../ipc/api';
import { formatServiceError } from '../ipc/formatServiceError';
import type { SchoolView, ValidationIssue, ValidationReport } from '../ipc/types';
import { ISSUE_CATEGORY_ORDER, type IssueCategory } from '../helpers/validationMessage';
import type { SolvePhase } from './solveState';

// Every category has a step but these: the daily minimum is appended only when enabled, and
// follows links are checked without a step of their own.
const WITHOUT_STEP: ReadonlySet<IssueCategory> = new Set(['minDailyTeaching', 'follows', 'unknown']);
const BASE_STEPS = ISSUE_CATEGORY_ORDER.filter((category) => !WITHOUT_STEP.has(category));

export const STEP_STAGGER_MS = 200;
const STEP_SETTLE_MS = 800;

/** The check steps shown for a school; the daily minimum has its own step only while it is enabled. */
export function preflightSteps(school: SchoolView): IssueCategory[] {
  return school.rosteringObjectives.minDailyTeachingSlots.enabled ? [...BASE_STEPS, 'minDailyTeaching'] : [...BASE_STEPS];
}

/** How long a check stays on screen at least, so each step is seen to pass. */
export function preflightMinDuration(stepCount: number): number {
  return (stepCount - 1) * STEP_STAGGER_MS + STEP_SETTLE_MS;
}

/** Reports by school record: a changed, switched or reloaded school is a new record and is checked again. */
export const preflightCache = new WeakMap<SchoolView, ValidationReport>();

export type PreflightOutcome = { kind: 'report'; issues: ValidationIssue[] } | { kind: 'failed'; error: string };

export interface Preflight {
  running: boolean;
  outcome: PreflightOutcome | null;
  retry: () => void;
}

/**
 * Checks the current school record once while no run is solving and the school is ready. A failed
 * check is shown as a failure, never as passed, and is not cached, so a retry or a later visit runs it again.
 * Paced, the verdict waits until each step has been seen to pass; unpaced, it comes as it arrives.
 */
export function usePreflight(school: SchoolView | null, ready: boolean, phase: SolvePhase, client: ApiClient, paced = true): Preflight {
  const [last, setLast] = useState<{ record: SchoolView; outcome: PreflightOutcome } | null>(null);
  // After a run, while its result is still shown, the check runs too: other pages read it.
  const eligible = school !== null && ready && phase !== 'solving';
  const cached = school ? preflightCache.get(school) : undefined;
  const settled = cached !== undefined || (last !== null && last.record === school);

  useEffect(() => {
    if (!eligible || settled || !school) return;
    let dropped = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const began = Date.now();
    const minimum = paced ? preflightMinDuration(preflightSteps(school).length) : 0;
    client.validateRoster(school.id).then(
      (report) => finish({ kind: 'report', issues: report.errors }),
      (error) => finish({ kind: 'failed', error: formatServiceError(error) }),
    );
    function finish(outcome: PreflightOutcome) {
      if (dropped) return;
      timer = setTimeout(() => {
        if (dropped || !school) return;
        if (outcome.kind === 'report') preflightCache.set(school, { errors: outcome.issues });
        setLast({ record: school, outcome });
      }, Math.max(0, minimum - (Date.now() - began)));
    }
    return () => {
      dropped = true;
      if (timer !== undefined) clearTimeout(timer);
    };
  }, [client, eligible, settled, school, paced]);

  const outcome: PreflightOutcome | null = cached ? { kind: 'report', issues: cached.errors } : (last?.outcome ?? null);
  return {
    running: eligible && !settled,
    outcome,
    retry: () => setLast(null),
  };
}
