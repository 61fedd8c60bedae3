import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { useCursorTooltip } from '../controls/CursorTooltip';
import { EmptyState, Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SearchSelect } from '../controls/SearchSelect';
import { useConfirm } from '../feedback/ConfirmProvider';
import { useToast } from '../feedback/ToastProvider';
import { useSchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import { pageTransport } from '../ipc/api';
import { useApi } from '../ipc/useApi';
import { formatServiceError } from '../ipc/formatServiceError';
import type { RosterResultEntry, RosterSolution, SchoolView } from '../ipc/types';
import { EntryDetail } from '../results/EntryDetail';
import { Insights } from '../results/Insights';
import { RosterGrid } from '../results/RosterGrid';
import { RosterList } from '../results/RosterList';
import { hasPlacements, useRunsWithoutPlacements } from '../results/storedPlacements';
import {
  arrowStep,
  entityOptions,
  gridEntries,
  isTypingTarget,
  shownEntity,
  steppedEntity,
  timeRows,
  type GridEntry,
  type ViewBy,
} from '../results/rosterGrid';
import { useClosable } from '../results/useClosable';
import { useRosterEdits } from '../results/useRosterEdits';
import { useRosterExport } from '../results/useRosterExport';
import { useSchool } from '../school/SchoolProvider';
import '../results/results.css';

const VIEW_BY: readonly { value: ViewBy; key: 'results.byClass' | 'results.byTeacher' | 'results.byRoom' | 'results.onCall' }[] = [
  { value: 'class', key: 'results.byClass' },
  { value: 'teacher', key: 'results.byTeacher' },
  { value: 'room', key: 'results.byRoom' },
  { value: 'oncall', key: 'results.onCall' },
];

const NO_ENTRIES: readonly RosterResultEntry[] = [];

/** The school as it was at the roster's version; none while it is not at hand. */
function useVersionedSchool(schoolId: string | null, version: number | null | undefined): SchoolView | null {
  const api = useApi();
  const [versioned, setVersioned] = useState<SchoolView | null>(null);
  const request = useRef(0);
  useEffect(() => {
    const ticket = ++request.current;
    setVersioned(null);
    if (schoolId === null || version === null || version === undefined) return;
    api.previewSchoolVersion(schoolId, version).then(
      (view) => {
        if (ticket === request.current) setVersioned(view);
      },
      () => {
        if (ticket === request.current) setVersioned(null);
      },
    );
  }, [schoolId, version]);
  return versioned;
}

export default function ResultsPage() {
  const { t } = useI18n();
  const { current } = useSchool();
  if (!current) {
    return (
      <Page title={t('nav.results')}>
        <NoSchool />
      </Page>
    );
  }
  return <ResultsForSchool key={current.id} school={current} />;
}

function ResultsForSchool({ school }: { school: SchoolView }) {
  const api = useApi();
  const { t } = useI18n();
  const toast = useToast();
  const confirm = useConfirm();
  const navigate = useNavigate();
  const location = useLocation();
  const { roster, setRoster } = useSchool();
  const openedWithRoster = (location.state as { openRoster?: boolean } | null)?.openRoster === true;
  const [view, setView] = useState<'list' | 'grid'>(() => (openedWithRoster && roster ? 'grid' : 'list'));
  const [entries, setEntries] = useState<RosterResultEntry[] | null>(null);
  const withoutPlacements = useRunsWithoutPlacements(api, school.id, entries ?? NO_ENTRIES);

  const schoolId = school.id;
  const listRequest = useRef(0);
  const loadList = useCallback(async () => {
    const ticket = ++listRequest.current;
    try {
      const list = await api.listRosterResults(schoolId);
      if (ticket === listRequest.current) setEntries(list);
    } catch (error) {
      console.error('listing rosters failed', error);
      if (ticket === listRequest.current) setEntries([]);
    }
  }, [schoolId]);

  useEffect(() => {
    void loadList();
  }, [loadList]);

  useEffect(() => {
    if (!roster) setView('list');
  }, [roster]);

  const openVersion = async (version: number) => {
    try {
      const opened = await api.openRosterVersion(schoolId, version);
      if (opened === null) {
        toast.warn(t('history.rosterMissing'));
        void loadList();
        return;
      }
      setRoster(opened);
      setView('grid');
    } catch (error) {
      toast.error(formatServiceError(error));
    }
  };

  const deleteVersion = async (version: number) => {
    const accepted = await confirm({
      title: t('results.deleteRosterTitle'),
      body: t('results.deleteRosterBody', { version }),
      danger: true,
      confirmLabel: t('results.deleteRoster'),
    });
    if (!accepted) return;
    try {
      await api.deleteRosterVersion(schoolId, version);
      if (roster?.version === version) setRoster(null);
      toast.success(t('results.deleteRosterToast', { version }));
    } catch (error) {
      toast.error(formatServiceError(error));
    }
    void loadList();
  };

  if (view === 'grid' && roster) {
    return <RosterView school={school} roster={roster} onBack={() => setView('list')} onEdited={() => void loadList()} />;
  }
  return (
    <Page title={t('nav.results')} description={t('results.listDesc')}>
      <RosterList
        entries={entries ?? []}
        withoutPlacements={withoutPlacements}
        activeVersion={roster?.version ?? null}
        onOpen={(version) => void openVersion(version)}
        onDelete={(version) => void deleteVersion(version)}
        onOpenOptimizer={() => navigate('/optimizer')}
      />
    </Page>
  );
}

function RosterView({ school, roster, onBack, onEdited }: { school: SchoolView; roster: RosterSolution; onBack: () => void; onEdited: () => void }) {
  const api = useApi();
  const { t } = useI18n();
  const navigate = useNavigate();
  const { setRoster } = useSchool();
  const versioned = useVersionedSchool(school.id, roster.version);
  // The roster is drawn with the school of its version: its class groups, teachers, rooms and breaks.
  const drawn = versioned ?? school;
  const lookups = useSchoolLookups(drawn);
  const { bind, tooltip } = useCursorTooltip();
  const [viewBy, setViewBy] = useState<ViewBy>('class');
  const [selected, setSelected] = useState('');
  const detail = useClosable<GridEntry>();
  const placed = hasPlacements(roster);

  const options = useMemo(() => entityOptions(drawn, viewBy), [drawn, viewBy]);
  const entity = shownEntity(options, selected);
  const rows = useMemo(() => timeRows(roster, drawn), [roster, drawn]);
  const cells = useMemo(() => gridEntries(roster, lookups, viewBy, entity), [roster, lookups, viewBy, entity]);

  useEffect(() => {
    if (entity !== selected) setSelected(entity);
  }, [entity, selected]);

  const edits = useRosterEdits({
    client: api,
    school,
    roster,
    lookups,
    viewBy,
    shownTeacher: viewBy === 'teacher' ? entity : '',
    setRoster,
    onApplied: onEdited,
  });
  const exporter = useRosterExport({ client: api, shell: pageTransport.shell, schoolId: school.id, placed });

  const keyState = useRef({ options, entity, detailOpen: detail.open });
  keyState.current = { options, entity, detailOpen: detail.open };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { options, entity, detailOpen } = keyState.current;
      const step = arrowStep({
        key: event.key,
        metaKey: event.metaKey,
        ctrlKey: event.ctrlKey,
        altKey: event.altKey,
        typing: isTypingTarget(event.target) || isTypingTarget(document.activeElement),
        covered: detailOpen || document.querySelector('dialog[open], .context-menu-backdrop') !== null,
        listView: false,
        optionCount: options.length,
      });
      if (step === null) return;
      event.preventDefault();
      setSelected(steppedEntity(options, entity, step));
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  const actions = (
    <>
      <button type="button" className="outline" onClick={onBack}>
        {t('results.backToList')}
      </button>
      <button type="button" className="outline" disabled={exporter.exporting} onClick={exporter.start}>
        {exporter.exporting ? t('results.exporting') : t('results.exportPdfs')}
      </button>
      <button type="button" onClick={() => navigate('/optimizer')}>
        {t('results.rerun')}
      </button>
    </>
  );

  return (
    <Page title={t('nav.results')} description={t('results.desc')} actions={actions}>
      {placed ? (
        <>
          <div className="panel roster-panel">
            <div className="panel-head roster-panel-head">
              <span className="panel-title">
                {t('results.view')}
                {roster.version !== null && roster.version !== undefined && <span className="mono">{` #${roster.version}`}</span>}
              </span>
              <div className="view-pills" role="group">
                {VIEW_BY.map(({ value, key }) => (
                  <button
                    key={value}
                    type="button"
                    className={viewBy === value ? 'view-pill is-active' : 'view-pill'}
                    aria-pressed={viewBy === value}
                    onClick={() => setViewBy(value)}
                  >
                    {t(key)}
                  </button>
                ))}
              </div>
              {viewBy !== 'oncall' && (
                <SearchSelect options={options} value={entity} onChange={setSelected} ariaLabel={t('results.view')} sorted={false} />
              )}
            </div>
            <RosterGrid
              rows={rows}
              cells={cells}
              viewBy={viewBy}
              lookups={lookups}
              school={school}
              bind={bind}
              onOpen={detail.show}
              onCardMenu={edits.cardMenu}
              onCellMenu={edits.cellMenu}
              cellsTakeFocus={edits.cellMenuOpens}
            />
          </div>
          <Insights roster={roster} lookups={lookups} school={drawn} />
        </>
      ) : (
        <div className="panel roster-panel">
          <EmptyState
            icon="calendar"
            title={t('results.noPlacementsTitle', { version: roster.version ?? '' })}
            hint={t('results.noPlacementsHint')}
            action={
              <button type="button" onClick={() => navigate('/optimizer')}>
                {t('results.openOptimizer')}
              </button>
            }
          />
        </div>
      )}
      <EntryDetail entry={detail.value} open={detail.open} lookups={lookups} onClose={detail.close} />
      {edits.elements}
      {exporter.elements}
      {tooltip}
    </Page>
  );
}
