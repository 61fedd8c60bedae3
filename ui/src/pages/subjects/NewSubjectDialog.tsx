import { CreateField, CreateModal } from '../../controls/CreateModal';
import { SearchSelect } from '../../controls/SearchSelect';
import { SubjectColorPicker } from '../../controls/SubjectColorPicker';
import { useI18n } from '../../i18n/I18nProvider';
import type { DepartmentView } from '../../ipc/types';
import { isValidRecordCode } from '../setup/recordCode';

export interface SubjectForm {
  name: string;
  code: string;
  color: string;
  departmentId: string | null;
}

export function NewSubjectDialog({
  open,
  form,
  departments,
  onChange,
  onClose,
  onSubmit,
}: {
  open: boolean;
  form: SubjectForm;
  departments: readonly DepartmentView[];
  onChange: (form: SubjectForm) => void;
  onClose: () => void;
  onSubmit: () => Promise<unknown>;
}) {
  const { t } = useI18n();
  const codeValid = isValidRecordCode(form.code);
  return (
    <CreateModal
      open={open}
      title={t('subjects.newSubject')}
      onClose={onClose}
      onSubmit={onSubmit}
      canSubmit={form.name.trim() !== '' && codeValid}
      submitLabel={t('common.create')}
    >
      <CreateField label={t('common.name')}>
        <input autoFocus value={form.name} placeholder={t('common.egMathematics')} onChange={(e) => onChange({ ...form, name: e.target.value })} />
      </CreateField>
      <CreateField label={t('subjects.codeLabel')}>
        <input
          value={form.code}
          placeholder={t('subjects.codeLabel')}
          aria-invalid={codeValid ? undefined : true}
          onChange={(e) => onChange({ ...form, code: e.target.value })}
        />
        {!codeValid && <span className="create-field-error">{t('domainError.InvalidSubjectCode')}</span>}
      </CreateField>
      <CreateField label={t('common.color')}>
        <SubjectColorPicker value={form.color} onChange={(color) => onChange({ ...form, color })} ariaLabel={t('common.color')} />
      </CreateField>
      {departments.length > 0 && (
        <CreateField label={t('common.department')}>
          <SearchSelect
            options={departments.map((d) => ({ id: d.id, label: d.name }))}
            value={form.departmentId ?? ''}
            emptyOptionLabel={t('common.none')}
            placeholder={t('common.none')}
            ariaLabel={t('common.department')}
            onChange={(id) => onChange({ ...form, departmentId: id === '' ? null : id })}
          />
        </CreateField>
      )}
    </CreateModal>
  );
}
