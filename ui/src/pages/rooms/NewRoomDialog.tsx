import type { RefObject } from 'react';
import { CreateField, CreateFieldGroup, CreateModal } from '../../controls/CreateModal';
import { Switch } from '../../controls/Switch';
import { TagSelect } from '../../controls/TagSelect';
import { useI18n } from '../../i18n/I18nProvider';
import type { SubjectView } from '../../ipc/types';
import { positiveWholeNumber } from '../setup/positiveCount';

export interface RoomForm {
  name: string;
  capacity: string;
  subjectIds: string[];
}

export const INITIAL_CAPACITY = '30';

export function NewRoomDialog({
  open,
  form,
  subjects,
  createAnother,
  nameField,
  onChange,
  onCreateAnother,
  onClose,
  onSubmit,
}: {
  open: boolean;
  form: RoomForm;
  subjects: readonly SubjectView[];
  createAnother: boolean;
  nameField: RefObject<HTMLInputElement | null>;
  onChange: (form: RoomForm) => void;
  onCreateAnother: (on: boolean) => void;
  onClose: () => void;
  onSubmit: () => Promise<unknown>;
}) {
  const { t } = useI18n();
  return (
    <CreateModal
      open={open}
      title={t('rooms.newRoom')}
      onClose={onClose}
      onSubmit={onSubmit}
      canSubmit={form.name.trim() !== '' && positiveWholeNumber(form.capacity) !== null}
      submitLabel={t('common.create')}
    >
      <CreateField label={t('common.name')}>
        <input ref={nameField} autoFocus value={form.name} placeholder={t('rooms.namePlaceholder')} onChange={(e) => onChange({ ...form, name: e.target.value })} />
      </CreateField>
      <CreateField label={t('rooms.capacity')}>
        <input type="number" min={1} value={form.capacity} placeholder={t('rooms.capacityPlaceholder')} onChange={(e) => onChange({ ...form, capacity: e.target.value })} />
      </CreateField>
      {subjects.length > 0 && (
        <CreateFieldGroup label={t('rooms.specialisedFor')}>
          <TagSelect
            options={subjects.map((s) => ({ id: s.id, label: s.name }))}
            selectedIds={form.subjectIds}
            searchPlaceholder={t('rooms.searchSubjects')}
            addLabel={t('rooms.addSubject')}
            onAdd={(id) => onChange({ ...form, subjectIds: [...form.subjectIds, id] })}
            onRemove={(id) => onChange({ ...form, subjectIds: form.subjectIds.filter((s) => s !== id) })}
          />
        </CreateFieldGroup>
      )}
      <div className="create-switch-row">
        <Switch checked={createAnother} onChange={onCreateAnother} ariaLabel={t('rooms.createAnother')} />
        <span>{t('rooms.createAnother')}</span>
      </div>
    </CreateModal>
  );
}
