import { hasTextKey, type Translate } from '../i18n/language';

/** The status in the user's language when the dictionary knows it, else as the core wrote it. */
export function rosterStatusText(t: Translate, status: string): string {
  const key = `rosterStatus.${status}`;
  return hasTextKey(key) ? t(key) : status;
}

/** The style class that colours a status: Optimal green, Feasible accent, Incomplete warning, others muted. */
export function rosterStatusClass(status: string): string {
  switch (status) {
    case 'Optimal':
      return 'status-optimal';
    case 'Feasible':
      return 'status-feasible';
    case 'Incomplete':
      return 'status-incomplete';
    default:
      return 'status-other';
  }
}
