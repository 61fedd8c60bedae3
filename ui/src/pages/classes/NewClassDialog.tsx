import { CreateField, CreateModal } from '../../controls/CreateModal';
import { useI18n } from '../../i18n/I18nProvider';
import { positiveWholeNumber } from '../setup/positiveCount';

export interface ClassForm {
  name: string;
  students: string;
}

export const INITIAL_STUDENTS = '25';

export function NewClassDialog({
  open,
  form,
  onChange,
  onClose,
  onSubmit,
}: {
  open: boolean;
  form: ClassForm;
  onChange: (form: ClassForm) => void;
  onClose: () => void;
  onSubmit: () => Promise<unknown>;
}) {
  const { t } = useI18n();
  return (
    <CreateModal
      open={open}
      title={t('classes.newClass')}
      onClose={onClose}
      onSubmit={onSubmit}
      canSubmit={form.name.trim() !== '' && positiveWholeNumber(form.students) !== null}
      submitLabel={t('common.create')}
    >
      <CreateField label={t('common.name')}>
        <input autoFocus value={form.name} placeholder={t('classes.namePlaceholder')} onChange={(e) => onChange({ ...form, name: e.target.value })} />
      </CreateField>
      <CreateField label={t('classes.studentsLabel')}>
        {/* No maximum: a size the core refuses gets the core's own message. */}
        <input type="number" min={1} value={form.students} placeholder={t('classes.studentsPlaceholder')} onChange={(e) => onChange({ ...form, students: e.target.value })} />
      </CreateField>
    </CreateModal>
  );
}
