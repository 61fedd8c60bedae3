import { useNavigate } from 'react-router';
import { NoSchool, Page } from '../controls/Page';
import { placedSessionCount } from '../helpers/domain';
import { useI18n } from '../i18n/I18nProvider';
import { useSchool } from '../school/SchoolProvider';
import { Icon } from '../shell/Icon';
import { formatWallTime, readiness, rosterStatusClass, setupChecklist } from './overview/setupChecklist';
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
  const navigate = useNavigate();
  if (!current) {
    return (
      <Page title={t('nav.overview')}>
        <NoSchool />
      </Page>
    );
  }
  const items = setupChecklist(current);
  const { ready, total, percent, missing } = readiness(items);
  const allDone = missing === 0;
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
        <div className={allDone ? 'panel overview-cta is-ready' : 'panel overview-cta'}>
          <div className="eyebrow">{t(allDone ? 'overview.readyWhenYouAre' : 'overview.notReady')}</div>
          <h2 className="overview-cta-title">
            {allDone ? t('overview.generateRoster') : missing === 1 ? t('overview.stepsLeftOne') : t('overview.stepsLeftMany', { count: missing })}
          </h2>
          <p className="muted">{t(allDone ? 'overview.readyText' : 'overview.notReadyText')}</p>
          <div className="overview-cta-actions">
            <button type="button" onClick={() => navigate('/optimizer')}>
              {t(allDone ? 'nav.optimizer' : 'overview.openOptimizer')}
            </button>
            {roster && (
              <button type="button" className="outline" onClick={() => navigate('/results')}>
                {t('overview.viewLatest')}
              </button>
            )}
          </div>
        </div>
        {roster && (
          <div className={`panel overview-roster ${rosterStatusClass(roster.metadata.status)}`}>
            <div className="panel-head">
              <span className="panel-title">{t('overview.latestRoster')}</span>
              <button type="button" className="outline size-sm" onClick={() => navigate('/results')}>
                {t('overview.viewResults')}
              </button>
            </div>
            <dl className="overview-figures">
              <div>
                <dt>{t('optimizer.sessionsPlaced')}</dt>
                <dd>{placedSessionCount(roster)}</dd>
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
