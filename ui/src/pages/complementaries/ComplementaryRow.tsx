import { EditableText } from '../../controls/EditableText';
import { Stepper } from '../../controls/Stepper';
import { SubjectColorPicker } from '../../controls/SubjectColorPicker';
import { Switch } from '../../controls/Switch';
import { useI18n } from '../../i18n/I18nProvider';
import { useApi } from '../../ipc/useApi';
import type { ComplementaryActivityView } from '../../ipc/types';
import { RemoveButton } from '../setup/ListParts';
import { orFail, useSchoolCommand } from '../setup/schoolCommand';
import { useRemoveRecord } from '../setup/useRemoveRecord';
import { showsTogetherWarning } from './complementaryText';
import { HoverWarning } from './HoverWarning';

export function ComplementaryRow({ activity, summary, onOpenParticipants }: { activity: ComplementaryActivityView; summary: string; onOpenParticipants: () => void }) {
  const api = useApi();
  const { t } = useI18n();
  const run = useSchoolCommand();
  const remove = useRemoveRecord();
  const together = activity.scheduling === 'together';
  return (
    <tr data-activity-id={activity.id}>
      <td>
        <span className="subject-code-cell">
          <SubjectColorPicker
            value={activity.color}
            ariaLabel={t('complementaries.changeColorFor', { name: activity.name })}
            onChange={(color) => void run((schoolId) => api.setComplementaryActivityColor(schoolId, activity.id, color))}
          />
          <EditableText
            className="editable-code"
            value={activity.code}
            onSave={(code) => orFail(run((schoolId) => api.setComplementaryActivityCode(schoolId, activity.id, code)), 'code update failed')}
          />
        </span>
      </td>
      <td>
        <EditableText
          value={activity.name}
          onSave={(name) => orFail(run((schoolId) => api.renameComplementaryActivity(schoolId, activity.id, name)), 'rename failed')}
        />
      </td>
      <td>
        <Stepper
          value={activity.weeklyHours}
          min={1}
          ariaLabel={t('complementaries.weeklyHours')}
          onChange={(hours) => void run((schoolId) => api.setComplementaryActivityWeeklyHours(schoolId, activity.id, hours))}
        />
      </td>
      <td>
        <div className="complementary-switch">
          <Switch
            checked={together}
            ariaLabel={t('complementaries.together')}
            onChange={(on) => void run((schoolId) => api.setComplementaryActivityScheduling(schoolId, activity.id, on))}
          />
          <span>{t('complementaries.together')}</span>
        </div>
        {showsTogetherWarning(together, activity.participants.kind === 'all') && <HoverWarning />}
      </td>
      <td>
        <div className="complementary-switch">
          <Switch
            checked={activity.countsAsTeachingLoad}
            ariaLabel={t('complementaries.countsAsTeaching')}
            onChange={(on) => void run((schoolId) => api.setComplementaryActivityCountsAsTeachingLoad(schoolId, activity.id, on))}
          />
          <span>{t('complementaries.countsAsTeaching')}</span>
        </div>
      </td>
      <td>
        <button type="button" className="outline size-sm complementary-participants-btn" title={summary} onClick={onOpenParticipants}>
          {summary}
        </button>
      </td>
      <td className="actions">
        <RemoveButton
          name={activity.name}
          onRemove={() =>
            void remove({
              name: activity.name,
              command: (schoolId) => api.removeComplementaryActivity(schoolId, activity.id),
              doneKey: 'complementaries.deletedToast',
            })
          }
        />
      </td>
    </tr>
  );
}
