import { useEffect, useRef, useState } from 'react';
import { useToast } from '../feedback/ToastProvider';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { ElasticSnapshot, OptimizerActivityEvent, RosterRepair } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import {
  activityText,
  canApplyRepair,
  latestRepairs,
  latestSnapshot,
  proofVerdict,
  proofVerdictText,
  repairKey,
  repairText,
} from '../solve/activityText';
import { formatDuration } from '../solve/formatDuration';
import { useSolve } from '../solve/SolveProvider';
import { countText, type TextKey } from '../i18n/language';

export const EXPLORE_SECONDS = 120;
const PATTERN_ITEMS_SHOWN = 6;

export function ProofBanner({ activities }: { activities: readonly OptimizerActivityEvent[] }) {
  const { t } = useI18n();
  const verdict = proofVerdict(activities);
  if (!verdict) return null;
  return (
    <div className="optimizer-proof" role="status">
      <span className="optimizer-proof-seal" aria-hidden="true">
        ∎
      </span>
      <div>
        <div className="eyebrow">{t('optimizer.proofEyebrow')}</div>
        <p>{proofVerdictText(verdict, t)}</p>
      </div>
    </div>
  );
}

const SCORE_ROWS: readonly { label: TextKey; met: keyof ElasticSnapshot; total: keyof ElasticSnapshot }[] = [
  { label: 'optimizer.scoreSessions', met: 'sessionsPlaced', total: 'sessionsTotal' },
  { label: 'optimizer.scoreTeacherBlocks', met: 'teacherBlocksKept', total: 'teacherBlocksTotal' },
  { label: 'optimizer.scoreAvoidances', met: 'avoidancesKept', total: 'avoidancesTotal' },
  { label: 'optimizer.scoreWeeklyCap', met: 'weeklyCapMet', total: 'weeklyCapTotal' },
  { label: 'optimizer.scoreDailyMinimum', met: 'dailyMinimumMet', total: 'dailyMinimumTotal' },
  { label: 'optimizer.scoreOnCall', met: 'onCallCovered', total: 'onCallTotal' },
  { label: 'optimizer.scoreActivities', met: 'activityHoursMet', total: 'activityHoursTotal' },
  { label: 'optimizer.scoreRooms', met: 'roomSlotsOk', total: 'roomSlotsTotal' },
  { label: 'optimizer.scorePins', met: 'pinsKept', total: 'pinsTotal' },
];

export function ScoreRow({ label, met, total }: { label: string; met: number; total: number }) {
  const ok = met === total;
  return (
    <li className={`score-row ${ok ? 'is-ok' : 'is-short'}`}>
      <span className="score-label">{label}</span>
      <span className="score-bar" aria-hidden="true">
        <span style={{ width: `${Math.min(100, (met / total) * 100)}%` }} />
      </span>
      <span className="score-count mono">
        {met}/{total}
      </span>
    </li>
  );
}

export function Scoreboard({ activities }: { activities: readonly OptimizerActivityEvent[] }) {
  const { t } = useI18n();
  const snapshot = latestSnapshot(activities);
  if (!snapshot) return null;
  return (
    <section className="optimizer-subpanel optimizer-scoreboard">
      <h3 className="optimizer-subtitle">{t('optimizer.scoreboardTitle')}</h3>
      <ul>
        {SCORE_ROWS.filter((row) => Number(snapshot[row.total]) > 0).map((row) => (
          <ScoreRow key={row.label} label={t(row.label)} met={Number(snapshot[row.met])} total={Number(snapshot[row.total])} />
        ))}
      </ul>
    </section>
  );
}

