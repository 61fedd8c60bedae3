import { useEffect, useState } from 'react';
import type { SchoolView, ValidationIssue } from '../../ipc/types';
import { useApi } from '../../ipc/useApi';

export const MIN_DAILY_CODE = 'VALIDATION_MIN_DAILY_TEACHING_UNREACHABLE';
export const VALIDATION_DELAY_MS = 250;

/** The daily-minimum warnings by teacher, 250 ms after the last change of the school. */
export function useMinDailyWarnings(school: SchoolView | null): Map<string, ValidationIssue> {
  const api = useApi();
  const [warnings, setWarnings] = useState<Map<string, ValidationIssue>>(new Map());
  const enabled = school?.rosteringObjectives.minDailyTeachingSlots.enabled ?? false;
  useEffect(() => {
    if (!school || !enabled) {
      setWarnings(new Map());
      return;
    }
    let stale = false;
    const timer = setTimeout(() => {
      api.validateRoster(school.id).then(
        (report) => {
          if (stale) return;
          const next = new Map<string, ValidationIssue>();
          for (const issue of report.errors) if (issue.code === MIN_DAILY_CODE && issue.entityId) next.set(issue.entityId, issue);
          setWarnings(next);
        },
        () => {
          if (!stale) setWarnings(new Map());
        },
      );
    }, VALIDATION_DELAY_MS);
    return () => {
      stale = true;
      clearTimeout(timer);
    };
  }, [school, enabled]);
  return warnings;
}
