import { useMemo, useState } from 'react';
import { Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SortableHeader } from '../controls/SortableHeader';
import { useSchoolLookups } from '../helpers/useSchoolLookups';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { ClassGroupView, SchoolView, SubjectView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { foldSearch } from '../search/foldSearch';
import { naturalCompare } from '../search/naturalCompare';
import { useListView, type SortOption } from '../search/useListView';
import { BlockedSlotsDialog } from './classes/BlockedSlotsDialog';
import { ClassRow } from './classes/ClassRow';
import { INITIAL_STUDENTS, NewClassDialog, type ClassForm } from './classes/NewClassDialog';
import { AddPanel, ListPanelHead, NoMatch } from './setup/ListParts';
import { positiveWholeNumber } from './setup/positiveCount';
import { useSchoolCommand } from './setup/schoolCommand';
import './classes/classes.css';

interface ClassRowData {
  group: ClassGroupView;
  subjects: SubjectView[];
}

const matches = (row: ClassRowData, folded: string) =>
  foldSearch(row.group.name).includes(folded) ||
  row.subjects.some((subject) => foldSearch(subject.name).includes(folded) || foldSearch(subject.code).includes(folded));

function blockedCounts(school: SchoolView): Map<string, number> {
  const counts = new Map<string, number>();
  for (const block of school.classGroupSlotBlocks) counts.set(block.classGroupId, (counts.get(block.classGroupId) ?? 0) + 1);
  return counts;
}

export default function ClassesPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current } = useSchool();
  const run = useSchoolCommand();
  const { subjectsById } = useSchoolLookups(current);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [form, setForm] = useState<ClassForm>({ name: '', students: INITIAL_STUDENTS });
  const [blocksFor, setBlocksFor] = useState<string | null>(null);
  const sortOptions = useMemo<SortOption<ClassRowData>[]>(
    () => [
      { id: 'name', label: t('common.name'), compare: (a, b) => naturalCompare(a.group.name, b.group.name) },
      { id: 'students', label: t('classes.students'), compare: (a, b) => a.group.numberOfStudents - b.group.numberOfStudents },
      {
        id: 'subjects',
        label: t('classes.subjectsRequired'),
        compare: (a, b) => a.group.weeklySubjectRequirements.length - b.group.weeklySubjectRequirements.length,
      },
    ],
    [t],
  );
  const view = useListView(sortOptions, matches);
  const rows = useMemo(
    () =>
      (current?.classGroups ?? []).map((group) => ({
        group,
        subjects: group.weeklySubjectRequirements.flatMap((r) => subjectsById.get(r.subjectId) ?? []),
      })),
    [current, subjectsById],
  );
  const shown = useMemo(() => view.apply(rows), [view, rows]);
  const figures = useMemo(() => {
    if (!current) return null;
    const roomOptions = current.rooms
      .filter((room) => room.subjectIds.length === 0)
      .map((room) => ({ id: room.id, label: t('classes.preferredRoomOption', { name: room.name, capacity: room.capacity }) }))
      .sort((a, b) => naturalCompare(a.label, b.label));
    return {
      classSlots: current.bellSchedule.filter((slot) => slot.kind === 'Class').length,
      blocked: blockedCounts(current),
      roomOptions,
    };
  }, [current, t]);

  if (!current || !figures) {
    return (
      <Page title={t('classes.title')} description={t('classes.desc')}>
        <NoSchool />
      </Page>
    );
  }

  const create = async () => {
    const students = positiveWholeNumber(form.students);
    if (students === null) return;
    if (await run((schoolId) => api.addClassGroup(schoolId, form.name.trim(), students))) {
      setForm({ name: '', students: INITIAL_STUDENTS });
      setDialogOpen(false);
    }
  };
  const openDialog = () => setDialogOpen(true);
  const blocksGroup = current.classGroups.find((group) => group.id === blocksFor) ?? null;

  return (
    <Page title={t('classes.title')} description={t('classes.desc')}>
      <AddPanel
        title={t('classes.add')}
        buttonLabel={t('classes.newClass')}
        onOpen={openDialog}
        empty={rows.length === 0 ? { icon: 'users', title: 'classes.emptyTitle', hint: 'classes.emptyHint' } : null}
        below={
          <>
              <ListPanelHead view={view} placeholder={t('classes.filterPlaceholder')} visible={shown.length} total={rows.length} />
              {shown.length === 0 ? (
                <NoMatch view={view} icon="users" title="classes.noMatchTitle" hint="classes.noMatchHint" />
              ) : (
                <table className="list classes-list">
                  <thead>
                    <tr>
                      <SortableHeader view={view} sortId="name" style={{ minWidth: 150 }}>
                        {t('common.name')}
                      </SortableHeader>
                      <SortableHeader view={view} sortId="students">
                        {t('classes.students')}
                      </SortableHeader>
                      <th>{t('classes.preferredRoom')}</th>
                      <SortableHeader view={view} sortId="subjects">
                        {t('classes.subjectsRequired')}
                      </SortableHeader>
                      <th>{t('classes.available')}</th>
                      <th aria-hidden="true" />
                    </tr>
                  </thead>
                  <tbody>
                    {shown.map(({ group }) => (
                      <ClassRow
                        key={group.id}
                        school={current}
                        group={group}
                        subjectsById={subjectsById}
                        roomOptions={figures.roomOptions}
                        classSlots={figures.classSlots}
                        blockedSlots={figures.blocked.get(group.id) ?? 0}
                        onOpenBlocks={() => setBlocksFor(group.id)}
                      />
                    ))}
                  </tbody>
                </table>
              )}
            </>
        }
      />
      <NewClassDialog open={dialogOpen} form={form} onChange={setForm} onClose={() => setDialogOpen(false)} onSubmit={create} />
      <BlockedSlotsDialog school={current} group={blocksGroup} onClose={() => setBlocksFor(null)} />
    </Page>
  );
}
