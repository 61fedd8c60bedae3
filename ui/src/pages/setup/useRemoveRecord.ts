import { useCallback } from 'react';
import { useConfirmRemove } from '../../feedback/ConfirmProvider';
import { useToast } from '../../feedback/ToastProvider';
import { useI18n } from '../../i18n/I18nProvider';
import type { TextKey } from '../../i18n/language';
import type { EntityId, SchoolView } from '../../ipc/types';
import { useSchoolCommand } from './schoolCommand';

export interface RemoveRequest {
  name: string;
  details?: string[];
  command: (schoolId: EntityId) => Promise<SchoolView>;
  doneKey: TextKey;
}

/** Asks first; on confirmation sends the removal and names the kind of record removed. */
export function useRemoveRecord(): (request: RemoveRequest) => Promise<void> {
  const confirmRemove = useConfirmRemove();
  const run = useSchoolCommand();
  const toast = useToast();
  const { t } = useI18n();
  return useCallback(
    async ({ name, details, command, doneKey }) => {
      if (!(await confirmRemove({ name, details }))) return;
      if (await run(command)) toast.success(t(doneKey));
    },
    [confirmRemove, run, toast, t],
  );
}