export function RepairsPanel({ activities, live }: { activities: readonly OptimizerActivityEvent[]; live: boolean }) {
  const api = useApi();
  const { t } = useI18n();
  const toast = useToast();
  const { current, mutateSchool } = useSchool();
  const { schoolId: runSchoolId } = useSolve();
  const [applied, setApplied] = useState<ReadonlySet<string>>(() => new Set());
  // A repair applied twice would bend twice as much (two rooms added, twice the lessons dropped):
  // a click on a repair still being applied is dropped.
  const applying = useRef(new Set<string>());
  const repairs = latestRepairs(activities);
  if (repairs.length === 0) return null;
  // Repairs name the entities of the school the run was for; they are applied to no other.
  const applicable = !live && current !== null && current.id === runSchoolId;

  const apply = async (repair: RosterRepair) => {
    const key = repairKey(repair);
    if (!current || current.id !== runSchoolId || applying.current.has(key)) return;
    const schoolId = current.id;
    applying.current.add(key);
    try {
      const ok = await mutateSchool(() => api.applyRosterRepair(schoolId, repair));
      if (!ok) return;
      setApplied((keys) => new Set(keys).add(key));
      toast.success(t('optimizer.repairApplied'));
    } finally {
      applying.current.delete(key);
    }
  };

  return (
    <section className="optimizer-subpanel optimizer-repairs">
      <h3 className="optimizer-subtitle">{live ? t('optimizer.repairsTitleLive') : t('optimizer.repairsTitle')}</h3>
      <p className="muted">{countText(t, 'optimizer.repairsExplainer', repairs.length)}</p>
      <ol className="optimizer-repair-list">
        {repairs.map((repair, index) => {
          const key = repairKey(repair);
          const done = applied.has(key);
          return (
            <li key={`${key}:${index}`} className={`optimizer-repair${repair.kind === 'dropSessions' ? ' is-drop' : ''}`}>
              <span>{repairText(repair, t)}</span>
              {applicable && canApplyRepair(repair) && (
                <button type="button" className="outline size-sm" disabled={done} onClick={() => void apply(repair)}>
                  {done ? t('optimizer.repairAppliedLabel') : t('optimizer.repairApply')}
                </button>
              )}
            </li>
          );
        })}
      </ol>
    </section>
  );
}

export function AlternativesPanel() {
  const { t } = useI18n();
  const { current } = useSchool();
  const { alternatives, alternativesError, exploring, explore, schoolId: runSchoolId } = useSolve();
  if (!current || current.id !== runSchoolId) return null;
  const others = alternatives ? alternatives.slice(1) : [];
  let body;
  if (alternatives === null) {
    body = (
      <>
        {alternativesError && <p className="optimizer-alternatives-error">{t('optimizer.alternativesFailed', { error: alternativesError })}</p>}
        {!alternativesError && <p className="muted">{t('optimizer.alternativesExplainer')}</p>}
        <button type="button" className="outline size-sm" disabled={exploring} onClick={() => void explore(current.id, EXPLORE_SECONDS)}>
          {exploring ? t('optimizer.alternativesExploring') : t('optimizer.alternativesButton')}
        </button>
      </>
    );
  } else if (others.length === 0) {
    body = <p className="muted">{t('optimizer.alternativesNone')}</p>;
  } else {
    body = others.map((repairs, index) => (
      <div key={index} className="optimizer-alternative">
        <div className="optimizer-alternative-label">{t('optimizer.alternativeOption', { n: index + 1 })}</div>
        <ul>
          {repairs.map((repair, i) => (
            <li key={i}>{repairText(repair, t)}</li>
          ))}
        </ul>
      </div>
    ));
  }
  return (
    <section className="optimizer-subpanel optimizer-alternatives">
      <h3 className="optimizer-subtitle">{t('optimizer.alternativesTitle')}</h3>
      {body}
    </section>
  );
}

function ActivityEntry({ activity }: { activity: OptimizerActivityEvent }) {
  const { t } = useI18n();
  const items = activity.kind === 'patternCut' ? (activity.items ?? []) : [];
  const more = items.length - PATTERN_ITEMS_SHOWN;
  const tone = activity.kind === 'rosterFound' ? ' is-found' : activity.kind === 'patternCut' ? ' is-cut' : '';
  return (
    <li className={`activity-entry${tone}`}>
      <span className="activity-time mono">{formatDuration(activity.elapsedSecs)}</span>
      <span className="activity-text">
        {activityText(activity, t)}
        {items.length > 0 && (
          <span className="activity-items">
            {items.slice(0, PATTERN_ITEMS_SHOWN).join(' · ')}
            {more > 0 && ` ${t('optimizer.activityMoreItems', { count: more })}`}
          </span>
        )}
      </span>
    </li>
  );
}

export function ActivityLog({ activities }: { activities: readonly OptimizerActivityEvent[] }) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const list = useRef<HTMLOListElement>(null);
  useEffect(() => {
    if (open && list.current) list.current.scrollTop = list.current.scrollHeight;
  }, [open, activities.length]);
  return (
    <section className="optimizer-panel optimizer-log">
      <button type="button" className={`ghost optimizer-log-toggle${open ? ' is-open' : ''}`} aria-expanded={open} onClick={() => setOpen((was) => !was)}>
        <span className="optimizer-log-chevron" aria-hidden="true">
          ▸
        </span>
        {t('optimizer.activityToggle', { count: activities.length })}
      </button>
      {open && (
        <ol ref={list} className="activity-list">
          {activities.map((activity, index) => (
            <ActivityEntry key={index} activity={activity} />
          ))}
        </ol>
      )}
    </section>
  );
}
