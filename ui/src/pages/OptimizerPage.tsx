import { useMemo } from 'react';
import { useNavigate } from 'react-router';
import { Page } from '../controls/Page';
import { useSubmitOnce } from '../controls/useSubmitOnce';
import { useConfirm } from '../feedback/ConfirmProvider';
import { NoSchool } from '../school/NoSchool';
import { placedSessionCount } from '../helpers/domain';
import { buildInSchoolInput } from '../helpers/inSchool';
import { useSchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import { countText } from '../i18n/language';
import type { ApiClient } from '../ipc/api';
import type { EntityId } from '../ipc/types';
import { useApi } from '../ipc/useApi';
import { ActivityLog, AlternativesPanel, ProofBanner, RepairsPanel, Scoreboard } from '../optimizer/ActivityPanels';
import { PreflightFailedPanel, PreflightIssuesPanel, PreflightPanel } from '../optimizer/PreflightPanels';
import { SolveErrorView, SolveStatusCard } from '../optimizer/SolveStatusCard';
import { StartPanel } from '../optimizer/StartPanel';
import { incompleteCause } from '../solve/activityText';
import { preflightSteps, usePreflight } from '../solve/preflight';
import { pageQualityReport } from '../solve/qualityReport';
import { readinessBlockers } from '../solve/readiness';
import { useSolve } from '../solve/SolveProvider';
import { useSchool } from '../school/SchoolProvider';
import '../optimizer/optimizer.css';

const RESULTS = { pathname: '/results' };
const OPEN_ROSTER = { state: { openRoster: true } };

/** The hand edits that a run started now would replace: a run is stored at the school's current version, over the roster stored there. */
async function editsAtCurrentVersion(api: ApiClient, schoolId: EntityId): Promise<number> {
  const [latest, results] = await Promise.all([api.listSchoolEvents(schoolId, null, 1), api.listRosterResults(schoolId)]);
  const version = latest[0]?.version ?? 0;
  return results.find((entry) => entry.version === version)?.editCount ?? 0;
}

export default function OptimizerPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current, roster, mutateSchool } = useSchool();
  const solve = useSolve();
  const navigate = useNavigate();
  const lookups = useSchoolLookups();
  const confirm = useConfirm();
  const startOnce = useSubmitOnce();

  const blockers = useMemo(() => (current ? readinessBlockers(current) : []), [current]);
  const preflight = usePreflight(current, blockers.length === 0, solve.phase, api);
  const steps = useMemo(() => (current ? preflightSteps(current) : []), [current]);

  // The run's own result, judged against its own school; another school's figures would mislead.
  const result = solve.result;
  const sameSchool = current !== null && solve.schoolId === current.id;
  const quality = useMemo(
    () => (result && current && sameSchool ? pageQualityReport(buildInSchoolInput(result, lookups, current)) : null),
    [result, current, sameSchool, lookups],
  );

  if (!current) {
    return (
      <Page title={t('nav.optimizer')}>
        <NoSchool />
      </Page>
    );
  }

  const schoolId = current.id;
  // A run over an edited roster asks first. When the stored rosters cannot be read the run starts, and its answer says what failed.
  const start = () =>
    startOnce(async () => {
      const edits = await editsAtCurrentVersion(api, schoolId).catch(() => 0);
      const go =
        edits === 0 ||
        (await confirm({
          title: t('optimizer.replaceEditsTitle'),
          body: countText(t, 'optimizer.replaceEditsBody', edits),
          confirmLabel: t('nav.optimizer'),
          danger: true,
        }));
      if (go) void solve.run(schoolId);
    });

  const idle = solve.phase === 'idle';
  const issues = preflight.outcome?.kind === 'report' ? preflight.outcome.issues : [];
  const ready = blockers.length === 0;
  const openResults = () => navigate(RESULTS, OPEN_ROSTER);

  let main = null;
  if (solve.phase === 'error') {
    main = (
      <SolveErrorView error={solve.error} school={sameSchool ? current : null} onRetry={() => void start()} onClose={solve.dismiss} />
    );
  } else if (!idle) {
    const done = solve.phase === 'success';
    const solutions = solve.progress?.solutionIndex ?? solve.improvements.length;
    main = (
      <SolveStatusCard
        mode={done ? 'done' : 'solving'}
        hasSolution={done ? (result?.assignments.length ?? 0) > 0 : solutions > 0}
        status={done ? (result?.metadata.status ?? null) : null}
        scale={
          done && result && sameSchool
            ? { sessions: placedSessionCount(result), teachers: current.teachers.length, groups: current.classGroups.length }
            : null
        }
        budgetSecs={solve.runBudgetSecs}
        quality={quality}
        solutions={solutions}
        elapsedSecs={done && result ? result.metadata.elapsedSecs : (solve.progress?.elapsedSecs ?? 0)}
        startedAt={solve.startedAt}
        stopping={solve.stopping}
        unsaved={done && result !== null && result.version === null}
        solverFailure={done ? (result?.solverFailure ?? null) : null}
        incompleteCause={incompleteCause(solve.activities)}
        onStop={() => void solve.stop()}
        onDismiss={solve.dismiss}
        onViewResults={() => {
          solve.dismiss();
          openResults();
        }}
      />
    );
  }

  const incomplete = solve.phase === 'success' && result?.metadata.status === 'Incomplete';
  return (
    <Page title={t('nav.optimizer')}>
      <div className="optimizer-page">
        {idle && ready && preflight.running && <PreflightPanel steps={steps} checking />}
        {idle && ready && !preflight.running && preflight.outcome?.kind === 'report' && issues.length === 0 && (
          <PreflightPanel steps={steps} checking={false} />
        )}
        {idle && ready && !preflight.running && issues.length > 0 && <PreflightIssuesPanel issues={issues} school={current} />}
        {idle && ready && !preflight.running && preflight.outcome?.kind === 'failed' && (
          <PreflightFailedPanel error={preflight.outcome.error} onRetry={preflight.retry} />
        )}
        {idle && (
          <StartPanel
            pinCount={current.rosterPins.length}
            blockers={blockers}
            checking={preflight.running}
            hasIssues={issues.length > 0}
            roster={roster}
            onStart={() => void start()}
            onClearPins={() => void mutateSchool(() => api.clearRosterPins(current.id))}
            onOpenResults={openResults}
          />
        )}
        {main && (
          <div className="optimizer-solve">
            <section className="optimizer-panel optimizer-main">{main}</section>
            {solve.activities.length > 0 && (
              <>
                <ProofBanner activities={solve.activities} />
                <Scoreboard activities={solve.activities} />
                <RepairsPanel key={solve.startedAt ?? 0} activities={solve.activities} live={solve.phase === 'solving'} />
                {incomplete && <AlternativesPanel />}
                <ActivityLog activities={solve.activities} />
              </>
            )}
          </div>
        )}
      </div>
    </Page>
  );
}
