import { CreateField, CreateFieldGroup, CreateModal } from '../../controls/CreateModal';
import { Stepper } from '../../controls/Stepper';
import { SubjectColorPicker } from '../../controls/SubjectColorPicker';
import { Switch } from '../../controls/Switch';
import { useI18n } from '../../i18n/I18nProvider';
import type { TeacherView } from '../../ipc/types';
import { isValidRecordCode } from '../setup/recordCode';
import { showsTogetherWarning } from './complementaryText';
import { HoverWarning } from './HoverWarning';
import { ParticipantsPicker } from './ParticipantsPicker';

export interface ComplementaryForm {
  name: string;
  code: string;
  color: string;
  weeklyHours: number;
  allTeachers: boolean;
  teacherIds: string[];
  together: boolean;
  countsAsTeachingLoad: boolean;
}

export const initialComplementaryForm = (color: string): ComplementaryForm => ({
  name: '',
  code: '',
  color,
  weeklyHours: 1,
  allTeachers: true,
  teacherIds: [],
  together: false,
  countsAsTeachingLoad: false,
});

export const canSubmitComplementary = (form: ComplementaryForm) => form.name.trim() !== '' && isValidRecordCode(form.code) && form.weeklyHours >= 1;

function SwitchField({ label, checked, onChange, hint }: { label: string; checked: boolean; onChange: (on: boolean) => void; hint?: string }) {
  return (
    <>
      <div className="create-switch-row">
        <Switch checked={checked} onChange={onChange} ariaLabel={label} />
        <span>{label}</span>
      </div>
      {hint && <p className="create-switch-hint">{hint}</p>}
    </>
  );
}

export function NewComplementaryActivityDialog({
  open,
  form,
  teachers,
  onChange,
  onClose,
  onSubmit,
}: {
  open: boolean;
  form: ComplementaryForm;
  teachers: readonly TeacherView[];
  onChange: (form: ComplementaryForm) => void;
  onClose: () => void;
  onSubmit: () => Promise<unknown>;
}) {
  const { t } = useI18n();
  const codeValid = isValidRecordCode(form.code);
  return (
    <CreateModal open={open} title={t('complementaries.newActivity')} onClose={onClose} onSubmit={onSubmit} canSubmit={canSubmitComplementary(form)} submitLabel={t('common.create')}>
      <CreateField label={t('common.name')}>
        <input autoFocus value={form.name} placeholder={t('complementaries.namePlaceholder')} onChange={(e) => onChange({ ...form, name: e.target.value })} />
      </CreateField>
      <div className="create-row">
        <CreateField label={t('common.code')}>
          <input value={form.code} placeholder={t('common.code')} aria-invalid={codeValid ? undefined : true} onChange={(e) => onChange({ ...form, code: e.target.value })} />
          {!codeValid && <span className="create-field-error">{t('domainError.InvalidComplementaryActivityCode')}</span>}
        </CreateField>
        <CreateFieldGroup label={t('complementaries.weeklyHours')}>
          <Stepper value={form.weeklyHours} min={1} ariaLabel={t('complementaries.weeklyHours')} onChange={(weeklyHours) => onChange({ ...form, weeklyHours })} />
        </CreateFieldGroup>
      </div>
      <CreateFieldGroup label={t('common.color')}>
        <SubjectColorPicker value={form.color} ariaLabel={t('common.color')} onChange={(color) => onChange({ ...form, color })} />
      </CreateFieldGroup>
      <CreateFieldGroup label={t('complementaries.participants')}>
        <SwitchField label={t('complementaries.allTeachers')} checked={form.allTeachers} onChange={(allTeachers) => onChange({ ...form, allTeachers })} />
        {!form.allTeachers && (
          <ParticipantsPicker
            teachers={teachers}
            selectedIds={form.teacherIds}
            onAdd={(id) => onChange({ ...form, teacherIds: [...form.teacherIds, id] })}
            onRemove={(id) => onChange({ ...form, teacherIds: form.teacherIds.filter((teacherId) => teacherId !== id) })}
          />
        )}
      </CreateFieldGroup>
      <CreateFieldGroup label={t('complementaries.scheduling')}>
        <SwitchField label={t('complementaries.together')} hint={t('complementaries.togetherHint')} checked={form.together} onChange={(together) => onChange({ ...form, together })} />
      </CreateFieldGroup>
      <CreateFieldGroup label={t('complementaries.teachingLoad')}>
        <SwitchField
          label={t('complementaries.countsAsTeaching')}
          hint={t('complementaries.countsAsTeachingHint')}
          checked={form.countsAsTeachingLoad}
          onChange={(countsAsTeachingLoad) => onChange({ ...form, countsAsTeachingLoad })}
        />
      </CreateFieldGroup>
      {showsTogetherWarning(form.together, form.allTeachers) && <HoverWarning />}
    </CreateModal>
  );
}
