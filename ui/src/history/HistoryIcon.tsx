import type { ReactNode } from 'react';
import { rosterStatusClass } from '../results/rosterStatus';

const link = (
  <>
    <path d="M6.5 9.5 9.5 6.5" />
    <path d="M7 4.5 8.2 3.3a2.3 2.3 0 0 1 3.3 3.3L10.3 7.8M9 11.5l-1.2 1.2a2.3 2.3 0 0 1-3.3-3.3L5.7 8.2" />
  </>
);
const pin = <path d="M6 2.5h4l-.5 4 2 2v1h-7v-1l2-2zM8 9.5v4" />;

const shapes: Record<string, { drawing: ReactNode; tone: string }> = {
  created: { drawing: <path d="M8 3.5v9M3.5 8h9" />, tone: 'tone-ok' },
  removed: { drawing: <path d="M3.5 8h9" />, tone: 'tone-err' },
  assigned: { drawing: link, tone: 'tone-accent' },
  unassigned: { drawing: link, tone: 'tone-warn' },
  pinned: { drawing: pin, tone: 'tone-accent' },
  unpinned: { drawing: pin, tone: 'tone-warn' },
  bulk: { drawing: <path d="M8 2.5 13.5 5.5 8 8.5 2.5 5.5zM2.5 8.5 8 11.5l5.5-3M2.5 11 8 14l5.5-3" />, tone: 'tone-accent' },
  reordered: { drawing: <path d="M5.5 2.5v11M3 5l2.5-2.5L8 5M10.5 13.5v-11M8 11l2.5 2.5L13 11" />, tone: 'tone-muted' },
  restored: { drawing: <path d="M3 8a5 5 0 1 0 1.5-3.5M3 2.5v3h3" />, tone: 'tone-warn' },
};
const pencil = { drawing: <path d="M3 13l.6-2.6L10.5 3.5l2 2-6.9 6.9zM9.3 4.7l2 2" />, tone: 'tone-muted' };

function Glyph({ children }: { children: ReactNode }) {
  return (
    <svg width={14} height={14} viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth={1.5} strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
      {children}
    </svg>
  );
}

/** The round icon of a change: its kind's line drawing in a tinted circle, with the fold's size as a badge. */
export function HistoryKindIcon({ kind, count }: { kind: string; count?: number }) {
  const shape = shapes[kind] ?? pencil;
  return (
    <span className={`history-icon ${shape.tone}`}>
      <Glyph>{shape.drawing}</Glyph>
      {count !== undefined && <span className="history-icon-badge mono">{count}</span>}
    </span>
  );
}

/** A calendar sheet on a solid disc coloured by the roster's status; muted for a roster stored without its placements. */
export function HistoryRosterIcon({ status, withoutPlacements }: { status: string; withoutPlacements: boolean }) {
  return (
    <span className={`history-icon is-roster ${withoutPlacements ? 'status-other' : rosterStatusClass(status)}`}>
      <Glyph>
        <path d="M3 4.5h10v8.5H3zM3 7h10M5.5 3v3M10.5 3v3" />
      </Glyph>
    </span>
  );
}
