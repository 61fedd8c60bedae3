import type { HistoryEntry } from '../ipc/types';
import { historyDay } from './historyTime';

export const HISTORY_PAGE_SIZE = 25;

export type FeedRow =
  | { kind: 'day'; key: string; at: string }
  | { kind: 'group'; key: string; items: HistoryEntry[] };

/** Runs of consecutive changes of one event type, newest first. */
export function foldRuns(items: readonly HistoryEntry[]): HistoryEntry[][] {
  const groups: HistoryEntry[][] = [];
  for (const item of items) {
    const last = groups[groups.length - 1];
    if (last && last[0].type === item.type) last.push(item);
    else groups.push([item]);
  }
  return groups;
}

/** The folded groups with a day row before each group whose newest change starts a new day. */
export function feedRows(items: readonly HistoryEntry[]): FeedRow[] {
  const rows: FeedRow[] = [];
  let previousDay: string | null = null;
  for (const group of foldRuns(items)) {
    const first = group[0];
    const day = historyDay(first.at);
    if (day !== previousDay) rows.push({ kind: 'day', key: `day-${day}-${first.eventId}`, at: first.at });
    previousDay = day;
    rows.push({ kind: 'group', key: first.eventId, items: group });
  }
  return rows;
}

export interface HistoryPageState {
  index: number;
  /** cursors[i] is the "beforeVersion" of page i; page 0 has none. */
  cursors: (number | null)[];
  hasOlder: boolean;
}

export const FIRST_HISTORY_PAGE: HistoryPageState = { index: 0, cursors: [null], hasOlder: false };

/** The page shown after a reply of up to 26 items for page `index`: 25 kept, the 26th says an older page exists. */
export function pageAfterReply(state: HistoryPageState, index: number, reply: readonly HistoryEntry[]): { state: HistoryPageState; items: HistoryEntry[] } {
  const hasOlder = reply.length > HISTORY_PAGE_SIZE;
  const items = hasOlder ? reply.slice(0, HISTORY_PAGE_SIZE) : [...reply];
  const cursors = state.cursors.slice(0, index + 1);
  if (hasOlder) cursors[index + 1] = items[items.length - 1].version;
  return { state: { index, cursors, hasOlder }, items };
}
