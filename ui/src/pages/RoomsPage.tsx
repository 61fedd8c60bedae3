import { useMemo, useRef, useState } from 'react';
import { EditableNumber } from '../controls/EditableNumber';
import { EditableText } from '../controls/EditableText';
import { Page } from '../controls/Page';
import { NoSchool } from '../school/NoSchool';
import { SortableHeader } from '../controls/SortableHeader';
import { TagSelect } from '../controls/TagSelect';
import { useI18n } from '../i18n/I18nProvider';
import { useApi } from '../ipc/useApi';
import type { RoomView, SchoolView } from '../ipc/types';
import { useSchool } from '../school/SchoolProvider';
import { foldSearch } from '../search/foldSearch';
import { naturalCompare } from '../search/naturalCompare';
import { useListView, type SortOption } from '../search/useListView';
import { useCreateAnother } from './rooms/createAnother';
import { INITIAL_CAPACITY, NewRoomDialog, type RoomForm } from './rooms/NewRoomDialog';
import { AddPanel, ListPanelHead, NoMatch, RemoveButton } from './setup/ListParts';
import { positiveWholeNumber } from './setup/positiveCount';
import { orFail, useSchoolCommand } from './setup/schoolCommand';
import { useRemoveRecord } from './setup/useRemoveRecord';

const emptyForm: RoomForm = { name: '', capacity: INITIAL_CAPACITY, subjectIds: [] };

interface RoomRow {
  room: RoomView;
  subjectNames: string[];
}

function roomRows(school: SchoolView): RoomRow[] {
  const names = new Map(school.subjects.map((s) => [s.id, s.name]));
  return school.rooms.map((room) => ({ room, subjectNames: room.subjectIds.flatMap((id) => names.get(id) ?? []) }));
}

const matches = (row: RoomRow, folded: string) =>
  foldSearch(row.room.name).includes(folded) || row.subjectNames.some((name) => foldSearch(name).includes(folded));

export default function RoomsPage() {
  const api = useApi();
  const { t } = useI18n();
  const { current } = useSchool();
  const run = useSchoolCommand();
  const remove = useRemoveRecord();
  const [createAnother, setCreateAnother] = useCreateAnother();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [form, setForm] = useState<RoomForm>(emptyForm);
  const nameField = useRef<HTMLInputElement>(null);
  const sortOptions = useMemo<SortOption<RoomRow>[]>(
    () => [
      { id: 'name', label: t('common.name'), compare: (a, b) => naturalCompare(a.room.name, b.room.name) },
      { id: 'capacity', label: t('rooms.capacity'), compare: (a, b) => a.room.capacity - b.room.capacity },
      { id: 'subjects', label: t('rooms.specialisation'), compare: (a, b) => a.room.subjectIds.length - b.room.subjectIds.length },
    ],
    [t],
  );
  const view = useListView(sortOptions, matches);
  const rows = useMemo(() => (current ? roomRows(current) : []), [current]);
  const shown = useMemo(() => view.apply(rows), [view, rows]);

  if (!current) {
    return (
      <Page title={t('nav.rooms')} description={t('rooms.desc')}>
        <NoSchool />
      </Page>
    );
  }

  const subjectOptions = current.subjects.map((s) => ({ id: s.id, label: s.name }));

  const create = async () => {
    const capacity = positiveWholeNumber(form.capacity);
    if (capacity === null) return;
    if (!(await run((schoolId) => api.addRoom(schoolId, form.name.trim(), capacity, form.subjectIds)))) return;
    if (createAnother) {
      setForm((f) => ({ ...f, name: '' }));
      nameField.current?.focus();
    } else {
      setForm(emptyForm);
      setDialogOpen(false);
    }
  };

  const setSubjects = (room: RoomView, subjectIds: string[]) => void run((schoolId) => api.setRoomSubjects(schoolId, room.id, subjectIds));

  const openDialog = () => setDialogOpen(true);

  return (
    <Page title={t('nav.rooms')} description={t('rooms.desc')}>
      <AddPanel
        title={t('rooms.add')}
        buttonLabel={t('rooms.newRoom')}
        onOpen={openDialog}
        empty={rows.length === 0 ? { icon: 'door', title: 'rooms.emptyTitle', hint: 'rooms.emptyHint' } : null}
      />
      {rows.length > 0 && (
        <div className="panel">
          <ListPanelHead view={view} placeholder={t('rooms.filterPlaceholder')} visible={shown.length} total={rows.length} />
          {shown.length === 0 ? (
            <NoMatch view={view} icon="door" title="rooms.noMatchTitle" hint="rooms.noMatchHint" />
          ) : (
            <table className="list rooms-list">
              <thead>
                <tr>
                  <SortableHeader view={view} sortId="name">
                    {t('common.name')}
                  </SortableHeader>
                  <SortableHeader view={view} sortId="capacity">
                    {t('rooms.capacity')}
                  </SortableHeader>
                  <SortableHeader view={view} sortId="subjects">
                    {t('rooms.specialisation')}
                  </SortableHeader>
                  <th aria-hidden="true" />
                </tr>
              </thead>
              <tbody>
                {shown.map(({ room }) => (
                  <tr key={room.id} data-room-id={room.id}>
                    <td>
                      <EditableText value={room.name} onSave={(name) => orFail(run((schoolId) => api.renameRoom(schoolId, room.id, name)), 'rename failed')} />
                    </td>
                    <td className="num">
                      <EditableNumber
                        value={room.capacity}
                        min={1}
                        onSave={(capacity) => orFail(run((schoolId) => api.setRoomCapacity(schoolId, room.id, capacity)), 'capacity failed')}
                      />
                    </td>
                    <td>
                      <TagSelect
                        options={subjectOptions}
                        selectedIds={room.subjectIds}
                        searchPlaceholder={t('rooms.searchSubjects')}
                        addLabel={t('rooms.addSubject')}
                        emptyLabel={t('rooms.generalPurpose')}
                        onAdd={(id) => setSubjects(room, [...room.subjectIds, id])}
                        onRemove={(id) => setSubjects(room, room.subjectIds.filter((s) => s !== id))}
                      />
                    </td>
                    <td className="actions">
                      <RemoveButton
                        name={room.name}
                        onRemove={() =>
                          void remove({ name: room.name, command: (schoolId) => api.removeRoom(schoolId, room.id), doneKey: 'rooms.deletedToast' })
                        }
                      />
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </div>
      )}
      <NewRoomDialog
        open={dialogOpen}
        form={form}
        subjects={current.subjects}
        createAnother={createAnother}
        nameField={nameField}
        onChange={setForm}
        onCreateAnother={setCreateAnother}
        onClose={() => setDialogOpen(false)}
        onSubmit={create}
      />
    </Page>
  );
}
