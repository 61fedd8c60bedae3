import { useConfirm } from '../feedback/ConfirmProvider';
import { countText, type TextKey } from '../i18n/language';
import { useI18n } from '../i18n/I18nProvider';
import type { RosterSolution } from '../ipc/types';
import { PlacedSessions } from '../results/PlacedSessions';
import { hasPlacements } from '../results/storedPlacements';
import { formatDuration } from '../solve/formatDuration';
import { useSolve } from '../solve/SolveProvider';

export const TIME_CAP_OPTIONS: readonly { label: string | TextKey; seconds: number | null }[] = [
  { label: '5 s', seconds: 5 },
  { label: '30 s', seconds: 30 },
  { label: '2 m', seconds: 120 },
  { label: '5 m', seconds: 300 },
  { label: '10 m', seconds: 600 },
  { label: '20 m', seconds: 1200 },
  { label: 'optimizer.noCap', seconds: null },
];

export function TimeCapPills() {
  const { t } = useI18n();
  const confirm = useConfirm();
  const { timeoutSecs, setTimeoutSecs } = useSolve();

  const choose = async (seconds: number | null) => {
    if (seconds !== null) return setTimeoutSecs(seconds);
    const agreed = await confirm({
      title: t('optimizer.noCapWarnTitle'),
      body: t('optimizer.noCapWarnBody'),
      confirmLabel: t('optimizer.noCapWarnConfirm'),
    });
    if (agreed) setTimeoutSecs(null);
  };

  return (
    <div className="optimizer-timecap">
      <span className="optimizer-timecap-label">{t('optimizer.timeCap')}</span>
      <div className="optimizer-pills" role="group" aria-label={t('optimizer.timeCap')}>
        {TIME_CAP_OPTIONS.map((option) => {
          const active = option.seconds === timeoutSecs;
          return (
            <button
              key={option.label}
              type="button"
              className={`optimizer-pill${active ? ' is-active' : ''}`}
              aria-pressed={active}
              onClick={() => void choose(option.seconds)}
            >
              {option.seconds === null ? t(option.label as TextKey) : option.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}

export function LastRosterSummary({ roster }: { roster: RosterSolution }) {
  const { t } = useI18n();
  return (
    <dl className={`optimizer-last optimizer-status-${hasPlacements(roster) ? roster.metadata.status.toLowerCase() : 'other'}`}>
      <div>
        <dt>{t('optimizer.sessionsPlaced')}</dt>
        <PlacedSessions roster={roster} className="mono" />
      </div>
      <div>
        <dt>{t('common.wallTime')}</dt>
        <dd className="mono">{formatDuration(roster.metadata.elapsedSecs, 2)}</dd>
      </div>
    </dl>
  );
}

export interface StartPanelProps {
  pinCount: number;
  blockers: readonly TextKey[];
  checking: boolean;
  hasIssues: boolean;
  roster: RosterSolution | null;
  onStart: () => void;
  onClearPins: () => void;
  onOpenResults: () => void;
}

export function StartPanel({ pinCount, blockers, checking, hasIssues, roster, onStart, onClearPins, onOpenResults }: StartPanelProps) {
  const { t } = useI18n();
  const enabled = blockers.length === 0 && !checking;
  const tooltip = checking ? t('validation.running') : hasIssues ? t('validation.computeBlocked') : undefined;
  return (
    <section className="optimizer-panel optimizer-start">
      <div className="eyebrow">{t('optimizer.solver')}</div>
      <h2 className="optimizer-heading">{t('overview.generateRoster')}</h2>
      <p className="muted">{t('optimizer.ctaBody')}</p>
      <TimeCapPills />
      {pinCount > 0 && (
        <div className="optimizer-pins">
          <span>{countText(t, 'optimizer.pinnedCount', pinCount)}</span>
          <button type="button" className="outline size-sm" onClick={onClearPins}>
            {t('optimizer.clearPins')}
          </button>
        </div>
      )}
      <div className="optimizer-actions">
        <button type="button" className="optimizer-start-button" disabled={!enabled} title={tooltip} onClick={onStart}>
          {t('nav.optimizer')}
        </button>
        {roster && (
          <button type="button" className="outline" onClick={onOpenResults}>
            {t('optimizer.openResults')}
          </button>
        )}
      </div>
      {blockers.length > 0 && (
        <ul className="optimizer-blockers">
          {blockers.map((key) => (
            <li key={key}>{t(key)}</li>
          ))}
        </ul>
      )}
      {roster && <LastRosterSummary roster={roster} />}
    </section>
  );
}
