import { useCallback } from 'react';
import type { EntityId, SchoolView } from '../../ipc/types';
import { useSchool } from '../../school/SchoolProvider';

/** Runs a command for the current school through the store; resolves true on success. */
export function useSchoolCommand(): (command: (schoolId: EntityId) => Promise<SchoolView>) => Promise<boolean> {
  const { current, mutateSchool } = useSchool();
  const schoolId = current?.id ?? null;
  return useCallback(
    (command) => (schoolId === null ? Promise.resolve(false) : mutateSchool(() => command(schoolId))),
    [schoolId, mutateSchool],
  );
}

/** For inline editors: a failed command throws the given text, so the editor stays open. */
export async function orFail(done: Promise<boolean>, failText: string): Promise<void> {
  if (!(await done)) throw new Error(failText);
}
