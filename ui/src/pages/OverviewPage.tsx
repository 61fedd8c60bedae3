import { useNavigate } from 'react-router';
import { Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { useI18n } from '../i18n/I18nProvider';
import { countText } from '../i18n/language';
import type { SchoolView } from '../ipc/types';
import { PreflightIssueGroups } from '../optimizer/PreflightPanels';
import { PlacedSessions } from '../results/PlacedSessions';
import { hasPlacements } from '../results/storedPlacements';
import { useSchool } from '../school/SchoolProvider';
import { Icon } from '../controls/Icon';
import { usePreflight, type Preflight } from '../solve/preflight';
import { readinessBlockers } from '../solve/readiness';
import { useSolve } from '../solve/SolveProvider';
import { useApi } from '../ipc/useApi';
import { formatWallTime, readiness, rosterStatusClass, setupChecklist } from './overview/setupChecklist';
import '../optimizer/optimizer.css';
import './overview/overview.css';

function CheckMark() {
  return (
    <svg width={16} height={16} viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth={1.8} strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
      <path d="m3.5 8.5 3 3 6-7" />
    </svg>
  );
}

export default function OverviewPage() {
  const { t } = useI18n();
  const { current, roster } = useSchool();
  const solve = useSolve();
  const client = useApi();
  const items = current ? setupChecklist(current) : [];
  const { ready, total, percent, missing } = readiness(items);
  const allDone = current !== null && missing === 0 && readinessBlockers(current).length === 0;
  // The card calls the school ready only once the optimizer's own check has passed it.
  const preflight = usePreflight(current, allDone, solve.phase, client, false);
  const navigate = useNavigate();
  if (!current) {
    return (
      <Page title={t('nav.overview')}>
        <NoSchool />
      </Page>
    );
  }
  return (
    <Page title={t('nav.overview')}>
      <div className="overview-grid">
        <div className="panel overview-checklist">
          <div className="panel-head">
            <span className="panel-title">{t('overview.readiness')}</span>
            <span className="panel-meta overview-ready-of">{t('overview.readyOf', { ready, total })}</span>
          </div>
          <div className="overview-bar" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
            <div className="overview-bar-fill" style={{ width: `${percent}%` }} />
          </div>
          <ul className="overview-items">
            {items.map((item) => (
              <li key={item.route}>
                <button type="button" className={item.done ? 'overview-item is-done' : 'overview-item'} onClick={() => navigate(item.route)}>
                  <span className="overview-item-icon">{item.done ? <CheckMark /> : <Icon name={item.icon} />}</span>
                  <span className="overview-item-label">{t(item.labelKey)}</span>
                  <span className="overview-item-count">{item.count}</span>
                  <span className="overview-item-arrow" aria-hidden="true">
                    →
                  </span>
                </button>
              </li>
            ))}
          </ul>
        </div>
        {allDone ? (
          <ReadinessCard school={current} preflight={preflight} hasRoster={roster !== null} />
        ) : (
          <div className="panel overview-cta">
            <div className="eyebrow">{t('overview.notReady')}</div>
            <h2 className="overview-cta-title">{countText(t, 'overview.stepsLeft', missing)}</h2>
            <p className="muted">{t('overview.notReadyText')}</p>
            <div className="overview-cta-actions">
              <button type="button" onClick={() => navigate('/optimizer')}>
                {t('overview.openOptimizer')}
              </button>
              {roster && (
                <button type="button" className="outline" onClick={() => navigate('/results')}>
                  {t('overview.viewLatest')}
                </button>
              )}
            </div>
          </div>
        )}
        {roster && (
          <div className={`panel overview-roster ${hasPlacements(roster) ? rosterStatusClass(roster.metadata.status) : 'overview-roster-without-placements'}`}>
            <div className="panel-head">
              <span className="panel-title">{t('overview.latestRoster')}</span>
              <button type="button" className="outline size-sm" onClick={() => navigate('/results')}>
                {t('overview.viewResults')}
              </button>
            </div>
            <dl className="overview-figures">
              <div>
                <dt>{t('optimizer.sessionsPlaced')}</dt>
                <PlacedSessions roster={roster} />
              </div>
              <div>
                <dt>{t('common.wallTime')}</dt>
                <dd>{formatWallTime(roster.metadata.elapsedSecs)}</dd>
              </div>
            </dl>
          </div>
        )}
      </div>
    </Page>
  );
}

/** A school with every step in place: ready only once the pre-flight check finds nothing, else what it found with the way to each fix. */
function ReadinessCard({ school, preflight, hasRoster }: { school: SchoolView; preflight: Preflight; hasRoster: boolean }) {
  const { t } = useI18n();
  const navigate = useNavigate();
  const outcome = preflight.running ? null : preflight.outcome;
  const issues = outcome?.kind === 'report' ? outcome.issues : [];
  const passed = outcome?.kind === 'report' && issues.length === 0;
  const latest = hasRoster && (
    <button type="button" className="outline" onClick={() => navigate('/results')}>
      {t('overview.viewLatest')}
    </button>
  );
  if (outcome?.kind === 'failed') {
    return (
      <div className="panel overview-cta is-blocked">
        <div className="eyebrow">{t('validation.failedMeta')}</div>
        <h2 className="overview-cta-title">{t('validation.panelTitle')}</h2>
        <p className="muted">{t('validation.checkFailed', { error: outcome.error })}</p>
        <div className="overview-cta-actions">
          <button type="button" onClick={preflight.retry}>
            {t('common.retry')}
          </button>
          {latest}
        </div>
      </div>
    );
  }
  if (issues.length > 0) {
    return (
      <div className="panel overview-cta is-blocked">
        <div className="eyebrow">{t('validation.panelTitle')}</div>
        <h2 className="overview-cta-title">{countText(t, 'validation.issues', issues.length)}</h2>
        <p className="muted">{t('validation.panelIntro')}</p>
        <PreflightIssueGroups issues={issues} school={school} />
        <div className="overview-cta-actions">
          <button type="button" onClick={() => navigate('/optimizer')}>
            {t('overview.openOptimizer')}
          </button>
          {latest}
        </div>
      </div>
    );
  }
  return (
    <div className={passed ? 'panel overview-cta is-ready' : 'panel overview-cta is-checking'} aria-busy={!passed}>
      <div className="eyebrow">{t(passed ? 'overview.readyWhenYouAre' : 'validation.checkingEyebrow')}</div>
      <h2 className="overview-cta-title">{t('overview.generateRoster')}</h2>
      <p className="muted">{t('overview.readyText')}</p>
      <div className="overview-cta-actions">
        <button type="button" onClick={() => navigate('/optimizer')}>
          {t('nav.optimizer')}
        </button>
        {latest}
      </div>
    </div>
  );
}
