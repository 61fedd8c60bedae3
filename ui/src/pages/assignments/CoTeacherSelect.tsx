import { SearchSelect, type Option } from '../../controls/SearchSelect';
import { useI18n } from '../../i18n/I18nProvider';

export function TeacherSelect({
  teacherOptions,
  teacherId,
  onChange,
}: {
  teacherOptions: readonly Option[];
  teacherId: string | null;
  onChange: (teacherId: string) => void;
}) {
  const { t } = useI18n();
  return (
    <SearchSelect
      className="cell-select"
      options={teacherOptions}
      value={teacherId ?? ''}
      placeholder={t('common.unassigned')}
      emptyOptionLabel={t('common.unassigned')}
      ariaLabel={t('common.teacher')}
      onChange={onChange}
    />
  );
}

export function CoTeacherSelect({
  teacherOptions,
  teacherId,
  coTeacherId,
  onChange,
}: {
  teacherOptions: readonly Option[];
  teacherId: string | null;
  coTeacherId: string | null;
  onChange: (coTeacherId: string) => void;
}) {
  const { t } = useI18n();
  return (
    <SearchSelect
      className="cell-select"
      options={teacherOptions.filter((option) => option.id !== teacherId)}
      value={coTeacherId ?? ''}
      placeholder={t('common.none')}
      emptyOptionLabel={t('common.none')}
      ariaLabel={t('common.coTeacher')}
      disabled={!teacherId}
      onChange={onChange}
    />
  );
}
