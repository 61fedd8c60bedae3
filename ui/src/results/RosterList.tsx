import { EmptyState } from '../controls/Page';
import { TrashIcon } from '../controls/TrashIcon';
import { formatDuration } from '../solve/formatDuration';
import { useI18n } from '../i18n/I18nProvider';
import { countText } from '../i18n/language';
import type { RosterResultEntry } from '../ipc/types';
import { rosterStatusClass, rosterStatusText } from './rosterStatus';
import './rosterStatus.css';

export function localDateTime(text: string | null, locale: string): string {
  if (!text) return '—';
  const date = new Date(text);
  if (Number.isNaN(date.getTime())) return '—';
  return date.toLocaleString(locale, { year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' });
}

export function RosterStatusLabel({ status }: { status: string }) {
  const { t } = useI18n();
  return (
    <span className={`roster-status ${rosterStatusClass(status)}`}>
      <span className="roster-status-dot" aria-hidden="true" />
      {rosterStatusText(t, status)}
    </span>
  );
}

export interface RosterListProps {
  entries: readonly RosterResultEntry[];
  activeVersion: number | null;
  /** The runs stored with their figures only, no placement to draw. */
  withoutPlacements: ReadonlySet<number>;
  onOpen: (version: number) => void;
  onDelete: (version: number) => void;
  onOpenOptimizer: () => void;
}

export function RosterList({ entries, activeVersion, withoutPlacements, onOpen, onDelete, onOpenOptimizer }: RosterListProps) {
  const { t, dateLocale } = useI18n();
  if (entries.length === 0) {
    return (
      <div className="panel">
        <EmptyState
          icon="calendar"
          title={t('results.emptyTitle')}
          hint={t('results.emptyHint')}
          action={
            <button type="button" onClick={onOpenOptimizer}>
              {t('results.openOptimizer')}
            </button>
          }
        />
      </div>
    );
  }
  return (
    <div className="panel">
      <div className="panel-head">
        <span className="panel-title">{t('results.listTitle')}</span>
        <span className="panel-meta">{t('results.listHint')}</span>
      </div>
      <ul className="roster-list">
        {entries.map((entry) => {
          const active = entry.version === activeVersion;
          return (
            <li key={entry.version} className={active ? 'roster-list-row is-active' : 'roster-list-row'}>
              <button type="button" className="roster-list-open" onClick={() => onOpen(entry.version)}>
                <span className="roster-list-version mono">#{entry.version}</span>
                <span>
                  {active && (
                    <span className="roster-list-badge" title={t('results.activeTooltip')}>
                      {t('results.activeBadge')}
                    </span>
                  )}
                </span>
                <RosterStatusLabel status={entry.status} />
                {withoutPlacements.has(entry.version) ? (
                  <span
                    className="roster-list-sessions is-without-placements"
                    title={t('results.listNoPlacementsTitle', { placed: entry.sessionsPlaced, total: entry.sessionsTotal })}
                  >
                    {t('results.listNoPlacements')}
                  </span>
                ) : (
                  <span className="roster-list-sessions" title={entry.sessionsTotal > 0 ? t('results.listSessionsTitle') : undefined}>
                    {entry.sessionsTotal > 0 ? t('results.listSessions', { placed: entry.sessionsPlaced, total: entry.sessionsTotal }) : ''}
                  </span>
                )}
                <span className="roster-list-when">{localDateTime(entry.solvedAt, dateLocale)}</span>
                <span className="roster-list-duration mono">{formatDuration(entry.elapsedSecs ?? 0, 1)}</span>
                <span className="roster-list-edits">{entry.editCount > 0 ? countText(t, 'results.listEdited', entry.editCount) : ''}</span>
                <span className="roster-list-link">{t('results.listOpen')}</span>
              </button>
              <button
                type="button"
                className="icon icon-danger"
                aria-label={t('results.deleteRosterAria', { version: entry.version })}
                onClick={() => onDelete(entry.version)}
              >
                <TrashIcon />
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
