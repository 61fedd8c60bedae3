import { useEffect, useState } from 'react';
import type { ApiClient } from '../ipc/api';
import type { EntityId, RosterSolution } from '../ipc/types';

/** Whether a stored roster holds any lesson to draw; the demo school's earlier runs keep only their figures. */
export function hasPlacements(roster: RosterSolution): boolean {
  return (
    roster.assignments.length > 0 ||
    roster.electiveSessions.length > 0 ||
    roster.onCallSessions.length > 0 ||
    roster.complementarySessions.length > 0
  );
}

/** A stored run as the Results list and the history name it. */
export interface StoredRun {
  version: number;
  sessionsPlaced: number;
  solvedAt?: string | null;
}

// By school, version and the run stored there: a later run at the same version replaces the roster.
const known = new Map<string, boolean>();
const entryKey = (schoolId: EntityId, entry: StoredRun) => `${schoolId}|${entry.version}|${entry.solvedAt ?? ''}`;

/**
 * The listed runs whose stored roster holds no placement although the run placed sessions, read
 * one roster at a time and remembered for the page's life. A roster that cannot be read counts as
 * holding its placements: the list then says what it always said.
 */
export function useRunsWithoutPlacements(client: ApiClient, schoolId: EntityId, entries: readonly StoredRun[]): ReadonlySet<number> {
  const [, setChecked] = useState(0);
  useEffect(() => {
    let dropped = false;
    const unknown = entries.filter((entry) => entry.sessionsPlaced > 0 && !known.has(entryKey(schoolId, entry)));
    void (async () => {
      for (const entry of unknown) {
        let placed = true;
        try {
          const stored = await client.getRosterAtVersion(schoolId, entry.version);
          placed = stored === null || hasPlacements(stored);
        } catch {
          // Left as placed.
        }
        known.set(entryKey(schoolId, entry), placed);
        if (dropped) return;
        // A roster that holds its placements reads as the list already shows it.
        if (!placed) setChecked((n) => n + 1);
      }
    })();
    return () => {
      dropped = true;
    };
  }, [client, schoolId, entries]);
  return new Set(entries.filter((entry) => entry.sessionsPlaced > 0 && known.get(entryKey(schoolId, entry)) === false).map((entry) => entry.version));
}
