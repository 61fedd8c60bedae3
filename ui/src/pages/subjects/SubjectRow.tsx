import { EditableText } from '../../controls/EditableText';
import { SearchSelect } from '../../controls/SearchSelect';
import { SubjectColorPicker } from '../../controls/SubjectColorPicker';
import { TagSelect } from '../../controls/TagSelect';
import { subjectDeleteImpact } from '../../helpers/deleteImpact';
import { useI18n } from '../../i18n/I18nProvider';
import { useApi } from '../../ipc/useApi';
import type { SchoolView, SubjectView } from '../../ipc/types';
import { RemoveButton } from '../setup/ListParts';
import { orFail, useSchoolCommand } from '../setup/schoolCommand';
import { useRemoveRecord } from '../setup/useRemoveRecord';

export function SubjectRow({ school, subject, flash }: { school: SchoolView; subject: SubjectView; flash: boolean }) {
  const api = useApi();
  const { t } = useI18n();
  const run = useSchoolCommand();
  const remove = useRemoveRecord();
  const departmentOptions = school.departments.map((d) => ({ id: d.id, label: d.name }));
  const roomOptions = school.rooms.map((room) => ({ id: room.id, label: room.name }));
  const chosenRooms = school.rooms.filter((room) => room.subjectIds.includes(subject.id)).map((room) => room.id);

  const changeRoom = (roomId: string, add: boolean) => {
    const room = school.rooms.find((r) => r.id === roomId);
    if (!room) return;
    const subjectIds = add ? [...room.subjectIds, subject.id] : room.subjectIds.filter((id) => id !== subject.id);
    void run((schoolId) => api.setRoomSubjects(schoolId, room.id, subjectIds));
  };

  return (
    <tr data-subject-id={subject.id} className={flash ? 'is-row-flash' : undefined}>
      <td>
        <span className="subject-code-cell">
          <SubjectColorPicker
            value={subject.color}
            ariaLabel={t('subjects.changeColorFor', { name: subject.name })}
            onChange={(color) => void run((schoolId) => api.setSubjectColor(schoolId, subject.id, color))}
          />
          <EditableText
            className="editable-code"
            value={subject.code}
            onSave={(code) => orFail(run((schoolId) => api.setSubjectCode(schoolId, subject.id, code)), 'code update failed')}
          />
        </span>
      </td>
      <td>
        <EditableText value={subject.name} onSave={(name) => orFail(run((schoolId) => api.renameSubject(schoolId, subject.id, name)), 'rename failed')} />
      </td>
      <td>
        <SearchSelect
          options={departmentOptions}
          value={subject.departmentId ?? ''}
          emptyOptionLabel={t('common.none')}
          placeholder={t('common.none')}
          ariaLabel={t('common.department')}
          onChange={(id) => void run((schoolId) => api.setSubjectDepartment(schoolId, subject.id, id === '' ? null : id))}
        />
      </td>
      <td>
        <TagSelect
          options={roomOptions}
          selectedIds={chosenRooms}
          searchPlaceholder={t('subjects.searchRooms')}
          addLabel={t('subjects.addRoom')}
          emptyLabel={t('subjects.anyRoom')}
          onAdd={(roomId) => changeRoom(roomId, true)}
          onRemove={(roomId) => changeRoom(roomId, false)}
        />
      </td>
      <td className="actions">
        <RemoveButton
          name={subject.name}
          onRemove={() =>
            void remove({
              name: subject.name,
              details: subjectDeleteImpact(school, subject.id, t),
              command: (schoolId) => api.removeSubject(schoolId, subject.id),
              doneKey: 'subjects.deletedToast',
            })
          }
        />
      </td>
    </tr>
  );
}
