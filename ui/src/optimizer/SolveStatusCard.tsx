import { useState } from 'react';
import { withEntityNames } from '../helpers/entityNames';
import { useI18n } from '../i18n/I18nProvider';
import type { TextKey } from '../i18n/language';
import type { RosterStatus, SchoolView } from '../ipc/types';
import type { IncompleteCause } from '../solve/activityText';
import { formatDuration } from '../solve/formatDuration';
import type { PageQualityReport } from '../solve/qualityReport';
import { SolveBell } from '../solve/SolveBell';
import { secondsSince, useTicker } from '../solve/useTicker';
import { useGoldWaves } from './useGoldWaves';

const CLOCK_TICK_MS = 500;

const INCOMPLETE_BODIES: Record<IncompleteCause, TextKey> = {
  impossible: 'optimizer.incompleteBodyImpossible',
  rulesBent: 'optimizer.incompleteBodyRulesBent',
  timeCap: 'optimizer.incompleteBody',
};

export interface ScaleFigures {
  sessions: number;
  teachers: number;
  groups: number;
}

export interface SolveStatusCardProps {
  mode: 'solving' | 'done';
  hasSolution: boolean;
  status: RosterStatus | null;
  scale: ScaleFigures | null;
  budgetSecs: number | null;
  quality: PageQualityReport | null;
  solutions: number;
  elapsedSecs: number;
  startedAt: number | null;
  stopping: boolean;
  /** The result has no stored version: it cannot be exported or edited. */
  unsaved: boolean;
  /** The solver failed during the run: the roster shown is the best found before. */
  solverFailure: string | null;
  /** For an incomplete result: what kept it from being complete. */
  incompleteCause?: IncompleteCause;
  onStop: () => void;
  onDismiss: () => void;
  onViewResults: () => void;
}

function CloseButton({ onClick }: { onClick: () => void }) {
  const { t } = useI18n();
  return (
    <button type="button" className="icon solve-card-close" aria-label={t('common.closeAria')} onClick={onClick}>
      ×
    </button>
  );
}

function ScaleLine({ scale }: { scale: ScaleFigures | null }) {
  const { t } = useI18n();
  if (!scale) return null;
  return <p className="solve-card-scale mono">{t('optimizer.scaleLine', { ...scale })}</p>;
}

function UnsavedNote({ unsaved }: { unsaved: boolean }) {
  const { t } = useI18n();
  return unsaved ? <p className="solve-card-unsaved">{t('optimizer.unsavedResult')}</p> : null;
}

function SolverFailureNote({ failure }: { failure: string | null }) {
  const { t } = useI18n();
  if (failure === null) return null;
  return (
    <div className="solve-card-failure" role="alert">
      <p>{t('optimizer.solverFailedDuringRun')}</p>
      <pre className="solve-error-text">{failure}</pre>
    </div>
  );
}

