import { TagSelect } from '../../controls/TagSelect';
import { useI18n } from '../../i18n/I18nProvider';
import type { TeacherView } from '../../ipc/types';

export function ParticipantsPicker({
  teachers,
  selectedIds,
  onAdd,
  onRemove,
}: {
  teachers: readonly TeacherView[];
  selectedIds: readonly string[];
  onAdd: (id: string) => void;
  onRemove: (id: string) => void;
}) {
  const { t } = useI18n();
  return (
    <TagSelect
      options={teachers.map((teacher) => ({ id: teacher.id, label: teacher.fullName }))}
      selectedIds={selectedIds}
      searchPlaceholder={t('complementaries.searchTeachers')}
      addLabel={t('complementaries.addTeacher')}
      emptyLabel={t('complementaries.noTeachers')}
      onAdd={onAdd}
      onRemove={onRemove}
    />
  );
}
