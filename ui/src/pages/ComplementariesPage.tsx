import { useCallback, useMemo, useState } from 'react';
import { Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SortableHeader } from '../controls/SortableHeader';
import { nextSubjectColor } from '../controls/SubjectColorPicker';
import { useSchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { ComplementaryActivityView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { naturalCompare } from '../search/naturalCompare';
import { useListView, type SortOption } from '../search/useListView';
import { ComplementaryRow } from './complementaries/ComplementaryRow';
import { complementarySearchText, participantsSummary } from './complementaries/complementaryText';
import { initialComplementaryForm, NewComplementaryActivityDialog, type ComplementaryForm } from './complementaries/NewComplementaryActivityDialog';
import { ParticipantsDialog } from './complementaries/ParticipantsDialog';
import { AddPanel, ListPanelHead, NoMatch } from './setup/ListParts';
import { useSchoolCommand } from './setup/schoolCommand';
import './complementaries/complementaries.css';

export default function ComplementariesPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current } = useSchool();
  const run = useSchoolCommand();
  const { teachersById } = useSchoolLookups(current);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [form, setForm] = useState<ComplementaryForm>(() => initialComplementaryForm(''));
  const [participantsFor, setParticipantsFor] = useState<string | null>(null);
  const activities = useMemo(() => current?.complementaryActivities ?? [], [current]);
  const searchTexts = useMemo(
    () => new Map(activities.map((activity) => [activity.id, complementarySearchText(activity, teachersById, current?.teachers ?? [])])),
    [activities, teachersById, current],
  );
  const matches = useCallback((activity: ComplementaryActivityView, folded: string) => (searchTexts.get(activity.id) ?? '').includes(folded), [searchTexts]);
  const sortOptions = useMemo<SortOption<ComplementaryActivityView>[]>(
    () => [
      { id: 'code', label: t('common.code'), compare: (a, b) => naturalCompare(a.code, b.code) },
      { id: 'name', label: t('common.name'), compare: (a, b) => naturalCompare(a.name, b.name) },
      { id: 'hours', label: t('complementaries.weeklyHours'), compare: (a, b) => a.weeklyHours - b.weeklyHours },
    ],
    [t],
  );
  const view = useListView(sortOptions, matches);
  const shown = useMemo(() => view.apply(activities), [view, activities]);

  if (!current) {
    return (
      <Page title={t('nav.complementaries')} description={t('complementaries.desc')}>
        <NoSchool />
      </Page>
    );
  }

  const openDialog = () => {
    setForm(initialComplementaryForm(nextSubjectColor(activities.map((a) => a.color))));
    setDialogOpen(true);
  };
  const closeDialog = () => {
    setDialogOpen(false);
    setForm(initialComplementaryForm(''));
  };
  const create = async () => {
    const code = form.code.trim();
    const done = await run((schoolId) =>
      api.createComplementaryActivity(
        schoolId,
        form.name.trim(),
        code === '' ? null : code,
        form.color,
        form.weeklyHours,
        form.allTeachers,
        form.allTeachers ? [] : form.teacherIds,
        form.together,
        form.countsAsTeachingLoad,
      ),
    );
    if (done) closeDialog();
  };
  const participantsActivity = activities.find((activity) => activity.id === participantsFor) ?? null;

  return (
    <Page title={t('nav.complementaries')} description={t('complementaries.desc')}>
      <AddPanel
        title={t('complementaries.add')}
        buttonLabel={t('complementaries.newActivity')}
        onOpen={openDialog}
        empty={activities.length === 0 ? { icon: 'copy', title: 'complementaries.emptyTitle', hint: 'complementaries.emptyHint' } : null}
      />
      {activities.length > 0 && (
        <div className="panel">
          <ListPanelHead view={view} placeholder={t('complementaries.filterPlaceholder')} visible={shown.length} total={activities.length} />
          {shown.length === 0 ? (
            <NoMatch view={view} icon="copy" title="complementaries.noMatchTitle" hint="complementaries.noMatchHint" />
          ) : (
            <table className="list complementaries-list">
              <thead>
                <tr>
                  <SortableHeader view={view} sortId="code" style={{ width: 96 }}>
                    {t('common.code')}
                  </SortableHeader>
                  <SortableHeader view={view} sortId="name">
                    {t('common.name')}
                  </SortableHeader>
                  <SortableHeader view={view} sortId="hours" className="complementaries-hours-col">
                    {t('complementaries.weeklyHours')}
                  </SortableHeader>
                  <th style={{ width: 150 }}>{t('complementaries.scheduling')}</th>
                  <th style={{ width: 160 }}>{t('complementaries.teachingLoad')}</th>
                  <th style={{ width: 180 }}>{t('complementaries.participants')}</th>
                  <th className="actions-col" aria-hidden="true" />
                </tr>
              </thead>
              <tbody>
                {shown.map((activity) => (
                  <ComplementaryRow
                    key={activity.id}
                    activity={activity}
                    summary={participantsSummary(activity, teachersById, t)}
                    onOpenParticipants={() => setParticipantsFor(activity.id)}
                  />
                ))}
              </tbody>
            </table>
          )}
        </div>
      )}
      <NewComplementaryActivityDialog open={dialogOpen} form={form} teachers={current.teachers} onChange={setForm} onClose={closeDialog} onSubmit={create} />
      <ParticipantsDialog activity={participantsActivity} teachers={current.teachers} onClose={() => setParticipantsFor(null)} />
    </Page>
  );
}
