import { EditableNumber } from '../../controls/EditableNumber';
import { EditableText } from '../../controls/EditableText';
import { SearchSelect, type Option } from '../../controls/SearchSelect';
import { classGroupTotalSlots, ElectiveChip, electivesForClassGroup, electiveSubjectCodes } from '../../helpers/classAssignments';
import { classGroupDeleteImpact } from '../../helpers/deleteImpact';
import { useI18n } from '../../i18n/I18nProvider';
import { countText } from '../../i18n/language';
import { useApi } from '../../ipc/useApi';
import type { ClassGroupView, SchoolView, SubjectView } from '../../ipc/types';
import { RemoveButton } from '../setup/ListParts';
import { orFail, useSchoolCommand } from '../setup/schoolCommand';
import { useRemoveRecord } from '../setup/useRemoveRecord';

export interface ClassRowProps {
  school: SchoolView;
  group: ClassGroupView;
  subjectsById: ReadonlyMap<string, SubjectView>;
  roomOptions: readonly Option[];
  classSlots: number;
  blockedSlots: number;
  onOpenBlocks: () => void;
}

export function ClassRow({ school, group, subjectsById, roomOptions, classSlots, blockedSlots, onOpenBlocks }: ClassRowProps) {
  const api = useApi();
  const { t } = useI18n();
  const run = useSchoolCommand();
  const remove = useRemoveRecord();
  const electives = electivesForClassGroup(group.id, school.electives);
  const preferred = roomOptions.some((o) => o.id === group.preferredRoomId) ? group.preferredRoomId : null;
  const available = classSlots - blockedSlots;

  return (
    <tr data-class-id={group.id}>
      <td className="class-name-cell">
        <EditableText value={group.name} onSave={(name) => orFail(run((schoolId) => api.renameClassGroup(schoolId, group.id, name)), 'rename failed')} />
      </td>
      <td className="num">
        <EditableNumber
          value={group.numberOfStudents}
          min={1}
          onSave={(size) => orFail(run((schoolId) => api.setClassGroupSize(schoolId, group.id, size)), 'size failed')}
        />
      </td>
      <td>
        <SearchSelect
          className="class-room-select"
          options={roomOptions}
          value={preferred}
          placeholder={t('common.select')}
          emptyOptionLabel={t('common.none')}
          ariaLabel={t('classes.preferredRoom')}
          title={t('classes.preferredRoomTooltip')}
          onChange={(id) => void run((schoolId) => api.setClassGroupPreferredRoom(schoolId, group.id, id === '' ? null : id))}
        />
      </td>
      <td>
        {group.weeklySubjectRequirements.length > 0 || electives.length > 0 ? (
          <span className="class-requirements">
            {group.weeklySubjectRequirements.map((requirement) => {
              const subject = subjectsById.get(requirement.subjectId);
              const label = subject?.name || subject?.code || '?';
              return (
                <span key={requirement.subjectId} className="tag class-requirement" title={subject?.name}>
                  <span className="class-requirement-dot" style={{ background: subject?.color }} aria-hidden="true" />
                  {subject?.code ?? '?'}·{requirement.weeklySlotsRequired}
                  <button
                    type="button"
                    className="class-requirement-remove"
                    aria-label={t('classes.removeAssignmentAria', { subject: label, name: group.name })}
                    title={t('classes.removeAssignment')}
                    onClick={() => void run((schoolId) => api.removeWeeklySubjectRequirement(schoolId, group.id, requirement.subjectId))}
                  >
                    ×
                  </button>
                </span>
              );
            })}
            {electives.map((block) => (
              <ElectiveChip
                key={block.id}
                codes={electiveSubjectCodes(block, subjectsById)}
                slots={block.weeklySlotsRequired}
                title={countText(t, 'classes.electiveTooltip', block.weeklySlotsRequired, { name: block.name })}
              />
            ))}
            <span className="class-total" title={t('classes.totalSlotsTooltip')}>
              {t('classes.totalSlots', { count: classGroupTotalSlots(group, school.electives) })}
            </span>
          </span>
        ) : (
          <span className="faint">{t('classes.configureOnAssignments')}</span>
        )}
      </td>
      <td>
        <button
          type="button"
          className={blockedSlots > 0 ? 'outline size-sm class-available has-blocks' : 'outline size-sm class-available'}
          title={classSlots === 0 ? t('classes.blockTooltip') : t('classes.availableTooltip', { available, total: classSlots })}
          onClick={onOpenBlocks}
        >
          {blockedSlots > 0 && <span className="class-available-dot" aria-hidden="true" />}
          {classSlots === 0 ? t('common.set') : t('classes.availableSlots', { available, total: classSlots })}
        </button>
      </td>
      <td className="actions">
        <RemoveButton
          name={group.name}
          onRemove={() =>
            void remove({
              name: group.name,
              details: classGroupDeleteImpact(school, group.id, t),
              command: (schoolId) => api.removeClassGroup(schoolId, group.id),
              doneKey: 'classes.deletedToast',
            })
          }
        />
      </td>
    </tr>
  );
}
