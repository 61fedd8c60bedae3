import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { EmptyState, Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { Switch } from '../controls/Switch';
import { useConfirm } from '../feedback/ConfirmProvider';
import { useToast } from '../feedback/ToastProvider';
import { FoldedItem, FullItem, type HistoryItemActions } from '../history/HistoryItem';
import { FIRST_HISTORY_PAGE, HISTORY_PAGE_SIZE, feedRows, pageAfterReply, type HistoryPageState } from '../history/historyFeed';
import { dayHeading } from '../history/historyTime';
import { useI18n } from '../i18n/I18nProvider';
import { useRunsWithoutPlacements } from '../results/storedPlacements';
import { useApi } from '../ipc/useApi';
import { formatServiceError } from '../ipc/formatServiceError';
import type { HistoryEntry, HistoryRosterSummary, SchoolView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import '../history/history.css';

export default function EventsPage() {
  const { t } = useI18n();
  const { current } = useSchool();
  if (!current) {
    return (
      <Page title={t('events.title')} description={t('events.description')}>
        <NoSchool />
      </Page>
    );
  }
  return <HistoryForSchool key={current.id} school={current} />;
}

function HistoryForSchool({ school }: { school: SchoolView }) {
  const api = useApi();
  const { t, dateLocale } = useI18n();
  const { mutateSchool, setRoster } = useSchool();
  const confirm = useConfirm();
  const toast = useToast();
  const navigate = useNavigate();
  const [items, setItems] = useState<HistoryEntry[]>([]);
  const [paging, setPaging] = useState<HistoryPageState>(FIRST_HISTORY_PAGE);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [devDetails, setDevDetails] = useState(false);
  const request = useRef(0);
  const schoolId = school.id;

  const load = useCallback(
    async (state: HistoryPageState, index: number) => {
      const ticket = ++request.current;
      setLoading(true);
      setError(null);
      try {
        const reply = await api.describeSchoolHistory(schoolId, state.cursors[index] ?? undefined, HISTORY_PAGE_SIZE + 1);
        if (ticket !== request.current) return;
        const next = pageAfterReply(state, index, reply);
        setItems(next.items);
        setPaging(next.state);
      } catch (failure) {
        if (ticket === request.current) setError(formatServiceError(failure));
      } finally {
        if (ticket === request.current) setLoading(false);
      }
    },
    [schoolId],
  );

  const reload = useCallback(() => void load(FIRST_HISTORY_PAGE, 0), [load]);
  useEffect(reload, [reload]);

  const restore = async (version: number) => {
    const accepted = await confirm({
      title: t('history.restoreTitle'),
      body: t('history.restoreConfirm', { version }),
      details: [t('history.restoreDetail')],
      confirmLabel: t('history.restore'),
    });
    if (!accepted) return;
    const done = await mutateSchool(() => api.revertSchoolTo(schoolId, version));
    if (!done) return;
    toast.success(t('history.restoredToast', { version }));
    reload();
  };

  const openRoster = async (roster: HistoryRosterSummary) => {
    try {
      const opened = await api.openRosterVersion(schoolId, roster.version);
      if (opened === null) {
        toast.warn(t('history.rosterMissing'));
        return;
      }
      setRoster(opened);
      toast.success(t('history.rosterOpenedToast', { version: roster.version }));
      navigate('/results', { state: { openRoster: true } });
    } catch (failure) {
      toast.error(formatServiceError(failure));
    }
  };

  const runs = useMemo(() => items.flatMap((item) => (item.roster ? [item.roster] : [])), [items]);
  const withoutPlacements = useRunsWithoutPlacements(api, schoolId, runs);

  const actions: HistoryItemActions = {
    devDetails,
    withoutPlacements,
    onRestore: (version) => void restore(version),
    onOpenRoster: (roster) => void openRoster(roster),
  };

  const now = new Date();
  const pageActions = (
    <>
      <label className="history-dev-toggle">
        <span className="muted">{t('history.devDetails')}</span>
        <Switch checked={devDetails} onChange={setDevDetails} ariaLabel={t('history.devDetails')} />
      </label>
      <button type="button" className="outline" disabled={loading} onClick={reload}>
        {loading ? t('events.loading') : t('events.reload')}
      </button>
    </>
  );

  return (
    <Page title={t('events.title')} description={t('events.description')} actions={pageActions}>
      {error && (
        <div className="history-error" role="alert">
          {error}
        </div>
      )}
      {items.length === 0 && !loading ? (
        <div className="panel">
          <EmptyState icon="history" title={t('events.empty')} />
        </div>
      ) : (
        <ol className="history-feed">
          {feedRows(items).map((row) =>
            row.kind === 'day' ? (
              <li key={row.key} className="history-day">
                {dayHeading(row.at, now, t, dateLocale)}
              </li>
            ) : row.items.length === 1 ? (
              <FullItem key={row.key} item={row.items[0]} actions={actions} />
            ) : (
              <FoldedItem key={row.key} items={row.items} actions={actions} />
            ),
          )}
        </ol>
      )}
      <div className="history-pager">
        <button type="button" className="outline" disabled={paging.index === 0 || loading} onClick={() => void load(paging, paging.index - 1)}>
          {t('events.prev')}
        </button>
        <span className="muted">{t('events.page', { page: paging.index + 1 })}</span>
        <button type="button" className="outline" disabled={!paging.hasOlder || loading} onClick={() => void load(paging, paging.index + 1)}>
          {t('events.next')}
        </button>
      </div>
    </Page>
  );
}