function DetailsList({ status, quality, elapsedSecs }: { status: RosterStatus | null; quality: PageQualityReport | null; elapsedSecs: number }) {
  const { t } = useI18n();
  const rows: [string, string][] = [[t('optimizer.detailStatus'), status === 'Optimal' ? t('optimizer.statusOptimal') : t('optimizer.statusValid')]];
  if (quality) {
    rows.push([t('optimizer.detailGaps'), String(quality.gapsTotal)]);
    if (quality.softTotal + quality.strongTotal > 0) rows.push([t('optimizer.detailPreferences'), t('optimizer.preferencesValue', {
          softHonored: quality.softHonored,
          softTotal: quality.softTotal,
          strongHonored: quality.strongHonored,
          strongTotal: quality.strongTotal,
        })]);
    if (quality.blockedCount > 0) rows.push([t('optimizer.detailBlocked'), t('optimizer.blockedValue', { count: quality.blockedCount })]);
    if (quality.inSchoolMax !== null) {
      rows.push([
        t('optimizer.detailInSchool'),
        quality.inSchoolOverMax === 0
          ? t('optimizer.inSchoolAllWithin', { max: quality.inSchoolMax })
          : t('optimizer.inSchoolOverMax', { over: quality.inSchoolOverMax, total: quality.teacherCount, max: quality.inSchoolMax }),
      ]);
    }
  }
  rows.push([t('optimizer.detailTime'), formatDuration(elapsedSecs)]);
  return (
    <dl className="solve-card-details">
      {rows.map(([term, value]) => (
        <div key={term}>
          <dt>{term}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}

export function SolveStatusCard(props: SolveStatusCardProps) {
  const { t } = useI18n();
  const { mode, hasSolution, status, scale, budgetSecs, solutions, startedAt, stopping, unsaved, onStop, onDismiss, onViewResults } = props;
  const solving = mode === 'solving';
  const done = mode === 'done';
  const now = useTicker(solving, CLOCK_TICK_MS);
  const waves = useGoldWaves(solutions, solving);
  const [detailsOpen, setDetailsOpen] = useState(false);

  if (done && status === 'Incomplete') {
    return (
      <div className="solve-card is-incomplete">
        <CloseButton onClick={onDismiss} />
        <SolveBell phase="done" size={76} silent />
        <h2 className="solve-card-title">{t('optimizer.incompleteTitle')}</h2>
        <p className="muted">{t(INCOMPLETE_BODIES[props.incompleteCause ?? 'timeCap'])}</p>
        <ScaleLine scale={scale} />
        <UnsavedNote unsaved={unsaved} />
        <SolverFailureNote failure={props.solverFailure} />
        <div className="solve-card-foot">
          <button type="button" onClick={onViewResults}>
            {t('overview.viewResults')}
          </button>
        </div>
      </div>
    );
  }

  if (done && !hasSolution) {
    const infeasible = status === 'Infeasible';
    return (
      <div className="solve-card is-empty">
        <CloseButton onClick={onDismiss} />
        <span className="solve-card-warning" aria-hidden="true">
          !
        </span>
        <h2 className="solve-card-title">{infeasible ? t('optimizer.noExists') : t('optimizer.timeoutTitle')}</h2>
        <p className="muted">{infeasible ? t('optimizer.noExistsBody') : t('optimizer.timeoutBody')}</p>
        <div className="solve-card-foot">
          <button type="button" className="outline" onClick={onDismiss}>
            {t('common.close')}
          </button>
        </div>
      </div>
    );
  }

  const stage = done ? 'done' : hasSolution ? 'refining' : 'searching';
  const elapsed = secondsSince(startedAt, now);
  return (
    <div className={`solve-card is-${stage}`}>
      {solving ? (
        <span className="solve-card-clock mono">
          {formatDuration(elapsed)}
          {budgetSecs !== null && ` / ${formatDuration(budgetSecs)}`}
        </span>
      ) : (
        <CloseButton onClick={onDismiss} />
      )}
      <div className="solve-card-bell">
        {done && <span className="solve-card-glow" aria-hidden="true" />}
        {waves.map((wave) => (
          <span key={wave} className="solve-card-wave" aria-hidden="true" />
        ))}
        <SolveBell phase={solving ? 'solving' : 'done'} size={76} silent={solving} />
      </div>
      <div key={stage} className="solve-card-content">
        {stage === 'searching' && <h2 className="solve-card-title">{t('optimizer.building')}</h2>}
        {stage === 'refining' && (
          <>
            <h2 className="solve-card-title">
              <span className="solve-card-live" aria-hidden="true" />
              {t('optimizer.refining')}
            </h2>
            <p className="muted">{t('optimizer.refiningSub')}</p>
          </>
        )}
        {stage === 'done' && (
          <>
            <h2 className="solve-card-title">{t('optimizer.ready')}</h2>
            <p className="muted">{t('optimizer.readySub')}</p>
            <ScaleLine scale={scale} />
            <UnsavedNote unsaved={unsaved} />
            <SolverFailureNote failure={props.solverFailure} />
            <button type="button" className="ghost size-sm solve-card-toggle" aria-expanded={detailsOpen} onClick={() => setDetailsOpen((open) => !open)}>
              {t('optimizer.viewDetails')} {detailsOpen ? '▾' : '▸'}
            </button>
            {detailsOpen && <DetailsList status={status} quality={props.quality} elapsedSecs={props.elapsedSecs} />}
          </>
        )}
      </div>
      <div className="solve-card-foot">
        {done ? (
          <button type="button" disabled={!hasSolution} onClick={onViewResults}>
            {t('overview.viewResults')}
          </button>
        ) : (
          <button type="button" className="outline" disabled={stopping} onClick={onStop}>
            {stopping ? t('optimizer.stopping') : t('optimizer.stopKeepBest')}
          </button>
        )}
      </div>
    </div>
  );
}

/** A failed run. The core names entities by id; with the run's school at hand the view names them as the school does. */
export function SolveErrorView({
  error,
  school,
  onRetry,
  onClose,
}: {
  error: string | null;
  school: SchoolView | null;
  onRetry: () => void;
  onClose: () => void;
}) {
  const { t } = useI18n();
  return (
    <div className="solve-error">
      <div className="eyebrow solve-error-eyebrow">
        <span className="preflight-badge is-error" aria-hidden="true">
          !
        </span>
        {t('optimizer.solverFailed')}
      </div>
      <h2 className="solve-card-title">{t('optimizer.couldntFinish')}</h2>
      <p className="muted">{t('optimizer.errorBody')}</p>
      {error && <pre className="solve-error-text">{school ? withEntityNames(error, school) : error}</pre>}
      <div className="solve-card-foot">
        <button type="button" onClick={onRetry}>
          {t('common.retry')}
        </button>
        <button type="button" className="outline" onClick={onClose}>
          {t('common.close')}
        </button>
      </div>
    </div>
  );
}
