import { useI18n } from '../i18n/I18nProvider';
import type { HistoryEntry, HistoryRosterSummary } from '../ipc/types';
import { rosterStatusClass, rosterStatusText } from '../results/rosterStatus';
import '../results/rosterStatus.css';
import { HistoryKindIcon, HistoryRosterIcon } from './HistoryIcon';
import { ChangeChip, SentencePieces } from './HistoryValueView';
import { describeHistoryEntry } from './historySentence';
import { historyClock } from './historyTime';

export interface HistoryItemActions {
  devDetails: boolean;
  onRestore: (version: number) => void;
  onOpenRoster: (roster: HistoryRosterSummary) => void;
  /** The versions whose stored run kept only its figures. */
  withoutPlacements: ReadonlySet<number>;
}

function RosterChip({ roster, withoutPlacements, onOpen }: { roster: HistoryRosterSummary; withoutPlacements: boolean; onOpen: () => void }) {
  const { t } = useI18n();
  if (withoutPlacements) {
    return (
      <button
        type="button"
        className="history-roster-chip status-other"
        title={t('results.listNoPlacementsTitle', { placed: roster.sessionsPlaced, total: roster.sessionsTotal })}
        aria-label={t('history.openRoster')}
        onClick={onOpen}
      >
        <span className="roster-status-dot" aria-hidden="true" />
        {t('results.listNoPlacements')}
      </button>
    );
  }
  return (
    <button type="button" className={`history-roster-chip ${rosterStatusClass(roster.status)}`} title={t('history.openRoster')} aria-label={t('history.openRoster')} onClick={onOpen}>
      <span className="roster-status-dot" aria-hidden="true" />
      {rosterStatusText(t, roster.status)}
      {roster.sessionsTotal > 0 && <span className="mono">{`${roster.sessionsPlaced}/${roster.sessionsTotal}`}</span>}
    </button>
  );
}

function Sentence({ item, actions }: { item: HistoryEntry; actions: HistoryItemActions }) {
  const { t } = useI18n();
  const sentence = describeHistoryEntry(item, t);
  return (
    <div className="history-sentence">
      <SentencePieces pieces={sentence.pieces} />
      {sentence.chip && (
        <>
          {' '}
          <ChangeChip before={item.before} after={item.after} />
        </>
      )}
      {sentence.badge !== null && (
        <>
          {' '}
          <span className="history-count badge">{`×${sentence.badge}`}</span>
        </>
      )}
      {item.roster && (
        <>
          {' '}
          <RosterChip
            roster={item.roster}
            withoutPlacements={actions.withoutPlacements.has(item.roster.version)}
            onOpen={() => actions.onOpenRoster(item.roster!)}
          />
        </>
      )}
    </div>
  );
}

function Time({ at }: { at: string }) {
  const { dateLocale } = useI18n();
  const { time, full } = historyClock(at, dateLocale);
  return <time title={full}>{time}</time>;
}

function Meta({ item, actions }: { item: HistoryEntry; actions: HistoryItemActions }) {
  const { t } = useI18n();
  return (
    <div className="history-meta">
      <span className="mono">#{item.version}</span>
      <span aria-hidden="true">·</span>
      <Time at={item.at} />
      <button
        type="button"
        className="ghost size-sm history-restore"
        title={t('history.restoreTooltip', { version: item.version })}
        onClick={() => actions.onRestore(item.version)}
      >
        {t('history.restore')}
      </button>
    </div>
  );
}

function Detail({ item, actions }: { item: HistoryEntry; actions: HistoryItemActions }) {
  if (!actions.devDetails) return null;
  return <pre className="history-detail">{JSON.stringify(item.detail, null, 2)}</pre>;
}

export function FullItem({ item, actions }: { item: HistoryEntry; actions: HistoryItemActions }) {
  const { t } = useI18n();
  const restored = item.kind === 'restored';
  return (
    <li className={restored ? 'history-item is-restored' : 'history-item'}>
      {item.roster ? (
        <HistoryRosterIcon status={item.roster.status} withoutPlacements={actions.withoutPlacements.has(item.roster.version)} />
      ) : (
        <HistoryKindIcon kind={item.kind} />
      )}
      <div className="history-body">
        {restored && <span className="history-restore-tag">{t('history.restoreTag')}</span>}
        <Sentence item={item} actions={actions} />
        <Meta item={item} actions={actions} />
        <Detail item={item} actions={actions} />
      </div>
    </li>
  );
}

function CompactItem({ item, actions }: { item: HistoryEntry; actions: HistoryItemActions }) {
  return (
    <li className="history-item is-compact">
      <div className="history-body">
        <Sentence item={item} actions={actions} />
        <Meta item={item} actions={actions} />
        <Detail item={item} actions={actions} />
      </div>
    </li>
  );
}

/** A run of changes of one type: the newest one's sentence, opening to every change of the run. */
export function FoldedItem({ items, actions }: { items: HistoryEntry[]; actions: HistoryItemActions }) {
  const { t } = useI18n();
  const first = items[0];
  const last = items[items.length - 1];
  return (
    <li className="history-item is-folded">
      <HistoryKindIcon kind={first.kind} count={items.length} />
      <div className="history-body">
        <details className="history-fold">
          <summary>
            <span className="history-sentence">
              <SentencePieces pieces={describeHistoryEntry(first, t).pieces} />
            </span>
            <span className="history-chevron" aria-hidden="true">
              ▾
            </span>
          </summary>
          <ul className="history-fold-items">
            {items.map((item) => (
              <CompactItem key={item.eventId} item={item} actions={actions} />
            ))}
          </ul>
        </details>
        <div className="history-meta">
          <span className="mono">{`#${last.version}–#${first.version}`}</span>
          <span aria-hidden="true">·</span>
          <Time at={first.at} />
        </div>
      </div>
    </li>
  );
}
